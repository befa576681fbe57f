// The first level as a returning player meets it (the tutorials seen), driven by a script: every
// enemy of the first stage falls to the starting gun within a few shots, the last of them a
// killing hit, and each hit must be answered with its damage number, its hit marker and the
// marker's tick.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "SeenTutorials.h"
#include "TempPath.h"
#include "app/App.h"
#include "app/CommandLine.h"
#include "app/HeadlessRunner.h"

namespace hf::app {
namespace {

using Json = nlohmann::json;

std::vector<Json> Dumps(const std::string& text) {
    std::vector<Json> out;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] != '{') continue;
        Json j = Json::parse(line, nullptr, false);
        if (!j.is_discarded()) out.push_back(std::move(j));
    }
    return out;
}

TEST(LevelZeroFeedbackTest, EveryHitOfTheFirstStageTheKillingOnesShowsNumberMarkerAndTick) {
    const std::filesystem::path data = hf::test::TempPath("holdfire-level-zero-feedback-test");
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    // The guided pause of the first level would take the finger off; this player has seen it.
    std::ofstream(data / "PlayerSave") << hf::test::kTutorialsSeenSave;
    const std::filesystem::path script = data / "hits.txt";
    // The soldier is in cover after 4 s; one dump before the first shot, then one every half
    // second while he holds, so the tick is seen among the last sounds of some frame.
    std::ofstream s(script);
    s << "wait 4\ndump\nhold\n";
    for (int i = 0; i < 16; ++i) s << "wait 0.5\ndump\n";
    s << "quit\n";
    s.close();

    Options options;
    options.headless = true;
    options.dataDir = data.string();
    options.scriptFile = script.string();
    std::ostringstream out, err;
    ASSERT_EQ(RunProgram(options, RealGameBoot(AssetsDir()), out, err), 0) << err.str();
    const std::vector<Json> dumps = Dumps(out.str());
    ASSERT_EQ(dumps.size(), 17u) << out.str().substr(0, 400);

    const Json& before = dumps.front();
    ASSERT_EQ(before["level"]["currentSequence"], 0);
    float damage = 0;
    for (const Json& w : before["upgrade"]["weapons"]) {
        if (w["equipped"].get<bool>()) damage = w["damage"].get<float>();
    }
    const Json& firstStage = before["enemies"];
    ASSERT_FALSE(firstStage.empty());
    for (const Json& e : firstStage) {
        ASSERT_LE(e["health"].get<float>(), 2 * damage) << e.dump() << ": more than two shots";
    }
    EXPECT_EQ(before["feedback"]["hitMarkersShown"], 0);

    bool ticked = false;
    const Json* cleared = nullptr;
    for (const Json& d : dumps) {
        const Json& clips = d["audio"]["lastClips"];
        ticked = ticked || std::find(clips.begin(), clips.end(), "hitMarkerSFX") != clips.end();
        if (!cleared && d["level"]["currentSequence"].get<int>() >= 1) cleared = &d;
    }
    ASSERT_NE(cleared, nullptr) << "the first stage was not won while holding";
    const Json& shown = (*cleared)["feedback"];
    const int kills = static_cast<int>(firstStage.size());
    EXPECT_GE(shown["hitMarkersShown"].get<int>(), kills) << shown.dump();
    EXPECT_GE(shown["damageNumbersShown"].get<int>(), kills) << shown.dump();
    // Only the soldier fires in the first level: each number has its marker.
    EXPECT_EQ(shown["hitMarkersShown"], shown["damageNumbersShown"]) << shown.dump();
    EXPECT_TRUE(ticked) << "no hit-marker tick among the sounds played";
    std::filesystem::remove_all(data);
}

}  // namespace
}  // namespace hf::app
