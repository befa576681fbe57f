/*
 * Tests how named files are kept in a data folder: whole replacement when a step of a write fails,
 * the change count, moving damaged files aside, keeping names inside the folder, and the order in
 * which the folder's place is chosen. Most tests first make a TempDataFolder, whose constructor
 * points DataFolder at a fresh directory; the static Storage calls then land there until its
 * destructor clears the override. The precedence tests make none and work on the override and
 * environment variables directly. The armed fault, the change count, the override and the frozen
 * clock belong to the whole process, not to a test.
 */
#include "platform/storage/Storage.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "ParamName.h"
#include "platform/core/Clock.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {
namespace fs = std::filesystem;

// Reads the bytes from disk without going through Storage, so a check does not lean on the code it
// checks. A file that cannot be opened gives an empty string, which is why callers compare with
// non-empty text.
std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The parameter is the step of the write that fails. The fixture is built anew for each test and
// parameter, so every run starts with an empty folder.
class AtomicWrite : public ::testing::TestWithParam<StorageFault> {
  protected:
    testing::TempDataFolder folder;
};

TEST_P(AtomicWrite, FailedStepKeepsTheOldFileAndNamesFileAndReason) {
    ASSERT_TRUE(Storage::Write("/PlayerSave", "old contents").ok);
    // Armed only after the first write has landed; armed earlier, the fault would hit that write
    // and there would be no old file to keep.
    Storage::InjectFaultForTesting(GetParam());
    StorageResult r = Storage::Write("/PlayerSave", "new contents that must not land");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("PlayerSave"), std::string::npos) << r.error;
    // Only this fragment is looked for, so the system's own wording of the reason may differ
    // between platforms.
    EXPECT_NE(r.error.find(": cannot"), std::string::npos) << r.error;
    EXPECT_EQ(ReadRaw(folder.path() / "PlayerSave"), "old contents");
    // No temporary file is left behind.
    EXPECT_EQ(folder.Files(), std::vector<std::string>{"PlayerSave"});
    // The fault was for one write only.
    EXPECT_TRUE(Storage::Write("/PlayerSave", "newer").ok);
    EXPECT_EQ(ReadRaw(folder.path() / "PlayerSave"), "newer");
}

TEST_P(AtomicWrite, FailedFirstWriteCreatesNoFile) {
    Storage::InjectFaultForTesting(GetParam());
    EXPECT_FALSE(Storage::Write("PlayerSave", "x").ok);
    // With no earlier file, a half-written one would show up here as present; the name has to read
    // as missing, not as an error.
    EXPECT_TRUE(Storage::Read("PlayerSave").missing());
    EXPECT_TRUE(folder.Files().empty());
}

// The lambda gives each run its suffix, such as
// EachStep/AtomicWrite.FailedFirstWriteCreatesNoFile/Sync. GoogleTest wants these suffixes unique,
// so a new fault needs its own case: two that both fell to "Other" would clash.
INSTANTIATE_TEST_SUITE_P(EachStep, AtomicWrite,
                         ::testing::Values(StorageFault::Open, StorageFault::Write,
                                           StorageFault::Sync, StorageFault::Rename),
                         [](const auto& info) -> std::string {
                             switch (info.param) {
                                 case StorageFault::Open:
                                     return "Open";
                                 case StorageFault::Write:
                                     return "Write";
                                 case StorageFault::Sync:
                                     return "Sync";
                                 case StorageFault::Rename:
                                     return "Rename";
                                 default:
                                     return "Other";
                             }
                         });

TEST(Storage, WriteReadDeleteRoundTrip) {
    testing::TempDataFolder folder;
    EXPECT_FALSE(Storage::Exists("PlayerSave"));
    // The length is given because a plain literal would end at the zero byte and store just "a".
    // The write uses the bare name and the read the one with a slash: both mean the same file.
    ASSERT_TRUE(Storage::Write("PlayerSave", std::string("a\0b", 3)).ok);
    EXPECT_TRUE(Storage::Exists("/PlayerSave"));
    FileReadResult r = Storage::Read("/PlayerSave");
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.text, std::string("a\0b", 3));
    // A second write replaces the contents instead of adding to them: the 3 bytes from before are
    // gone and 7 remain.
    ASSERT_TRUE(Storage::Write("PlayerSave", "shorter").ok);
    EXPECT_EQ(*Storage::ReadText("PlayerSave"), "shorter");
    EXPECT_TRUE(Storage::Delete("PlayerSave").ok);
    EXPECT_FALSE(Storage::Exists("PlayerSave"));
    EXPECT_TRUE(Storage::Delete("PlayerSave").ok) << "deleting a missing file succeeds";
}

