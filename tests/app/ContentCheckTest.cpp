// --check-content on a copy of the shipped assets with one mistake each: every kind of mistake is
// reported, naming its file, and the shipped folder itself passes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "app/App.h"
#include "platform/storage/FileRead.h"

namespace hf::app {
namespace {

namespace fs = std::filesystem;

// One row of the table: make damages a fresh copy of the assets, and reported must then appear in
// the output. The text of reported also decides which exit code is expected.
struct Mistake {
    const char* what;
    std::function<void(const fs::path& assets)> make;
    const char* reported;  // part of the report
};

// Binary mode keeps the bytes as they are, so that a file written back differs in the replaced
// part alone.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Changes the first match and nothing after it. The texts include line breaks and indentation, so
// reformatting a shipped file can make them miss; the assertion then fails instead of leaving the
// copy undamaged without notice. It returns from this helper, not from the test that called it.
void Replace(const fs::path& p, const std::string& from, const std::string& to) {
    std::string text = ReadAll(p);
    const auto at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
    std::ofstream(p, std::ios::binary) << text;
}

TEST(ContentCheck, MistakesInAnotherAssetsFolderAreFoundAndNamed) {
    const Mistake mistakes[] = {
        {"no mistake", [](const fs::path&) {}, "holdfire: content OK"},
        {"a squad member's own weapon past the weapon list",
         [](const fs::path& a) {
             Replace(a / "squad.json", "\"originalWeaponIndex\": 0,",
                     "\"originalWeaponIndex\": 99,");
         },
         "originalWeaponIndex"},
        {"a damaged animation controller",
         [](const fs::path& a) {
             std::ofstream(a / "anim" / "humanoid_controller.json") << "{\n}}";
         },
         "anim/humanoid_controller.json"},
        {"a damaged animation controller names the place",
         [](const fs::path& a) {
             std::ofstream(a / "anim" / "humanoid_controller.json") << "{\n}}";
         },
         "humanoid_controller.json: parse error at line 2, column 2 (byte 4)"},
        {"a content file nested 100 000 deep",
         [](const fs::path& a) {
             // The first 64 brackets are within the limit and the 65th is refused where it stands,
             // at column 65, long before the nesting could exhaust the stack.
             std::ofstream(a / "squad.json")
                 << std::string(100000, '[') << std::string(100000, ']');
         },
         "squad.json: parse error at line 1, column 65 (byte 65): nested deeper than 64 levels"},
        {"a content file past the size cap",
         [](const fs::path& a) { fs::resize_file(a / "balance.json", kMaxAssetBytes + 1); },
         "balance.json: /: cannot be read: too large"},
        {"a damaged rig",
         [](const fs::path& a) { std::ofstream(a / "anim" / "humanoid_rig.json") << "[]"; },
         "anim/humanoid_rig.json"},
        // The Captain is given away; his second price is his first upgrade.
        {"the Captain's first upgrade for nothing",
         [](const fs::path& a) {
             Replace(a / "balance.json", "\"upgradeCost\": [\n      0,\n      10,",
                     "\"upgradeCost\": [\n      0,\n      0,");
         },
         "balance.json: /goldUpgrade/upgradeCost/1: the first upgrade of \"Captain\" is free"},
        {"a character unlocked for nothing",
         [](const fs::path& a) {
             Replace(a / "balance.json", "\"upgradeCost\": [\n      40,",
                     "\"upgradeCost\": [\n      0,");
         },
         "balance.json: /weaponDamageUpgrade/upgradeCost/0: the first purchase of \"Grenadier\" is "
         "free"},
        {"a gun's first upgrade for nothing",
         [](const fs::path& a) {
             Replace(a / "balance.json", "\"upgradePrice\": 90,", "\"upgradePrice\": 0,");
         },
         "balance.json: /fullWeaponList/1/upgradePrice: the first upgrade of \"Twin Pistols\" is "
         "free"},
        {"a folder in place of levels.json",
         [](const fs::path& a) {
             // The file has to go first, since a folder can't be created under a name that a file
             // still holds.
             fs::remove(a / "levels.json");
             fs::create_directory(a / "levels.json");
         },
         "levels.json: /: cannot be read: it is a folder, not a file"},
    };
    // The process id keeps two test runs at the same time out of each other's copy.
    const fs::path root = fs::temp_directory_path() / ("hf-content-" + std::to_string(::getpid()));
    for (const Mistake& m : mistakes) {
        SCOPED_TRACE(m.what);
        // Every row starts from an empty place. Damage left from the row before would be reported
        // as well, and fs::copy fails on files that already exist.
        fs::remove_all(root);
        fs::copy(AssetsDir(), root, fs::copy_options::recursive);
        m.make(root);
        Options options;
        options.checkContent = true;
        std::ostringstream out, err;
        const int code = RunProgram(options, RealGameBoot(root.string()), out, err);
        // The undamaged copy must give 0 and each mistake 1. These checks don't stop the loop, so
        // one run shows every row that fails.
        EXPECT_EQ(code, std::string(m.reported) == "holdfire: content OK" ? 0 : 1) << out.str();
        EXPECT_NE(out.str().find(m.reported), std::string::npos) << out.str();
        // No row may be explained as text that ends too early; a folder, for instance, has to be
        // named as a folder and not parsed as an empty file.
        EXPECT_EQ(out.str().find("unexpected end of input"), std::string::npos) << out.str();
    }
    fs::remove_all(root);
}

}  // namespace
}  // namespace hf::app
