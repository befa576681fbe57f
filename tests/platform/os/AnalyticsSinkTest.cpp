/*
 * Checks a sink that appends events as JSON lines to analytics.jsonl in the data folder and keeps
 * the latest ones in memory, up to a set number. The tests send events through the public calls,
 * then read the file back, parse its lines or compare them byte for byte. A test that writes needs
 * its temporary data folder first, because the sink takes the folder from shared state and not
 * from an argument. Size limits of a few hundred bytes force the file to turn over to
 * analytics.jsonl.1 after a handful of events. Other tests put a directory, a device or a FIFO
 * where a file belongs and expect the event to be refused without blocking.
 */
#include "platform/os/AnalyticsSink.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <bit>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "FinishesInTime.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {

// A file that is missing or cannot be opened gives an empty list, the same as an empty file,
// because getline fails at once. Callers therefore assert the size before they index a line.
std::vector<std::string> Lines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST(AnalyticsSink, EachEventIsOneJsonLineWithNameParamsAndTime) {
    testing::TempDataFolder folder;
    // With the clock frozen the six lines carry the same known time, which the loop below compares
    // as exact text.
    Clock::Freeze(DateTime::FromCivil(2024, 5, 1, 9, 8, 7));
    AnalyticsSink sink;
    EXPECT_TRUE(sink.LogEvent("PRESTIGE", "PRESTIGE", 3));
    EXPECT_TRUE(sink.RecordEvent("PRESTIGE", {{"Prestige count", 3}}));
    EXPECT_TRUE(sink.LogEvent("LEVEL_REACHED_12"));
    // The value holds a quote and a line break. Written raw, the break would split this event in
    // two, and the count of six lines below would fail.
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
    // The three-argument LogEvent turns its last two arguments into a single parameter; the one
    // with only a name, in events[2], still writes a params object, but an empty one.
    EXPECT_EQ(events[0]["params"], Json({{"PRESTIGE", 3}}));
    EXPECT_EQ(events[1]["kind"], "record");
    EXPECT_EQ(events[1]["params"]["Prestige count"], 3);
    EXPECT_TRUE(events[2]["params"].empty());
    // Comparing bits demands that the digits written lead back to exactly the float 0.1f, not just
    // to a value close to it.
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
    // This sink is a temporary that ends with the statement, so the second one meets a file left
    // by a sink already gone, as after a restart.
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
    // Five events go into room for three: a and b fall out, which leaves c at index 0 and e at
    // index 2.
    for (const char* n : {"a", "b", "c", "d", "e"}) sink.RecordEvent(n);
    ASSERT_EQ(sink.recent().size(), 3u);
    EXPECT_EQ(sink.recent()[0].name, "c");
    EXPECT_EQ(sink.recent()[2].name, "e");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "analytics.jsonl"));
}

TEST(AnalyticsSink, NamelessEventsAreRefusedAndWriteFailuresCounted) {
    testing::TempDataFolder folder;
    AnalyticsSink sink;
    // An empty name is refused before anything happens: nothing enters the recent list and no file
    // is created.
    EXPECT_FALSE(sink.LogEvent(""));
    EXPECT_TRUE(sink.recent().empty());
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "analytics.jsonl"));

    // A directory under the log's name cannot be opened as a file, so the next event fails on disk
    // although its name is valid.
    std::filesystem::create_directory(folder.path() / "analytics.jsonl");
    EXPECT_FALSE(sink.LogEvent("X"));
    EXPECT_EQ(sink.failedWrites(), 1u);
    ASSERT_EQ(sink.recent().size(), 1u) << "the event is still seen in memory";
}

TEST(AnalyticsSink, TheLogStaysWithinItsBoundKeepingTheFileBefore) {
    testing::TempDataFolder folder;
    AnalyticsSinkDef def;
    // Twenty lines of more than 70 bytes come to over 1400, while the two files together may hold
    // only 800. The log must therefore turn over more than once, and only the latest events can be
    // in the two files.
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
    // Skips the six characters of "EVENT_" to reach the digits; stoi stops at the closing quote,
    // so a line with "EVENT_12" gives 12.
    const auto number = [](const std::string& line) {
        const auto at = line.find("EVENT_") + 6;
        return std::stoi(line.substr(at));
    };
    EXPECT_EQ(number(before.back()) + 1, number(now.front()));
}

