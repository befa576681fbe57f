/*
 * Checks that storage copes with odd files, leftovers of killed runs and a second running process,
 * and that JSON with oversized numbers stays readable. Tests that touch the disk work in a
 * `TempDataFolder` of their own, plant entries there with plain file calls and then run the
 * storage functions on them. Real process ids matter here: temporaries carry the id of their
 * writer in their name, and the lock test forks a child to act as the other game. The JSON test
 * needs no folder and looks only at the parsed values and the two message lists.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/storage/DataFolder.h"
#include "platform/storage/Json.h"
#include "platform/storage/Storage.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {

namespace fs = std::filesystem;
using hf::testing::TempDataFolder;

// `make` creates the unwanted entry at the path it is given, and `reason` is the text expected
// right after that path in the error.
struct Refused {
    const char* what;
    std::function<void(const fs::path&)> make;
    const char* reason;
};

// What is not a small regular file is refused at once (no read, no wait), and MoveAside can
// take it out of the way.
TEST(StorageGuard, OnlySmallRegularFilesAreRead) {
    // Opening a FIFO for reading normally waits for a writer, and `/dev/zero` never ends, so the
    // kind of file has to be known before any read. The last case is one byte over the cap of 2048
    // used below.
    const Refused cases[] = {
        {"a folder", [](const fs::path& p) { fs::create_directory(p); },
         "not a regular file (a folder)"},
        {"a FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "not a regular file (a FIFO)"},
        {"a link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         "not a regular file (a character device)"},
        {"a file over the cap",
         [](const fs::path& p) { std::ofstream(p) << std::string(2049, 'x'); },
         "too large (2049 bytes, at most 2048)"},
    };
    for (const Refused& c : cases) {
        SCOPED_TRACE(c.what);
        TempDataFolder folder;
        c.make(folder.path() / "prefs.json");
        const FileReadResult r = Storage::Read("prefs.json", 2048);
        EXPECT_EQ(r.status, FileReadResult::Status::Error);
        EXPECT_NE(r.error.find((folder.path() / "prefs.json").string() + ": " + c.reason),
                  std::string::npos)
            << r.error;
        // No part of the content is handed out with an error, not even the first 2048 bytes of the
        // file that is too large.
        EXPECT_TRUE(r.text.empty());
        ASSERT_TRUE(Storage::MoveAside("prefs.json"));
        // `symlink_status` looks at the entry itself and does not follow it, so a link left behind
        // would still be found.
        EXPECT_EQ(fs::symlink_status(folder.path() / "prefs.json").type(),
                  fs::file_type::not_found);
    }
    TempDataFolder folder;
    std::ofstream(folder.path() / "prefs.json") << std::string(2048, 'x');
    EXPECT_TRUE(Storage::Read("prefs.json", 2048).ok()) << "the cap itself is allowed";
}

TEST(StorageGuard, KeepCopyWritesTheTextBesideAndLeavesTheFile) {
    TempDataFolder folder;
    ASSERT_TRUE(Storage::Write("PlayerSave", "{\"playerGold\":\"441\"}"));
    auto kept = Storage::KeepCopy("PlayerSave", "{\"playerGold\":\"441\"}", "unusable");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->rfind("PlayerSave.unusable-", 0), 0u) << *kept;
    EXPECT_EQ(*Storage::ReadText(*kept), "{\"playerGold\":\"441\"}");
    EXPECT_EQ(*Storage::ReadText("PlayerSave"), "{\"playerGold\":\"441\"}");
    // The text to keep comes from the argument, not from the file, which still holds the first
    // text. The two calls may fall within the same second, so a time stamp alone would not keep
    // the names apart.
    auto second = Storage::KeepCopy("PlayerSave", "other", "unusable");
    ASSERT_TRUE(second);
    EXPECT_NE(*second, *kept) << "an earlier copy is never overwritten";
}

// Gives the id of a process that has ended. The child leaves through `_exit`, which skips the exit
// handlers and buffers copied from the test program. Waiting for it matters: until then it stays a
// zombie and its id still counts as existing.
pid_t DeadProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

TEST(StorageGuard, StaleTemporariesOfDeadProcessesAreRemovedAndOthersKept) {
    TempDataFolder folder;
    // The number after `tmp-` is the writer's process id and the last one a counter. This file's
    // writer is gone, while the next two belong to this process and its living parent.
    const std::string dead = ".PlayerSave.tmp-" + std::to_string(DeadProcessId()) + "-3";
    const std::string mine = ".PlayerSave.tmp-" + std::to_string(::getpid()) + "-900";
    const std::string live = ".PlayerSave.tmp-" + std::to_string(::getppid()) + "-1";
    for (const std::string& name :
         {dead, mine, live, std::string(".tmp-notes"), std::string("PlayerSave")}) {
        std::ofstream(folder.path() / name) << "x";
    }
    // The folder is not locked here, so a temporary whose process is alive may still be in use and
    // stays. `.tmp-notes` stays too, as its name does not have the form of a temporary.
    EXPECT_EQ(Storage::RemoveStaleTemporaries(), 1);
    std::vector<std::string> expected{mine, live, ".tmp-notes", "PlayerSave"};
    // `Files` returns sorted names, so the expected list must be sorted before they are compared.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(folder.Files(), expected);
}

// A killed run of an earlier process with our process id left its temporaries: the write draws
// fresh names instead of failing with "File exists".
TEST(StorageGuard, AWriteWhoseTemporaryNameIsTakenTriesTheNextName) {
    TempDataFolder folder;
    const std::string prefix = ".PlayerSave.tmp-" + std::to_string(::getpid()) + "-";
    // Names the counter will draw next (it has drawn fewer than this many in this process).
    for (int n = 0; n < 60; ++n) std::ofstream(folder.path() / (prefix + std::to_string(n))) << "";
    // If the counter stands at 5, for example, the names 5 to 59 are taken and 60 is the first
    // free one. The write has to go on past several taken names, not just one.
    const StorageResult r = Storage::Write("PlayerSave", "{}");
    EXPECT_TRUE(r) << r.error;
    EXPECT_EQ(*Storage::ReadText("PlayerSave"), "{}");
}

TEST(DataFolderLock, ASecondProcessIsRefusedWithTheFolderNamed) {
    TempDataFolder folder;
    // `Lock` returns nothing on success and the text of the refusal otherwise, hence the false
    // expectation.
    ASSERT_FALSE(DataFolder::Lock().has_value());
    EXPECT_FALSE(DataFolder::Lock().has_value()) << "the holder may ask again";
    int pipeFds[2];
    ASSERT_EQ(::pipe(pipeFds), 0);
    // The child starts with copies of the parent's memory and open descriptors, including whatever
    // the lock left there, and must still be treated as another process.
    const pid_t child = ::fork();
    // The child sends its answer through the pipe, because a failed expectation in its own memory
    // would never reach the parent. It ends with `_exit`, so its copy of `folder` is not destroyed
    // and it does not run the remaining tests.
    if (child == 0) {
        ::close(pipeFds[0]);
        const auto refused = DataFolder::Lock();
        const std::string text = refused ? *refused : std::string("locked");
        (void)!::write(pipeFds[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(pipeFds[1]);
    std::string text;
    char buf[512];
    // `read` returns 0 only once every write end is closed. The parent therefore closes its own
    // end first, or this loop would wait forever.
    for (ssize_t n; (n = ::read(pipeFds[0], buf, sizeof buf)) > 0;) text.append(buf, n);
    ::close(pipeFds[0]);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(text, "the data folder " + folder.path().string() +
                        " is in use by another running game; close it or choose another folder "
                        "with --data-dir");
}

TEST(JsonKeepingRest, ANumberTooLargeForADoubleReadsAsNullAndTheRestStays) {
    std::vector<std::string> errors, replaced;
    // `errors` is for text that cannot be parsed, `replaced` for numbers given up while the rest
    // is kept.
    auto j = ParseJsonKeepingRest("{\"a\":1,\n \"b\":1e400, \"s\":\"1e400\", \"c\":[-2.5E+999,3]}",
                                  "PlayerSave", &errors, replaced);
    ASSERT_TRUE(j) << (errors.empty() ? "" : errors[0]);
    EXPECT_EQ((*j)["a"], 1);
    EXPECT_TRUE((*j)["b"].is_null());
    EXPECT_EQ((*j)["s"], "1e400") << "text inside strings is left alone";
    EXPECT_TRUE((*j)["c"][0].is_null());
    EXPECT_EQ((*j)["c"][1], 3);
    // Columns count from one and point at the first character of the number, its minus sign
    // included. The quoted `1e400` is not reported.
    EXPECT_EQ(replaced, (std::vector<std::string>{
                            "PlayerSave: line 2, column 6: the number 1e400 is out of range; "
                            "read as null",
                            "PlayerSave: line 2, column 31: the number -2.5E+999 is out of range; "
                            "read as null"}));
    replaced.clear();
    // 1e-400 is too small for a double and underflows without a report, while 1e308 is still below
    // the largest double, about 1.8e308.
    EXPECT_TRUE(ParseJsonKeepingRest("[1e-400, 1e308]", "f", &errors, replaced));
    EXPECT_TRUE(replaced.empty()) << "underflow and large finite numbers read as they are";
    // Replacing the number does not excuse other faults: the missing closing brace still refuses
    // the text.
    EXPECT_FALSE(ParseJsonKeepingRest("{\"a\":1e400", "f", &errors, replaced));

    // A whole number of 400 digits is as far past a double; it used to refuse the whole file.
    replaced.clear();
    // 400 sevens make about 7.8e399, out of range without any exponent, so the length of plain
    // digits has to count as well.
    const std::string digits(400, '7');
    auto whole = ParseJsonKeepingRest("{\"g\":" + digits + ",\"n\":-" + digits + ",\"k\":2}", "f",
                                      &errors, replaced);
    ASSERT_TRUE(whole);
    EXPECT_TRUE((*whole)["g"].is_null());
    EXPECT_TRUE((*whole)["n"].is_null());
    EXPECT_EQ((*whole)["k"], 2);
    EXPECT_EQ(replaced.size(), 2u);
}

}  // namespace
}  // namespace hf