// The browser build flushes its in-memory folder when the count moves: every change that lands
// must move it, and a failed or empty-handed call must not.
TEST(Storage, ChangeCountMovesOnlyWhenTheFolderChanges) {
    testing::TempDataFolder folder;
    // The count runs on through the whole process, so the test measures from where it stands.
    // Traced: write +1, failed write +0, move aside +1, write and delete +2, second delete +0,
    // which makes start + 4.
    const std::uint64_t start = Storage::changeCount();
    ASSERT_TRUE(Storage::Write("PlayerSave", "one").ok);
    EXPECT_EQ(Storage::changeCount(), start + 1);
    Storage::InjectFaultForTesting(StorageFault::Rename);
    EXPECT_FALSE(Storage::Write("PlayerSave", "two").ok);
    EXPECT_EQ(Storage::changeCount(), start + 1) << "a failed write changes nothing";
    // Moving aside takes one name away and adds another, yet counts as a single change.
    ASSERT_TRUE(Storage::MoveAside("PlayerSave").has_value());
    EXPECT_EQ(Storage::changeCount(), start + 2);
    ASSERT_TRUE(Storage::Write("PlayerSave", "three").ok);
    ASSERT_TRUE(Storage::Delete("PlayerSave").ok);
    EXPECT_EQ(Storage::changeCount(), start + 4);
    EXPECT_TRUE(Storage::Delete("PlayerSave").ok);
    EXPECT_EQ(Storage::changeCount(), start + 4) << "deleting a missing file changes nothing";
}

TEST(Storage, WriteCreatesAMissingDataFolder) {
    testing::TempDataFolder folder;
    // Replaces the override set by the fixture folder with a path two levels below it, neither of
    // which exists yet. As it lies inside, the destructor's remove_all takes it away too.
    DataFolder::SetOverride(folder.path() / "deeper" / "holdfire");
    EXPECT_TRUE(Storage::Write("PlayerSave", "x").ok);
    EXPECT_EQ(ReadRaw(folder.path() / "deeper" / "holdfire" / "PlayerSave"), "x");
}

TEST(Storage, MissingAndUnreadableFilesAreTold) {
    testing::TempDataFolder folder;
    FileReadResult missing = Storage::Read("PlayerSave");
    EXPECT_TRUE(missing.missing());
    // A missing file is an ordinary answer with no message; the status alone tells it from a
    // failed read.
    EXPECT_TRUE(missing.error.empty());

    // A folder where the file should be cannot be read as a file.
    fs::create_directory(folder.path() / "PlayerSave");
    FileReadResult bad = Storage::Read("PlayerSave");
    EXPECT_EQ(bad.status, FileReadResult::Status::Error);
    EXPECT_NE(bad.error.find("PlayerSave"), std::string::npos) << bad.error;
    // ReadText has no status to give, so an unreadable file comes back as an empty optional.
    EXPECT_FALSE(Storage::ReadText("PlayerSave"));
    // Nor replaced by a write.
    EXPECT_FALSE(Storage::Write("PlayerSave", "x").ok);
    EXPECT_TRUE(fs::is_directory(folder.path() / "PlayerSave"));
}

