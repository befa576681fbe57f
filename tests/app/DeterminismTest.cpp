// The same seed and the same input give the same game: a minute of autopilot play, headless, ends
// in the same state, and another seed ends elsewhere (so the comparison can fail).
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "TempPath.h"
#include "app/Autopilot.h"
#include "app/HeadlessRunner.h"
#include "app/ScriptRunner.h"
#include "app/UiScriptHost.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"
#include "platform/storage/DataFolder.h"

namespace hf::app {
namespace {

using Json = nlohmann::ordered_json;

// FNV-1a over the dump's text: keys keep their order, and floats print so that they round-trip.
std::uint64_t StateHash(const Json& dump) {
    std::uint64_t h = 14695981039346656037ull;
    for (const unsigned char c : dump.dump()) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

struct PlayedRun {
    Json dump;
    std::string pilotLog;
};

// A fresh data folder, the seed, the wall clock stopped at one moment (save times, away time and
// notifications read it), the autopilot playing for `seconds` of game time, then one dump.
PlayedRun PlayFor(std::uint64_t seed, int seconds, const std::string& folder) {
    const std::filesystem::path data = hf::test::TempPath(folder);
    std::filesystem::remove_all(data);
    DataFolder::SetOverride(data.string());
    Random::InitState(seed);
    Clock::SetOffset(0);
    Clock::Freeze(DateTime::FromCivil(2026, 3, 14, 9, 30));

    std::ostringstream dumpOut, pilotOut, err;
    ScriptHost host = UiScriptHost();
    host.out = &dumpOut;
    ScriptRunner script(std::move(host));
    std::vector<std::string> errors;
    const std::string text = "wait " + std::to_string(seconds) + "\ndump\nquit\n";
    EXPECT_TRUE(script.Load(text, "minute.txt", errors)) << testing::PrintToString(errors);

    Autopilot pilot(1000, pilotOut);  // more wins than a minute holds: it plays all the way
    RunConfig config;
    config.script = &script;
    config.autopilot = &pilot;
    config.err = &err;
    EXPECT_EQ(RunHeadless(config, RealGameBoot(AssetsDir())), 0) << err.str();
    Clock::Unfreeze();
    DataFolder::ClearOverride();
    std::filesystem::remove_all(data);

    PlayedRun run;
    run.pilotLog = pilotOut.str();
    const std::string out = dumpOut.str();
    const std::size_t brace = out.find('{');
    if (brace == std::string::npos) {
        ADD_FAILURE() << "no dump in: " << out;
        return run;
    }
    run.dump = Json::parse(out.substr(brace), nullptr, false);
    EXPECT_FALSE(run.dump.is_discarded()) << out;
    return run;
}

// Where two dumps part, for the failure message: the values that differ, else the order of the
// sections (a section left registered by a game that is gone moves to another place).
std::string Differences(const Json& a, const Json& b) {
    const nlohmann::json patch = nlohmann::json::diff(nlohmann::json(a), nlohmann::json(b));
    std::string out;
    for (std::size_t i = 0; i < patch.size() && i < 20; ++i) out += patch[i].dump() + "\n";
    if (out.empty()) {
        out = "the same values in another order of sections:\n";
        for (const Json* dump : {&a, &b}) {
            for (const auto& [name, section] : dump->items()) out += name + " ";
            out += "\n";
        }
    }
    return out;
}

TEST(DeterminismTest, TheSameSeedAndInputGiveTheSameStateAfterAMinuteOfPlay) {
    const PlayedRun first = PlayFor(7, 60, "holdfire-determinism-a");
    const PlayedRun again = PlayFor(7, 60, "holdfire-determinism-b");
    const PlayedRun other = PlayFor(8, 60, "holdfire-determinism-c");
    ASSERT_TRUE(first.dump.is_object());
    // The minute was played: a level was finished and the field is in the dump.
    EXPECT_NE(first.pilotLog.find("won"), std::string::npos) << first.pilotLog;
    EXPECT_TRUE(first.dump.contains("level")) << first.dump.dump();

    EXPECT_EQ(first.pilotLog, again.pilotLog);
    EXPECT_EQ(StateHash(first.dump), StateHash(again.dump)) << Differences(first.dump, again.dump);

    EXPECT_NE(StateHash(first.dump), StateHash(other.dump))
        << "another seed ended in the very same state";
}

}  // namespace
}  // namespace hf::app
