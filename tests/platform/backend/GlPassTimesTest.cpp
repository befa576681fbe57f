#include <gtest/gtest.h>

#include "platform/backend/gl/GlPassTimes.h"

namespace hf::backend {
namespace {

// Two frames of made-up CPU times: each mark charges the time since the one before to its pass.
GlPassTimes TwoFrames() {
    GlPassTimes t;
    t.Enable(true);
    t.StartAt(100);
    t.ChargeAt(DrawPass::Setup, 101);
    t.ChargeAt(DrawPass::Opaque, 111);
    t.ChargeAt(DrawPass::Upscale, 115);
    t.EndFrame();
    t.StartAt(200);  // the time between frames belongs to no pass
    t.ChargeAt(DrawPass::Setup, 203);
    t.ChargeAt(DrawPass::Opaque, 209);
    t.ChargeAt(DrawPass::Upscale, 213);
    t.ChargeAt(DrawPass::Ui, 214);
    t.EndFrame();
    return t;
}

TEST(GlPassTimes, ChargesEachSpanToItsPassAndAveragesOverFrames) {
    const GlPassTimes t = TwoFrames();
    EXPECT_EQ(t.frames(), 2);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Setup), 2.0);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Opaque), 8.0);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Upscale), 4.0);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Ui), 0.5);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::ShadowMap), 0.0);
    EXPECT_EQ(t.Line(),
              "passes (CPU ms per frame): setup 2.00, shadow map 0.00, opaque 8.00, sky 0.00, "
              "transparent 0.00, upscale 4.00, ui 0.50, all 14.50");
}

TEST(GlPassTimes, ResetForgetsTheFramesBeforeAndOffCountsNothing) {
    GlPassTimes t = TwoFrames();
    t.Reset();
    EXPECT_EQ(t.frames(), 0);
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Opaque), 0.0);
    t.StartAt(300);
    t.ChargeAt(DrawPass::Opaque, 303);
    t.EndFrame();
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Opaque), 3.0);

    GlPassTimes off;
    off.Start();
    off.Mark(DrawPass::Opaque);  // switched off, a mark must not touch GL (no context here)
    off.EndFrame();
    EXPECT_EQ(off.frames(), 0);
}

// A clock read that goes backwards (another core's counter) charges nothing rather than a
// negative time.
TEST(GlPassTimes, TimeGoingBackChargesNothing) {
    GlPassTimes t;
    t.Enable(true);
    t.StartAt(50);
    t.ChargeAt(DrawPass::Sky, 49);
    t.ChargeAt(DrawPass::Sky, 52);
    t.EndFrame();
    EXPECT_DOUBLE_EQ(t.MillisPerFrame(DrawPass::Sky), 3.0);
}

}  // namespace
}  // namespace hf::backend