TEST(Storage, MoveAsideKeepsTheDamagedFileUnderATimeStampedName) {
    testing::TempDataFolder folder;
    // The stamp in the new name comes from the clock, so freezing it makes the name predictable:
    // 2024-01-02 03:04:05 becomes 20240102-030405.
    Clock::Freeze(DateTime::FromCivil(2024, 1, 2, 3, 4, 5));
    ASSERT_TRUE(Storage::Write("PlayerSave", "damaged one").ok);
    auto first = Storage::MoveAside("/PlayerSave");
    ASSERT_TRUE(Storage::Write("PlayerSave", "damaged two").ok);
    // The second argument takes the place of the word "damaged". Dots and slashes in it turn into
    // underscores, one for one: "../evil/name" becomes "___evil_name", so it cannot lead to
    // another folder.
    auto second = Storage::MoveAside("PlayerSave", "../evil/name");
    // Thawed before the results are checked, because a failing ASSERT leaves the test at once and
    // later tests would see the frozen time.
    Clock::Unfreeze();

    ASSERT_TRUE(first && second);
    EXPECT_EQ(*first, "PlayerSave.damaged-20240102-030405");
    EXPECT_EQ(*second, "PlayerSave.___evil_name-20240102-030405");
    EXPECT_EQ(ReadRaw(folder.path() / *first), "damaged one");
    EXPECT_EQ(ReadRaw(folder.path() / *second), "damaged two");
    EXPECT_FALSE(Storage::Exists("PlayerSave"));
    EXPECT_FALSE(Storage::MoveAside("PlayerSave")) << "nothing left to move";
}

TEST(Storage, MoveAsideNeverOverwritesAnEarlierCopy) {
    testing::TempDataFolder folder;
    // With the clock frozen both moves get the same stamp, so the names would be equal if the
    // stamp alone told them apart. The test asks only that they differ, not how.
    Clock::Freeze(DateTime::FromCivil(2024, 6, 1, 12, 0, 0));
    ASSERT_TRUE(Storage::Write("PlayerSave", "one").ok);
    auto a = Storage::MoveAside("PlayerSave");
    ASSERT_TRUE(Storage::Write("PlayerSave", "two").ok);
    auto b = Storage::MoveAside("PlayerSave");
    Clock::Unfreeze();
    ASSERT_TRUE(a && b);
    EXPECT_NE(*a, *b);
    EXPECT_EQ(ReadRaw(folder.path() / *a), "one");
    EXPECT_EQ(ReadRaw(folder.path() / *b), "two");
}

struct NameCase {
    const char* name;
    const char* inside;  // expected path relative to the data folder; nullptr when refused
};

class PathConfinement : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathConfinement, NamesStayInsideTheDataFolder) {
    testing::TempDataFolder folder;
    const NameCase& c = GetParam();
    // A copy, since a leading "@" is swapped for the real folder: "@/PlayerSave" becomes the
    // absolute path of PlayerSave in it.
    std::string name = c.name;
    // "@" stands for the data folder itself, which the test cannot know in advance.
    if (name.starts_with("@")) name = folder.path().string() + name.substr(1);
    std::optional<fs::path> got = DataFolder::Resolve(name);
    if (c.inside == nullptr) {
        EXPECT_FALSE(got) << name << " -> " << (got ? got->string() : "");
        // A refused name must be refused by the write as well, not just by Resolve, and leave the
        // folder empty.
        EXPECT_FALSE(Storage::Write(name, "x").ok);
        EXPECT_TRUE(folder.Files().empty());
    } else {
        ASSERT_TRUE(got) << name;
        EXPECT_EQ(*got, folder.path() / c.inside);
    }
}

// A leading slash means the data folder's own root, so "/PlayerSave" is accepted, while an
// absolute path that starts with the folder is taken as it is. "." parts are dropped, but every
// row with ".." is refused, even "a/../b", which would end up inside as "b". Names that point at
// no file, such as "", "@/" and "sub/", are refused too.
INSTANTIATE_TEST_SUITE_P(
    Table, PathConfinement,
    ::testing::Values(NameCase{"PlayerSave", "PlayerSave"}, NameCase{"/PlayerSave", "PlayerSave"},
                      NameCase{"@/PlayerSave", "PlayerSave"},
                      NameCase{"@/sub/file.json", "sub/file.json"},
                      NameCase{"sub/./file.json", "sub/file.json"}, NameCase{"", nullptr},
                      NameCase{".", nullptr}, NameCase{"/", nullptr}, NameCase{"..", nullptr},
                      NameCase{"../escape", nullptr}, NameCase{"a/../../escape", nullptr},
                      NameCase{"a/../b", nullptr}, NameCase{"/etc/passwd", nullptr},
                      NameCase{"/../escape", nullptr}, NameCase{"@/../escape", nullptr},
                      NameCase{"@/", nullptr}, NameCase{"sub/", nullptr}),
    [](const auto& info) {
        // The punctuation is the point of these names, so it is spelt out.
        std::string spelt;
        // GoogleTest allows only letters, digits and underscores in these names and wants them
        // unique. Without the spelling out, "PlayerSave" and "/PlayerSave" would differ by nothing
        // that is allowed.
        for (const char* c = info.param.name; *c; ++c) {
            if (*c == '/')
                spelt += " slash ";
            else if (*c == '.')
                spelt += " dot ";
            else if (*c == '@')
                spelt += " at ";
            else
                spelt += *c;
        }
        return test::ParamName(spelt);
    });

