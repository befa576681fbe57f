/*
 * Checks the key-value preferences kept in `preferences.json` inside the current data folder. Most
 * tests use the static `Preferences`, whose state is shared by the whole process, so they set
 * values, call `Reload` and read again to prove that the values came from the file. The last test
 * drives a `PreferenceStore` directly, where `Load` and `Save` are separate steps whose results
 * can be checked. Damaged files are planted with `WriteRaw`, and what is left on disk is compared
 * byte for byte with `ReadRaw`.
 */
#include "platform/storage/Preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/storage/DataFolder.h"
#include "platform/storage/TempDataFolder.h"

namespace hf {
namespace {
namespace fs = std::filesystem;

void WriteRaw(const fs::path& p, const std::string& text) {
    // The unnamed stream is closed at the end of this statement, so the text is on disk before the
    // next line reads it. Binary mode keeps line ends as given.
    std::ofstream(p, std::ios::binary) << text;
}
std::string ReadRaw(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `folder` is built before `SetUp` and destroyed after `TearDown`, so both reloads run while it
// exists. The reload before a test drops values that an earlier one left in memory.
class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override { Preferences::Reload(); }
    void TearDown() override { Preferences::Reload(); }
    testing::TempDataFolder folder;
};

TEST_F(PreferencesTest, ValuesSurviveAReloadWithTheirTypes) {
    Preferences::SetString("notification", "1|");
    Preferences::SetInt("level", -42);
    Preferences::SetFloat("volume", 0.1f);
    Preferences::SetFloat("whole", 3.0f);
    Preferences::Reload();

    EXPECT_EQ(Preferences::GetString("notification"), "1|");
    EXPECT_EQ(Preferences::GetInt("level"), -42);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(Preferences::GetFloat("volume")),
              std::bit_cast<std::uint32_t>(0.1f));
    // A float that happens to be whole stays a float, not an int.
    EXPECT_EQ(Preferences::GetInt("whole", -1), -1);
    EXPECT_EQ(Preferences::GetFloat("whole"), 3.0f);
    // Another type gives the fallback; an int reads as a float.
    EXPECT_EQ(Preferences::GetInt("notification", 5), 5);
    EXPECT_EQ(Preferences::GetString("level", "none"), "none");
    EXPECT_EQ(Preferences::GetFloat("level"), -42.0f);
    EXPECT_EQ(Preferences::GetString("missing", "fb"), "fb");
    EXPECT_FALSE(Preferences::HasKey("missing"));
    // The whole float is written as `3.0`; that fraction part is what lets a reload tell it from
    // an int.
    EXPECT_EQ(ReadRaw(folder.path() / "preferences.json"),
              R"({"notification":"1|","level":-42,"volume":0.1,"whole":3.0})");
}

TEST_F(PreferencesTest, DeleteKeyAndDeleteAllAreWrittenAtOnce) {
    Preferences::SetInt("a", 1);
    Preferences::SetInt("b", 2);
    Preferences::DeleteKey("a");
    // Nothing is saved by hand before this reload. Had the deletion changed memory only, the file
    // would bring `a` back here.
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("a"));
    EXPECT_EQ(Preferences::GetInt("b"), 2);
    Preferences::DeleteAll();
    Preferences::Reload();
    EXPECT_FALSE(Preferences::HasKey("b"));
}

TEST_F(PreferencesTest, NonFiniteFloatIsRefusedAndChangesNothing) {
    Preferences::SetFloat("f", 2.0f);
    Preferences::SetFloat("f", std::nanf(""));
    Preferences::SetFloat("f", INFINITY);
    Preferences::Reload();
    // Had either refused value been written as null, the reload would give the fallback instead of
    // 2.
    EXPECT_EQ(Preferences::GetFloat("f"), 2.0f);
}

TEST_F(PreferencesTest, DamagedFileIsMovedAsideAndNeverOverwritten) {
    // An object cut short, an array, an empty file and a lone string. The second and last are
    // valid JSON, but preferences need an object at the top.
    const char* damaged[] = {"{\"a\": 1,", "[1, 2]", "", "\"just text\""};
    for (const char* text : damaged) {
        // Clears what the round before left, so that the count of two files below belongs to this
        // text alone.
        for (const auto& e : fs::directory_iterator(folder.path())) fs::remove(e.path());
        WriteRaw(folder.path() / "preferences.json", text);
        Preferences::Reload();
        // The cut-off text does contain `"a": 1`, yet nothing is salvaged from it and the fallback
        // 9 is returned.
        EXPECT_EQ(Preferences::GetInt("a", 9), 9) << text;
        Preferences::SetInt("a", 2);

        std::vector<std::string> files = folder.Files();
        // One file is the new one written by `SetInt`, the other the damaged one under its new
        // name. `Files` lists names in sorted order, so the shorter name comes first.
        ASSERT_EQ(files.size(), 2u) << text;
        EXPECT_EQ(files[0], "preferences.json");
        EXPECT_TRUE(files[1].starts_with("preferences.json.damaged-")) << files[1];
        EXPECT_EQ(ReadRaw(folder.path() / files[1]), text);
        EXPECT_EQ(ReadRaw(folder.path() / "preferences.json"), R"({"a":2})");
    }
}

TEST_F(PreferencesTest, ChangingTheDataFolderReadsThatFolder) {
    Preferences::SetInt("here", 1);
    testing::TempDataFolder other;  // becomes the data folder
    // No `Reload` is called here or below: changing the folder is enough to drop the values read
    // from the old one.
    EXPECT_FALSE(Preferences::HasKey("here"));
    Preferences::SetInt("there", 2);
    DataFolder::SetOverride(folder.path());
    EXPECT_EQ(Preferences::GetInt("here"), 1);
    EXPECT_FALSE(Preferences::HasKey("there"));
}

// A folder emptied and set again under the same path (a test's fresh folder, a player who deleted
// the data) holds no preferences: nothing read from the old files stays in force.
TEST_F(PreferencesTest, SettingTheSameFolderAgainReadsItAgain) {
    Preferences::SetInt("developer", 1);
    // The file goes without `Preferences` being told. The path set next equals the current one, so
    // a check for a changed path alone would miss this.
    fs::remove(folder.path() / "preferences.json");
    DataFolder::SetOverride(folder.path());
    EXPECT_FALSE(Preferences::HasKey("developer"));
    WriteRaw(folder.path() / "preferences.json", R"({"developer":2})");
    DataFolder::SetOverride(folder.path());
    EXPECT_EQ(Preferences::GetInt("developer"), 2);
}

TEST(PreferenceStore, UnmovableDamagedFileBlocksSaving) {
    testing::TempDataFolder folder;
    WriteRaw(folder.path() / "preferences.json", "{broken");
    // Makes the move in the first `Load` fail. The fault does not last: the second `Load` succeeds
    // without anything being reset.
    Storage::InjectFaultForTesting(StorageFault::MoveAside);
    PreferenceStore store;
    store.Load();
    store.SetInt("a", 1);
    EXPECT_FALSE(store.writable());
    // Saving now would destroy the only copy of the player's data, so it is refused and the broken
    // text stays as it was.
    EXPECT_FALSE(store.Save().ok);
    EXPECT_EQ(ReadRaw(folder.path() / "preferences.json"), "{broken");
    // A later load that can move it aside makes the store usable again.
    store.Load();
    store.SetInt("a", 1);
    EXPECT_TRUE(store.Save().ok);
    // The damaged file under its new name and the freshly saved `preferences.json`.
    EXPECT_EQ(folder.Files().size(), 2u);
}

}  // namespace
}  // namespace hf
