// What a player sees of each enemy kind: a dressed soldier whose every part takes the hit flash.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>

#include "EnemyFixture.h"
#include "combat/feedback/MaterialCrossFader.h"
#include "content/enemies/BodyOutfit.h"
#include "platform/anim/Ragdoll.h"
#include "platform/anim/Rig.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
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

TEST_F(EnemyLook, ARagdollFallsInTheOutfitItWore) {
    for (const hf::game::EnemyLook& look : EnemyContent::Current().enemies) {
        SCOPED_TRACE(look.id);
        Enemy* e = Start(Spawn(look.id, 0, {{0, 0, 10}}));
        ASSERT_NE(e->ragdoll, nullptr);
        const Rig* rig = e->gameObject->GetComponentInChildren<Rig>(true);
        ASSERT_NE(rig, nullptr);
        Transform* head = rig->Bone("Head");
        ASSERT_NE(head, nullptr);
        struct Worn {
            MeshRenderer* part;
            Transform* bone;
            Color color;
        };
        std::vector<MeshRenderer*> drawn;
        e->gameObject->GetComponentsInChildren(drawn, true);
        std::vector<Worn> worn;
        for (MeshRenderer* r : drawn) {
            if (r->gameObject->name != "outfit") continue;
            worn.push_back({r, r->gameObject->transform.parent(), r->material().color()});
        }
        ASSERT_GE(worn.size(), 5u);
        const float standing = head->position().y;

        e->Alert(true);
        e->Health(0);  // the killing hit flashes the body; it falls as it fades
        ASSERT_TRUE(e->ragdoll->isRagdoll());
        Run(1.5);
        EXPECT_LT(head->position().y, standing - 0.4f) << "the body did not fall";
        for (const Worn& w : worn) {
            EXPECT_TRUE(w.part->gameObject->activeInHierarchy());
            EXPECT_EQ(w.part->gameObject->transform.parent(), w.bone) << "left its bone";
            EXPECT_EQ(w.part->material().color(), w.color) << "changed colour as it fell";
            EXPECT_FLOAT_EQ(w.part->material().GetFloat("_Blend"), 0) << "still flashed";
        }
    }
}

// How far apart two colours look, roughly: the largest channel difference.
float Apart(const Color& a, const Color& b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

TEST(EnemyOutfits, EachKindWearsColoursOfItsOwnAndTheSquadStandsApart) {
    const char* kinds[] = {"enemy_rifle",  "enemy_smg",       "enemy_shotgun", "enemy_heavy",
                           "enemy_sniper", "enemy_grenadier", "enemy_runner",  "enemy_bellboy",
                           "boss_brute",   "boss_commander"};
    // Headgear and vest (or coat) are the biggest patches of colour on a body at a distance.
    for (std::size_t a = 0; a < std::size(kinds); ++a) {
        const BodyOutfit oa = EnemyOutfit(kinds[a]);
        for (std::size_t b = 0; b < a; ++b) {
            const BodyOutfit ob = EnemyOutfit(kinds[b]);
            EXPECT_GT(std::max(Apart(oa.headgearColor, ob.headgearColor),
                               Apart(oa.vestColor, ob.vestColor)),
                      0.08f)
                << kinds[a] << " is dressed in the colours of " << kinds[b];
        }
    }
    // The player's soldier and the squad he calls in are told from every enemy by headgear and
    // vest together, so that a glance says which side a body is on.
    for (int member = 0; member < 5; ++member) {
        const BodyOutfit friendly = SquadOutfit(member);
        for (const char* id : kinds) {
            const BodyOutfit enemy = EnemyOutfit(id);
            EXPECT_GT(Apart(friendly.headgearColor, enemy.headgearColor) +
                          Apart(friendly.vestColor, enemy.vestColor),
                      0.12f)
                << "squad member " << member << " looks like " << id;
        }
    }
}

TEST(EnemyOutfits, EachKindHasItsOwnSilhouette) {
    const char* kinds[] = {"enemy_rifle",  "enemy_smg",       "enemy_shotgun", "enemy_heavy",
                           "enemy_sniper", "enemy_grenadier", "enemy_runner",  "enemy_bellboy",
                           "boss_brute",   "boss_commander"};
    // Holds pairs of headgear and gun. Two kinds may share one of them, but a repeated pair makes
    // the insert fail.
    std::set<std::pair<int, int>> seen;
    for (const char* id : kinds) {
        const BodyOutfit o = EnemyOutfit(id);
        EXPECT_TRUE(seen.insert({static_cast<int>(o.headgear), static_cast<int>(o.gun)}).second)
            << id << " wears and carries what another kind does";
    }
    std::set<int> squad;
    // The squad is compared by headgear alone, so five characters need five different pieces; one
    // repeat leaves the set at four.
    for (int i = 0; i < 5; ++i) squad.insert(static_cast<int>(SquadOutfit(i).headgear));
    EXPECT_EQ(squad.size(), 5u) << "two roster characters share their headgear";
}

}  // namespace
}  // namespace hf::game::test
