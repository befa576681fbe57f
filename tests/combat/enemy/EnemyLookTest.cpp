// What a player sees of each enemy kind: a dressed soldier whose every part takes the hit flash.
#include <algorithm>
#include <set>

#include "EnemyFixture.h"
#include "combat/feedback/MaterialCrossFader.h"
#include "content/enemies/BodyOutfit.h"
#include "platform/anim/Rig.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game::test {
namespace {

using EnemyLook = EnemyStage;

TEST_F(EnemyLook, EveryKindIsDressedAndItsWholeBodyFlashesWhenHit) {
    ASSERT_FALSE(EnemyContent::Current().enemies.empty());
    for (const hf::game::EnemyLook& look : EnemyContent::Current().enemies) {
        Enemy* e = manager->SpawnEnemy(look.id, Point({0, 0, 10}));
        ASSERT_NE(e, nullptr) << look.id;
        std::vector<MeshRenderer*> drawn;
        e->gameObject->GetComponentsInChildren(drawn, true);
        const Rig* rig = e->gameObject->GetComponentInChildren<Rig>(true);
        ASSERT_NE(rig, nullptr) << look.id;
        const auto bones = static_cast<std::size_t>(
            std::count_if(rig->parts.begin(), rig->parts.end(), [](auto* p) { return p; }));
        // Headgear, vest or coat, belt and boots at least: more parts than the bare skeleton.
        EXPECT_GE(drawn.size(), bones + 5) << look.id;
        ASSERT_NE(e->matCrossFader, nullptr) << look.id;
        const auto& flashing = e->matCrossFader->renderers;
        for (MeshRenderer* r : drawn) {
            if (r->gameObject->name == "WindUp") continue;  // the boss's warning, not his body
            EXPECT_NE(std::find(flashing.begin(), flashing.end(), r), flashing.end())
                << look.id << ": " << r->gameObject->name << " would not flash when hit";
        }
    }
}

TEST(EnemyOutfits, EachKindHasItsOwnSilhouette) {
    const char* kinds[] = {"enemy_rifle",  "enemy_smg",       "enemy_shotgun", "enemy_heavy",
                           "enemy_sniper", "enemy_grenadier", "enemy_runner",  "enemy_bellboy",
                           "boss_brute",   "boss_commander"};
    std::set<std::pair<int, int>> seen;
    for (const char* id : kinds) {
        const BodyOutfit o = EnemyOutfit(id);
        EXPECT_TRUE(seen.insert({static_cast<int>(o.headgear), static_cast<int>(o.gun)}).second)
            << id << " wears and carries what another kind does";
    }
    std::set<int> squad;
    for (int i = 0; i < 5; ++i) squad.insert(static_cast<int>(SquadOutfit(i).headgear));
    EXPECT_EQ(squad.size(), 5u) << "two roster characters share their headgear";
}

}  // namespace
}  // namespace hf::game::test