// Saves and restores the variables that choose the data folder.
class DataFolderPrecedence : public ::testing::Test {
  protected:
    // The loops count to 3 and saved_ is indexed in this order, so another variable means changing
    // the loops and the array size as well.
    static constexpr const char* kVars[] = {"HOLDFIRE_DATA_DIR", "XDG_DATA_HOME", "HOME"};
    void SetUp() override {
        for (int i = 0; i < 3; ++i) {
            const char* v = std::getenv(kVars[i]);
            // Copied into a string because the pointer from getenv may go stale once the
            // environment changes. nullopt stands for unset, which is not the same as set but
            // empty.
            saved_[i] = v ? std::optional<std::string>(v) : std::nullopt;
            ::unsetenv(kVars[i]);
        }
        // An override outranks the environment, so one left in place would hide the variables.
        DataFolder::ClearOverride();
    }
    void TearDown() override {
        DataFolder::ClearOverride();
        for (int i = 0; i < 3; ++i) {
            if (saved_[i]) {
                ::setenv(kVars[i], saved_[i]->c_str(), 1);
            } else {
                ::unsetenv(kVars[i]);
            }
        }
    }
    std::optional<std::string> saved_[3];
};

TEST_F(DataFolderPrecedence, OverrideThenEnvironmentThenXdgThenHome) {
    struct Case {
        // The word is special only after a member function's declarator, so it can name a field.
        const char* override;
        const char* holdfire;
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // HOLDFIRE_DATA_DIR is the folder itself, while XDG_DATA_HOME gets "/holdfire" added and HOME
    // gets "/.local/share/holdfire". An empty value counts as unset, and a relative XDG_DATA_HOME
    // is passed over in favour of HOME. "/h/../h2/" comes out as "/h2".
    const Case cases[] = {
        {"/o", "/h", "/x", "/home/p", "/o"},
        {nullptr, "/h", "/x", "/home/p", "/h"},
        {nullptr, "/h/../h2/", "/x", "/home/p", "/h2"},
        {nullptr, "", "/x", "/home/p", "/x/holdfire"},
        {nullptr, nullptr, "/x", "/home/p", "/x/holdfire"},
        {nullptr, nullptr, "relative/xdg", "/home/p", "/home/p/.local/share/holdfire"},
        {nullptr, nullptr, "", "/home/p", "/home/p/.local/share/holdfire"},
        {nullptr, nullptr, nullptr, "/home/p", "/home/p/.local/share/holdfire"},
    };
    for (const Case& c : cases) {
        SetUp();
        if (c.override) DataFolder::SetOverride(c.override);
        if (c.holdfire) ::setenv("HOLDFIRE_DATA_DIR", c.holdfire, 1);
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        if (c.home) ::setenv("HOME", c.home, 1);
        // Paths compare part by part, and a trailing slash counts as an extra empty part, so
        // "/h2/" would not pass for "/h2".
        EXPECT_EQ(DataFolder::Path(), fs::path(c.expected))
            << "override=" << (c.override ? c.override : "-")
            << " env=" << (c.holdfire ? c.holdfire : "-") << " xdg=" << (c.xdg ? c.xdg : "-");
    }
}

TEST_F(DataFolderPrecedence, RelativeOverrideIsFixedAtTheTimeOfTheCall) {
    DataFolder::SetOverride("rel/data");
    // The path that comes back is absolute: the relative one is joined to the working directory
    // and normalised.
    EXPECT_EQ(DataFolder::Path(), (fs::current_path() / "rel/data").lexically_normal());
    DataFolder::ClearOverride();
    ::setenv("HOLDFIRE_DATA_DIR", "/env", 1);
    // The variable was set after the override was cleared, so the environment is looked at again
    // and not remembered from before.
    EXPECT_EQ(DataFolder::Path(), fs::path("/env"));
}

}  // namespace
}  // namespace hf
