#include <gtest/gtest.h>

#include <string_view>

#include "platform/core/StateDump.h"

namespace hf {
namespace {

// Sections come in registration order; asking for a few writes only those, and a name that is
// not registered is simply absent.
TEST(StateDump, CollectsEverySectionOrOnlyTheOnesAskedFor) {
    int written = 0;
    StateDump::Register("first", [&written](nlohmann::ordered_json& j) {
        ++written;
        j["n"] = 1;
    });
    StateDump::Register("second", [&written](nlohmann::ordered_json& j) {
        ++written;
        j["n"] = 2;
    });
    StateDump::Register("third", [&written](nlohmann::ordered_json& j) {
        ++written;
        j["n"] = 3;
    });

    const nlohmann::ordered_json all = StateDump::Collect();
    EXPECT_EQ(all["first"]["n"], 1);
    EXPECT_EQ(all["third"]["n"], 3);
    const int everyone = written;
    EXPECT_GE(everyone, 3);

    written = 0;
    constexpr std::string_view wanted[] = {"third", "first", "missing"};
    const nlohmann::ordered_json some = StateDump::Collect(wanted);
    EXPECT_EQ(written, 2);
    ASSERT_EQ(some.size(), 2u);
    EXPECT_EQ(some.begin().key(), "first");  // registration order, not the order asked
    EXPECT_EQ(some["third"]["n"], 3);
    EXPECT_FALSE(some.contains("second"));
    EXPECT_FALSE(some.contains("missing"));

    for (const char* name : {"first", "second", "third"}) StateDump::Unregister(name);
    EXPECT_FALSE(StateDump::Has("first"));
}

}  // namespace
}  // namespace hf