TEST(AnalyticsSink, TheFileKeptOpenStillTurnsOverWhenAnotherWriterMovesIt) {
    testing::TempDataFolder folder;
    AnalyticsSinkDef def;
    // The seven lines sent before the check for the older file take over 70 bytes each, which is
    // more than 300 in total, so the first sink has to move the file at least once.
    def.maxFileBytes = 300;
    AnalyticsSink first(def);
    AnalyticsSink second(def);
    ASSERT_TRUE(second.RecordEvent("SECOND_BEFORE"));
    // The first sink turns the file over while the second holds it open.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(first.RecordEvent("FIRST_" + std::to_string(i)));
    const auto current = folder.path() / "analytics.jsonl";
    const auto older = folder.path() / "analytics.jsonl.1";
    ASSERT_TRUE(std::filesystem::exists(older));
    // An open handle follows its file through a rename. Unless the sink checks what the name now
    // points to, this line would land in analytics.jsonl.1.
    ASSERT_TRUE(second.RecordEvent("SECOND_AFTER"));
    const auto now = Lines(current);
    ASSERT_FALSE(now.empty());
    EXPECT_NE(now.back().find("\"SECOND_AFTER\""), std::string::npos)
        << "the line goes to the file the name points to, not to the one moved away";
    ASSERT_FALSE(Lines(older).empty()) << "the earlier lines were moved, not lost";
    for (const std::string& l : Lines(older)) EXPECT_EQ(l.find("SECOND_AFTER"), std::string::npos);

    // A file removed while open is made again rather than written into the void.
    std::filesystem::remove(current);
    ASSERT_TRUE(second.RecordEvent("AFTER_REMOVAL"));
    ASSERT_EQ(Lines(current).size(), 1u);
    EXPECT_NE(Lines(current)[0].find("\"AFTER_REMOVAL\""), std::string::npos);

    // A new data folder takes the next line.
    testing::TempDataFolder other;
    // The same sink is used on purpose: it must look up the data folder again for a new event, not
    // keep the path it wrote to before.
    ASSERT_TRUE(second.RecordEvent("ELSEWHERE"));
    ASSERT_EQ(Lines(other.path() / "analytics.jsonl").size(), 1u);
    EXPECT_EQ(Lines(current).size(), 1u);
}

