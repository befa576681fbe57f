#include <gtest/gtest.h>

#include <string>

#include "../upgrade/UpgradeScreenFixture.h"
#include "combat/abilities/AbilityManager.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

class CharacterAbilityTextTest : public testing::UpgradeScreenFixture {};

// The ability text shows the ability's damage percentage plus the card's level bonus; the spray's
// counts its eight bullets.
TEST_F(CharacterAbilityTextTest, EachAbilityTextShowsItsPercentageWithTheLevelBonus) {
    Launch();
    auto* abilities = GameObject::Create("AbilityManager")->AddComponent<AbilityManager>();
    abilities->grenadeDamagePercentage = 1;
    abilities->sniperDamagePercentage = 1.5f;
    abilities->sprayDamagePercentage = 0.25f;
    abilities->rocketExplosionDamagePercentage = 2;
    struct Case {
        int type;
        int count;
        const char* text;
    };
    // The first level adds nothing and each later one adds 100%. Type 1 at count 3 gives 1 + 2 =
    // 300%, and type 3 at count 2 gives (0.25 + 1) * 8 = 1000%. Count 0 must not subtract a level,
    // so type 4 stays at 200%.
    for (const Case& c : {Case{1, 3, "hits 300%"}, Case{2, 1, "hits 150%"},
                          Case{3, 2, "hits 1000%"}, Case{4, 0, "hits 200%"}, Case{0, 4, ""}}) {
        CharacterUI* card = character(1);
        card->upgradeClass->descs.type = c.type;
        card->upgradeClass->descs.characterAbiltyDesc = c.type ? "hits {0}%" : "";
        card->upgradeClass->upgradeCount = c.count;
        card->UpdateAbilityText();
        EXPECT_EQ(card->upgradeAbilityDescText->text(), c.text) << c.type;
        // Type 0 has no ability, so its description object is hidden as well as empty.
        EXPECT_EQ(card->descGO->activeSelf(), c.type != 0) << c.type;
    }
}

// The saved level is restored at launch: a Grenadier saved at level 2 throws for 200 %, and his
// card says so before any upgrade is bought in this run.
TEST_F(CharacterAbilityTextTest, AfterARelaunchTheTextShowsTheSavedLevel) {
    auto* abilities = GameObject::Create("AbilityManager")->AddComponent<AbilityManager>();
    abilities->grenadeDamagePercentage = 1;
    abilities->baseSkillUpgradeMultiplyer = 1;
    // The weapon-damage character is the one with an ability (type 1) in the fixture.
    game->baseUpgradesList[1]->descs.characterAbiltyDesc = "throws for {0}%";
    PlayerData record;
    record.characterUpgradeUnlockedList = {0, 1};
    record.characterUpgradeCountList = {1, 2, 0, 0, 0};
    Launch(&record);
    EXPECT_EQ(character(1)->upgradeAbilityDescText->text(), "throws for 200%");
}

}  // namespace
}  // namespace hf::game
