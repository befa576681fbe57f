/*
 * Exercises what squad members do when called: the rocket barrage, the bullet spray, the timed
 * assist and the events that their animation clips send. SetUp registers the ability templates and
 * then builds the ability manager. A test takes a member from its template or from the roster,
 * starts the ability, advances the engine and inspects the pooled rockets, the bullets or the
 * manager's state. Barrages and sprays are fired only after a weapon has been equipped.
 */
#include <glm/gtc/quaternion.hpp>

#include "combat/abilities/AbilityManager.h"
#include "combat/abilities/Rocket.h"
#include "combat/enemy/AnimEventReceiver.h"
#include "combat/relays/SniperEventAnimReceiver.h"
#include "content/squad/AbilityTemplates.h"
#include "platform/anim/AnimationEvent.h"
#include "platform/core/Time.h"
#include "platform/ui/Button.h"
#include "squad/SquadFixture.h"
#include "squad/SquadUI.h"

namespace hf::game::test {
namespace {

class SquadAbilityTest : public SquadFixture {
  protected:
    void SetUp() override {
        SquadFixture::SetUp();
        RegisterAbilityTemplates();
        abilities = BuildAbilityManager();
    }
    // The number picks the template by name, so Member(4) instantiates "squad_4", the barrage
    // member, and Member(2) the one with the spray.
    SquadMember* Member(int character) {
        GameObject* go = Instantiate("squad_" + std::to_string(character));
        go->SetActive(true);
        return go->GetComponent<SquadMember>();
    }
    // Collects the active rockets under the pool's parent and leaves out those waiting for reuse.
    // They come in child order, which the fan test takes as the order of firing.
    std::vector<Rocket*> RocketsInFlight() const {
        std::vector<Rocket*> out;
        for (Transform* t : abilities->rocketTransformPool->children()) {
            if (auto* r = t->gameObject->GetComponent<Rocket>(); r && t->gameObject->activeSelf())
                out.push_back(r);
        }
        return out;
    }
    AbilityManager* abilities = nullptr;
};

// glm wants radians and a unit axis, hence the conversion and the normalising; the axis must not
// have zero length.
Quat R(float degrees, const Vec3& axis) {
    return glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
}

TEST_F(SquadAbilityTest, ABarrageLeavesOneRocketAFrameInItsFan) {
    SquadMember* m = Member(4);
    ASSERT_EQ(m->abilityType, AbilityType::Barrage);
    BuildWeapons()->EquipWeapon(0, m);
    m->transform->SetEulerAngles({0, 30, 0});  // turned, so its own axes differ from the world's
    abilities->amountOfRocketToBeShot = 5;
    abilities->rocketSpreadSize = 10;

    // The 4 is the damage each rocket carries, not the member's number. The routine runs to its
    // first wait inside StartRoutine, so one rocket is out before any frame has passed.
    RoutineHandle h = StartRoutine(m, m->ShootRocket(4));
    for (int frame = 1; frame <= 5; ++frame) {
        EXPECT_EQ(RocketsInFlight().size(), static_cast<std::size_t>(frame)) << frame;
        engine.RunFrames(1);
    }
    EXPECT_FALSE(h.IsRunning());
    const std::vector<Rocket*> rockets = RocketsInFlight();
    ASSERT_EQ(rockets.size(), 5u);

    // k = -5 / 2 = -2: the fan starts 20 degrees round the member's forward axis, then each
    // rocket turns 10 degrees more round its up axis.
    const Quat self = m->transform->rotation();
    const Vec3 forward = self * Vec3{0, 0, 1};
    const Vec3 up = self * Vec3{0, 1, 0};
    // Products apply from the right: 30 degrees about x, then -45 about y, both in the member's
    // own frame, then the member's rotation, and last the roll about its forward axis as seen in
    // the world.
    Quat q = R(-20, forward) * self * R(-45, {0, 1, 0}) * R(30, {1, 0, 0});
    for (std::size_t n = 0; n < rockets.size(); ++n) {
        const Quat got = rockets[n]->transform->rotation();
        // A quaternion and its negative are the same rotation, hence the absolute value. The limit
        // allows a difference of about 1.6 degrees.
        EXPECT_GT(std::abs(glm::dot(got, q)), 0.9999f) << "rocket " << n;
        EXPECT_FLOAT_EQ(rockets[n]->damage, 4);
        EXPECT_EQ(rockets[n]->impactSfxId, 0);
        // Multiplying on the left turns about the member's up axis in world space; by the fifth
        // rocket this has added 40 degrees.
        q = R(10, up) * q;
    }
}

TEST_F(SquadAbilityTest, TheFanStartsAtMinusHalfTheCountTruncated) {
    const Quat self = R(15, {0, 1, 0});
    const Vec3 forward = self * Vec3{0, 0, 1};
    struct Case {
        int count;
        int k;
    };
    // Integer division drops the fraction towards zero. A count of 5 gives k = -2, not -3, so with
    // a spread of 6 the fan starts at -12 degrees; a count of 1 starts at 0.
    for (const Case& c : {Case{1, 0}, Case{4, -2}, Case{5, -2}, Case{7, -3}}) {
        const Quat expect = R(6.0f * static_cast<float>(c.k), forward) * self * R(-45, {0, 1, 0}) *
                            R(30, {1, 0, 0});
        EXPECT_GT(std::abs(glm::dot(SquadMember::RocketRotation(self, c.count, 6, 0), expect)),
                  0.9999f)
            << c.count;
    }
}

TEST_F(SquadAbilityTest, ABarrageOfNoRocketsEndsAtOnce) {
    SquadMember* m = Member(4);
    BuildWeapons()->EquipWeapon(0, m);
    abilities->amountOfRocketToBeShot = 0;
    RoutineHandle h = StartRoutine(m, m->ShootRocket(4));
    // With nothing to fire the routine never waits, so it is over before StartRoutine returns.
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(RocketsInFlight().empty());
}

TEST_F(SquadAbilityTest, ASecondAbilityEventInOneCastOnlyLogsReturned) {
    BuildBullets();
    SquadMember* m = Member(2);  // the spray
    BuildWeapons()->EquipWeapon(0, m);
    AddEnemy({0, 0, 12});
    m->SquadAbilityEvent();
    EXPECT_TRUE(m->oneCast);
    EXPECT_FALSE(Log::Contains("returned"));
    m->SquadAbilityEvent();
    EXPECT_EQ(Log::Count("returned"), 1u);
    m->ResetOneCast();
    m->SquadAbilityEvent();
    // The count staying at 1 shows that the event after ResetOneCast was accepted as a new cast.
    EXPECT_EQ(Log::Count("returned"), 1u);
}

TEST_F(SquadAbilityTest, ASprayFiresEightSquadBulletsAndStopsWhenNobodyIsLeft) {
    BulletManager* bm = BuildBullets();
    SquadMember* m = Member(2);
    BuildWeapons()->EquipWeapon(0, m);
    Enemy* e = AddEnemy({0, 0, 12});
    RoutineHandle h = StartRoutine(m, m->SprayTask());
    engine.RunFor(0.6);
    EXPECT_FALSE(h.IsRunning());
    std::vector<Bullet*> shot = ActiveBullets(*bm);
    ASSERT_EQ(shot.size(), 8u);
    for (Bullet* b : shot) {
        EXPECT_EQ(b->shotBy, "Squad");
        const Vec3 to =
            glm::normalize(e->hitbox->position() - m->equippedWeapon->gunPoint->position());
        // Lets a bullet stray about 8 degrees from the line between gun point and hitbox.
        EXPECT_GT(glm::dot(b->travelDir, to), 0.99f);
    }

    // The first volley is put away so the final check counts only bullets from the second spray.
    for (Bullet* b : shot) b->gameObject->SetActive(false);
    EnemyManager::instance->activeEnemies.clear();
    h = StartRoutine(m, m->SprayTask());
    EXPECT_FALSE(h.IsRunning());
    EXPECT_TRUE(ActiveBullets(*bm).empty());
}

TEST_F(SquadAbilityTest, AnAssistEndsAfterItsDurationUnlessHeld) {
    SquadManager* sm = BuildRoster();
    AddEnemy({0, 0, 12});
    for (bool held : {false, true}) {
        SquadMember* m = sm->squadPool[1].member;
        m->gameObject->SetActive(true);
        m->assistDuration = 0.5f;
        // Holding keeps the member on the field, not the assist running: after 0.5 seconds
        // assisting ends and the rope goes in both cases, but a held member stays active and stays
        // the current one.
        m->hold = held;
        m->Assist();
        EXPECT_EQ(sm->currentAssistingMember, m);
        EXPECT_TRUE(m->ropeGOOne->activeSelf());
        // The checks at 0.4 and 0.6 seconds lie on either side of the 0.5 second duration.
        engine.RunFor(0.4);
        EXPECT_TRUE(m->assisting) << held;
        engine.RunFor(0.2);
        EXPECT_FALSE(m->assisting) << held;
        EXPECT_EQ(m->gameObject->activeSelf(), held);
        EXPECT_FALSE(m->ropeGOOne->activeSelf());
        EXPECT_EQ(sm->currentAssistingMember, held ? m : nullptr);
        // Needed for the held member, which would otherwise still be the current one when the
        // other case or the teardown follows.
        m->Despawn();
    }
}

// The end of a called-in member's clip: the cast is over, the barrage flag clears, the member
// leaves and every button off cooldown can be pressed again.
TEST_F(SquadAbilityTest, TheEndOfTheCallInClipSendsTheMemberAwayAndFreesTheButtons) {
    SquadManager* sm = BuildRoster();
    AddEnemy({0, 0, 12});
    SquadMember* m = sm->squadPool[4].member;
    m->gameObject->SetActive(true);
    m->Assist();
    m->oneCast = true;
    abilities->rocketed = true;
    sm->DisableSquadButtons();
    // Button 2 is marked as cooling down, so it is the one that must stay off when the others are
    // freed.
    sm->squadPool[2].ui->isOnCD = true;

    AnimationEvent end;
    end.name = "FinishSquadAbility";
    // Hands the event to the receiver directly, so the test does not have to play the clip to its
    // end.
    m->gameObject->GetComponent<AnimEventReceiver>()->OnAnimationEvent(end);
    EXPECT_FALSE(m->oneCast);
    EXPECT_FALSE(abilities->rocketed);
    EXPECT_FALSE(m->gameObject->activeSelf());
    EXPECT_EQ(sm->currentAssistingMember, nullptr);
    EXPECT_FALSE(sm->assistRoutine.IsRunning());
    for (std::size_t i = 0; i < sm->squadPool.size(); ++i) {
        EXPECT_EQ(sm->squadPool[i].ui->squadButton->interactable(), i != 2) << i;
    }
}

// Only the sniper's body carries the relay with the laser and the delayed hit.
TEST_F(SquadAbilityTest, TheSniperAloneRelaysTheLaser) {
    for (int i = 0; i < kCharacters; ++i) {
        SquadMember* m = Member(i);
        const bool sniper = m->abilityType == AbilityType::LaserBeam;
        EXPECT_EQ(m->gameObject->GetComponent<SniperEventAnimReceiver>() != nullptr, sniper) << i;
        EXPECT_NE(m->gameObject->GetComponent<AnimEventReceiver>(), nullptr) << i;
    }
}

}  // namespace
}  // namespace hf::game::test