TEST(AnalyticsSink, OddCharactersAreEscapedAndBrokenTextIsReplaced) {
    testing::TempDataFolder folder;
    const std::string kReplacement = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        // Must be a std::string with its own length, because one case has NUL bytes in the middle,
        // where a C string would end.
        std::string text;
        std::string expected;  // the text as read back
    };
    // Broken UTF-8 is replaced byte by byte: the two bytes of the cut sequence read back as two
    // marks, the three of the surrogate as three. In the control byte case the length 7 covers six
    // characters and the literal's closing NUL, so together with the appended one two NULs stand
    // before "end".
    const Case cases[] = {
        {"quotes and backslashes", R"(say "hi" \ C:\path\)", R"(say "hi" \ C:\path\)"},
        {"short escapes", "tab\tnew\nret\rbs\bff\f", "tab\tnew\nret\rbs\bff\f"},
        {"other control bytes", std::string("nul\x01\x1f\x7f", 7) + std::string(1, '\0') + "end",
         std::string("nul\x01\x1f\x7f", 7) + std::string(1, '\0') + "end"},
        {"UTF-8 kept as it is", "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAF",
         "\xC3\xA9t\xC3\xA9 \xE2\x80\x94 \xF0\x9F\x8E\xAF"},
        {"a stray byte", "a\xFFz", "a" + kReplacement + "z"},
        {"a cut sequence at the end", "euro\xE2\x82", "euro" + kReplacement + kReplacement},
        {"an overlong slash", "\xC0\xAF", kReplacement + kReplacement},
        {"a surrogate", "\xED\xA0\x80", kReplacement + kReplacement + kReplacement},
    };
    AnalyticsSink sink;
    for (const Case& c : cases) {
        // The text serves as event name, parameter name and value, so escaping and replacement are
        // checked in each of the three places.
        ASSERT_TRUE(sink.RecordEvent(c.text, {{c.text, c.text}, {"n", -7}, {"f", 2.5f}})) << c.what;
    }
    const auto lines = Lines(folder.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), std::size(cases));
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Case& c = cases[i];
        auto j = ParseJson(lines[i], "analytics.jsonl");
        ASSERT_TRUE(j) << c.what << ": " << lines[i];
        EXPECT_EQ((*j)["event"], c.expected) << c.what;
        EXPECT_EQ((*j)["params"][c.expected], c.expected) << c.what;
        // Byte for byte what the JSON library writes for the same event.
        Json params = Json::object();
        params[c.expected] = c.expected;
        params["n"] = -7;
        // 2.5 is exact both as float and as double, so the float sent above and this double have
        // the same digits.
        params["f"] = 2.5;
        Json whole = Json::object();
        whole["kind"] = "record";
        whole["event"] = c.expected;
        whole["params"] = params;
        // Taken from the line itself, since the clock runs freely here and a second reading could
        // differ.
        whole["time"] = (*j)["time"];
        EXPECT_EQ(lines[i], DumpJson(whole)) << c.what;
    }
}

TEST(AnalyticsSink, ValuesKeepTheirTypesAndARepeatedNameKeepsItsLastValue) {
    AnalyticsSinkDef def;
    def.writeFile = false;
    AnalyticsSink sink(def);
    // The repeated name keeps its first place but takes the later value, 4.0, and the decimal
    // point makes it read back as a float. JSON has no infinity, so that value becomes null.
    ASSERT_TRUE(sink.RecordEvent(
        "values", {{"whole", 3.0f}, {"i", 1}, {"whole", 4.0f}, {"inf", 1.0f / 0.0f}, {"t", ""}}));
    EXPECT_EQ(sink.recent().back().paramsText, R"({"whole":4.0,"i":1,"inf":null,"t":""})");
    const Json params = sink.recent().back().params();
    EXPECT_TRUE(params["whole"].is_number_float());
    EXPECT_TRUE(params["i"].is_number_integer());
}

TEST(AnalyticsSink, AFailingWriteIsReportedAndTheNextLineTriesAgain) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full on this system";
    testing::TempDataFolder folder;
    const auto file = folder.path() / "analytics.jsonl";
    // A file whose every write fails for want of room, as on a full disk.
    std::filesystem::create_symlink("/dev/full", file);
    // The checks below look at the last captured line, so anything logged by earlier tests is
    // cleared before the sink starts.
    Log::ClearCapture();
    AnalyticsSink sink;
    EXPECT_FALSE(sink.RecordEvent("LOST"));
    EXPECT_EQ(sink.failedWrites(), 1u);
    ASSERT_FALSE(Log::Lines().empty());
    EXPECT_EQ(Log::Lines().back().level, LogLevel::Warning);
    // A device in the file's place is refused at the open, as any special file is.
    EXPECT_NE(Log::Lines().back().text.find("analytics.jsonl: not a regular file (a character "
                                            "device)"),
              std::string::npos)
        << Log::Lines().back().text;

    // Room again: the next line is written to a plain file.
    std::filesystem::remove(file);
    // The failure did not switch the sink off. The count of failed writes is a running total, so
    // this success leaves it at 1.
    EXPECT_TRUE(sink.RecordEvent("KEPT"));
    EXPECT_EQ(sink.failedWrites(), 1u);
    const auto lines = Lines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("\"KEPT\""), std::string::npos);
}

