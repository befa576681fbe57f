#include "platform/os/AnalyticsSink.h"

#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(AnalyticsSink, EachEventIsOneJsonLineWithNameParamsAndTime) {
    testing::TempDataFolder folder;
    Clock::Freeze(DateTime::FromCivil(2024, 5, 1, 9, 8, 7));
    AnalyticsSink sink;
    EXPECT_TRUE(sink.LogEvent("PRESTIGE", "PRESTIGE", 3));
    EXPECT_TRUE(sink.RecordEvent("PRESTIGE", {{"Prestige count", 3}}));
    EXPECT_TRUE(sink.LogEvent("LEVEL_REACHED_12"));
    EXPECT_TRUE(
        sink.RecordEvent("mixed", {{"f", 0.1f}, {"s", "text \"quoted\"\nline"}, {"i", -7}}));
    EXPECT_TRUE(sink.RecordEvent("GUN_UNLOCKED_Rifle"));
    EXPECT_TRUE(sink.ReportAppLaunch());
    Clock::Unfreeze();

    const std::vector<std::string> lines = Lines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 6u);
    std::vector<Json> events;
    for (const std::string& l : lines) {
        auto j = ParseJson(l, "analytics.jsonl");
        ASSERT_TRUE(j) << l;
        EXPECT_EQ((*j)["time"], "2024-05-01T09:08:07");
        events.push_back(*j);
    }
    EXPECT_EQ(events[0]["kind"], "log");
    EXPECT_EQ(events[0]["event"], "PRESTIGE");
    EXPECT_EQ(events[0]["params"], Json({{"PRESTIGE", 3}}));
    EXPECT_EQ(events[1]["kind"], "record");
    EXPECT_EQ(events[1]["params"]["Prestige count"], 3);
    EXPECT_TRUE(events[2]["params"].empty());
    EXPECT_EQ(std::bit_cast<std::uint32_t>(ReadFloat(events[3]["params"]["f"], 0)),
              std::bit_cast<std::uint32_t>(0.1f));
    EXPECT_EQ(events[3]["params"]["s"], "text \"quoted\"\nline");
    EXPECT_EQ(events[3]["params"]["i"], -7);
    EXPECT_EQ(events[4]["event"], "GUN_UNLOCKED_Rifle");
    EXPECT_EQ(events[5]["kind"], "app");
}

TEST(AnalyticsSink, AppendsToWhatIsThereAndNeverRewritesIt) {
    testing::TempDataFolder folder;
    std::ofstream(folder.path() / "analytics.jsonl") << "{\"earlier\":1}\n";
    AnalyticsSink(AnalyticsSinkDef{}).RecordEvent("A");
    AnalyticsSink second;
    second.RecordEvent("B");
    const auto lines = Lines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "{\"earlier\":1}");
    EXPECT_NE(lines[1].find("\"A\""), std::string::npos);
    EXPECT_NE(lines[2].find("\"B\""), std::string::npos);
}

TEST(AnalyticsSink, RecentEventsAreBoundedNewestLast) {
    testing::TempDataFolder folder;
    AnalyticsSinkDef def;
    def.recentCapacity = 3;
    def.writeFile = false;
    AnalyticsSink sink(def);
    for (const char* n : {"a", "b", "c", "d", "e"}) sink.RecordEvent(n);
    ASSERT_EQ(sink.recent().size(), 3u);
    EXPECT_EQ(sink.recent()[0].name, "c");
    EXPECT_EQ(sink.recent()[2].name, "e");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "analytics.jsonl"));
}

TEST(AnalyticsSink, NamelessEventsAreRefusedAndWriteFailuresCounted) {
    testing::TempDataFolder folder;
    AnalyticsSink sink;
    EXPECT_FALSE(sink.LogEvent(""));
    EXPECT_TRUE(sink.recent().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "analytics.jsonl"));

    std::filesystem::create_directory(folder.path() / "analytics.jsonl");
    EXPECT_FALSE(sink.LogEvent("X"));
    EXPECT_EQ(sink.failedWrites(), 1u);
    ASSERT_EQ(sink.recent().size(), 1u) << "the event is still seen in memory";
}

TEST(AnalyticsSink, TheLogStaysWithinItsBoundKeepingTheFileBefore) {
    testing::TempDataFolder folder;
    AnalyticsSinkDef def;
    def.maxFileBytes = 400;
    AnalyticsSink sink(def);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(sink.RecordEvent("EVENT_" + std::to_string(i)));
    const auto current = folder.path() / "analytics.jsonl";
    const auto older = folder.path() / "analytics.jsonl.1";
    EXPECT_LE(std::filesystem::file_size(current), 400u);
    EXPECT_LE(std::filesystem::file_size(older), 400u);
    // Nothing is lost across the turn-over: the newest line closes the current file and the
    // older file ends right before the current one begins.
    const auto now = Lines(current);
    const auto before = Lines(older);
    ASSERT_FALSE(now.empty());
    ASSERT_FALSE(before.empty());
    EXPECT_NE(now.back().find("\"EVENT_19\""), std::string::npos);
    const auto number = [](const std::string& line) {
        const auto at = line.find("EVENT_") + 6;
        return std::stoi(line.substr(at));
    };
    EXPECT_EQ(number(before.back()) + 1, number(now.front()));
}

TEST(AnalyticsSink, TheDependencyCheckAnswersOnceFromItsWorker) {
    testing::TempDataFolder folder;
    AnalyticsSink sink;
    sink.CheckDependenciesAsync();
    std::optional<AnalyticsDependencyStatus> status;
    for (int i = 0; i < 2000 && !status; ++i) {
        status = sink.PollDependencies();
        if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, AnalyticsDependencyStatus::Available);
    EXPECT_FALSE(sink.PollDependencies().has_value()) << "the answer is given once";
    EXPECT_EQ(AnalyticsSink::CheckWritable(folder.path() / "missing", folder.path() / "missing/x"),
              AnalyticsDependencyStatus::NoDataFolder);
    std::filesystem::create_directory(folder.path() / "dir");
    EXPECT_EQ(AnalyticsSink::CheckWritable(folder.path(), folder.path() / "dir"),
              AnalyticsDependencyStatus::NotWritable);
}

}  // namespace
}  // namespace hf
