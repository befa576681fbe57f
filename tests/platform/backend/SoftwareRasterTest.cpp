#include "platform/backend/SoftwareRaster.h"

#include <gtest/gtest.h>

namespace hf::backend {
namespace {

std::vector<std::pair<int, int>> Pairs(const std::vector<RasterPin>& plan) {
    std::vector<std::pair<int, int>> out;
    for (const RasterPin& p : plan) out.emplace_back(p.thread, p.cpu);
    return out;
}

TEST(SoftwareRasterTest, WorkersGetACoreEachInTheOrderOfTheirNumber) {
    // The kernel lists threads in any order, and names come with comm's trailing newline.
    const std::vector<NamedThread> threads = {
        {10, "holdfire"}, {13, "llvmpipe-1\n"}, {12, "llvmpipe-0"}, {14, "holdfir:disk$0"}};
    EXPECT_EQ(Pairs(PlanRasterPins(threads, {4, 7})),
              (std::vector<std::pair<int, int>>{{12, 4}, {13, 7}}));
    // Spare cores stay free for the game's own thread.
    EXPECT_EQ(Pairs(PlanRasterPins(threads, {0, 1, 2})),
              (std::vector<std::pair<int, int>>{{12, 0}, {13, 1}}));
}

TEST(SoftwareRasterTest, NothingIsPinnedWhenPinningCannotHelp) {
    const std::vector<NamedThread> three = {
        {1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-2"}};
    EXPECT_TRUE(PlanRasterPins(three, {0, 1}).empty()) << "more workers than cores";
    EXPECT_TRUE(PlanRasterPins({{1, "llvmpipe-0"}}, {0}).empty()) << "a single core";
    // Names that only look like a worker's are left alone.
    const std::vector<NamedThread> others = {
        {1, "llvmpipe-"}, {2, "llvmpipe-x"}, {3, "llvmpipe-1a"}, {4, "softpipe-0"}};
    EXPECT_TRUE(PlanRasterPins(others, {0, 1}).empty());
}

TEST(SoftwareRasterTest, AHardwareDriverIsLeftAlone) {
    EXPECT_TRUE(IsSoftwareRaster("llvmpipe (LLVM 15.0.6, 256 bits)"));
    EXPECT_FALSE(IsSoftwareRaster("Mesa Intel(R) UHD Graphics"));
    EXPECT_EQ(PinSoftwareRasterThreads("Mesa Intel(R) UHD Graphics"), 0);
}

}  // namespace
}  // namespace hf::backend