TEST(AnalyticsSink, TheDependencyCheckAnswersOnceFromItsWorker) {
    testing::TempDataFolder folder;
    AnalyticsSink sink;
    sink.CheckDependenciesAsync();
    std::optional<AnalyticsDependencyStatus> status;
    // The poll gives nothing until the worker has finished. Up to 2000 tries with a sleep of a
    // millisecond give it about two seconds or more, and the loop still ends if no answer comes.
    for (int i = 0; i < 2000 && !status; ++i) {
        status = sink.PollDependencies();
        if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(status.has_value());
    EXPECT_EQ(*status, AnalyticsDependencyStatus::Available);
    EXPECT_FALSE(sink.PollDependencies().has_value()) << "the answer is given once";
    // The two failures are told apart: a folder that does not exist gives NoDataFolder, while an
    // existing folder with a directory in the log's place gives NotWritable.
    EXPECT_EQ(AnalyticsSink::CheckWritable(folder.path() / "missing", folder.path() / "missing/x"),
              AnalyticsDependencyStatus::NoDataFolder);
    std::filesystem::create_directory(folder.path() / "dir");
    EXPECT_EQ(AnalyticsSink::CheckWritable(folder.path(), folder.path() / "dir"),
              AnalyticsDependencyStatus::NotWritable);
}

TEST(AnalyticsSink, AFifoInPlaceOfTheLogNeverHoldsTheGame) {
    // The main thread blocked opening it for a writer-less read end, the check thread too, and
    // the exit waited on that thread for good.
    testing::TempDataFolder folder;
    const auto log = folder.path() / "analytics.jsonl";
    ASSERT_EQ(::mkfifo(log.c_str(), 0600), 0);
    // ExitWithin puts a limit on the run, since a sink stuck on the FIFO would otherwise hang the
    // tests too. The checks are folded into one exit number, 0 when both the event and the check
    // were refused, and an empty result means that the body did not end in time.
    const auto run = test::ExitWithin(10, [] {
        AnalyticsSink sink;
        sink.CheckDependenciesAsync();
        const bool sent = sink.LogEvent("LEVEL_REACHED_3");
        std::optional<AnalyticsDependencyStatus> status;
        for (int i = 0; i < 2000 && !status; ++i) {
            status = sink.PollDependencies();
            if (!status) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const bool refused =
            !sent && sink.failedWrites() == 1 && status == AnalyticsDependencyStatus::NotWritable;
        return refused ? 0 : 1;
    });
    ASSERT_TRUE(run.has_value()) << "blocked on the FIFO";
    EXPECT_EQ(*run, 0);
    EXPECT_TRUE(std::filesystem::is_fifo(log));
}

TEST(AnalyticsSink, TheFileBeforeIsReplacedOnlyWhenItIsAFile) {
    testing::TempDataFolder folder;
    ASSERT_EQ(::mkfifo((folder.path() / "analytics.jsonl.1").c_str(), 0600), 0);
    AnalyticsSinkDef def;
    // A line here takes a little over 100 bytes, so two fit into 300 and the third does not.
    def.maxFileBytes = 300;
    AnalyticsSink sink(def);
    EXPECT_TRUE(sink.LogEvent("FIRST_EVENT_WITH_A_LONG_ENOUGH_NAME", "LEVEL", 1));
    EXPECT_TRUE(sink.LogEvent("SECOND_EVENT_WITH_A_LONG_ENOUGH_NAME", "LEVEL", 2));
    // The third would turn the file over onto the FIFO.
    EXPECT_FALSE(sink.LogEvent("THIRD_EVENT_WITH_A_LONG_ENOUGH_NAME", "LEVEL", 3));
    EXPECT_TRUE(std::filesystem::is_fifo(folder.path() / "analytics.jsonl.1"));
    // The refused third event leaves the current file as it was: it is neither moved nor grown
    // past its limit.
    EXPECT_EQ(Lines(folder.path() / "analytics.jsonl").size(), 2u);
}

}  // namespace
}  // namespace hf
