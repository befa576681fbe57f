/*
 * Checks that the weapon models and the balance data agree. The loader runs first on the shipped
 * pair of files, then on small texts that each break one rule. The last test goes the whole way:
 * it registers the templates, builds and initializes the managers, and compares the pooled weapons
 * with the looks they came from. Pool position, weapon id and look index must be the same number
 * throughout.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "content/GameContent.h"
#include "content/GameParts.h"
#include "content/weapons/WeaponContent.h"
#include "economy/GameData.h"
#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponObject.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {
namespace {

// A file that cannot be opened yields an empty string and no error here, so a wrong path shows up
// later, in whatever parses the text.
std::string ReadAssets(const std::string& name) {
    std::ifstream in(std::string(HOLDFIRE_ASSETS_DIR) + "/" + name);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The base text for the bad entries below, which swap one piece of it by searching for its exact
// characters. Reformatting it can make find return npos, and replace then throws; the lengths
// passed to replace (9 for "sfxId":3) must match the searched piece as well.
constexpr const char* kOne = R"({"weapons":[{"parts":[{"mesh":"Box","position":[0,0,0],
  "size":[0.1,0.1,0.3],"color":"#202020"}],"gunPoint":[0,0,0.3],"bulletType":0,"muzzleType":1,
  "decalType":2,"sfxId":3,"weponAnimLayerIndex":2,"dualWield":false}]})";

TEST(WeaponContentTest, AuthoredModelsMatchTheBalanceData) {
    GameData balance;
    std::vector<std::string> problems;
    ASSERT_TRUE(balance.Load(GameData::DefaultPath(HOLDFIRE_ASSETS_DIR), problems));
    std::vector<WeaponLook> looks;
    EXPECT_TRUE(LoadWeaponLooks(ReadAssets("weapons.json"), "weapons.json", &balance.fullWeaponList,
                                looks, problems));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(looks.size(), balance.fullWeaponList.size());
}

TEST(WeaponContentTest, BadEntriesAreReportedWithTheirPath) {
    const struct {
        std::string text;
        bool dualInBalance;
        std::string problem;
    } cases[] = {
        {R"({"weapons":[]})", false, "weapons.json: /weapons: "},
        {std::string(kOne).replace(std::string(kOne).find("\"sfxId\":3"), 9, "\"sfxId\":7"), false,
         "weapons.json: /weapons/0/sfxId: not a gunshot sound id"},
        {std::string(kOne).replace(std::string(kOne).find("#202020"), 7, "green"), false,
         "weapons.json: /weapons/0/parts/0/color: "},
        {std::string(kOne).replace(std::string(kOne).find("\"dualWield\""), 11, "\"dualwield\""),
         false, "weapons.json: /weapons/0/dualwield: unknown key"},
        {kOne, true, "weapons.json: /weapons/0/dualWield: differs from balance.json"},
        {std::string(kOne).replace(std::string(kOne).find("[0.1,0.1,0.3]"), 13, "[0,0.1,0.3]"),
         false, "weapons.json: /weapons/0/parts/0/size: every size must be above 0"},
    };
    for (const auto& k : cases) {
        // One balance entry pairs with the one weapon in kOne. The case that passes kOne unchanged
        // fails solely because this flag is true while the text says false.
        std::vector<WeaponData> balance(1);
        balance[0].dualWield = k.dualInBalance;
        std::vector<WeaponLook> looks;
        std::vector<std::string> problems;
        EXPECT_FALSE(LoadWeaponLooks(k.text, "weapons.json", &balance, looks, problems))
            << k.problem;
        bool found = false;
        // One problem that starts with the expected text is enough; a bad entry may cause further
        // reports.
        for (const std::string& p : problems) found |= p.rfind(k.problem, 0) == 0;
        EXPECT_TRUE(found) << k.problem << "\n got: " << (problems.empty() ? "" : problems[0]);
        EXPECT_TRUE(looks.empty());
    }
}

TEST(WeaponContentTest, TemplatesBuildModelsWithGunPointAndParts) {
    Engine engine;
    GameContent content;
    // Entries weapon_0 to weapon_7 must find their models; weapon_12 must not. The single problem
    // expected below proves both.
    for (int i = 0; i < 8; ++i)
        content.templates.entries.push_back({"weapon_" + std::to_string(i), "weapon"});
    content.templates.entries.push_back({"weapon_12", "weapon"});
    std::vector<std::string> problems;
    GameData balance;
    std::vector<std::string> balanceProblems;
    ASSERT_TRUE(balance.Load(GameData::DefaultPath(content.assetsDir), balanceProblems));
    RegisterWeaponTemplates(content, balance, problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "templates.json: /templates: weapon_12 has no model in weapons.json");

    BuildWeaponManagers();
    ASSERT_NE(WeaponManager::instance, nullptr);
    WeaponManager::instance->Initialize();
    const std::size_t count = CurrentWeaponLooks().size();
    ASSERT_EQ(WeaponManager::instance->weapons.size(), count);
    for (std::size_t i = 0; i < count; ++i) {
        WeaponObject* w = WeaponManager::instance->weaponPool[i];
        EXPECT_EQ(w->weaponId, static_cast<std::int32_t>(i));
        ASSERT_NE(w->gunPoint, nullptr);
        EXPECT_EQ(w->gunPoint->localPosition(), CurrentWeaponLooks()[i].gunPoint);
        EXPECT_EQ(w->dualWield, CurrentWeaponLooks()[i].dualWield);
        std::vector<MeshRenderer*> parts;
        w->gameObject->GetComponentsInChildren(parts, true);
        EXPECT_EQ(parts.size(), CurrentWeaponLooks()[i].parts.size());
    }
    // Templates are reached through static calls and not through this test's objects, so they are
    // cleared here to keep them from reaching later tests.
    Templates::Clear();
}

}  // namespace
}  // namespace hf::game
