#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace hf::test {
namespace {

struct ShotCase {
    const char* name;
    float bulletRadius;  // below 0.02 a ray, above a sphere sweep
    bool wallMoves;      // a hit box riding an animated bone
};

class ThinWallShots : public PhysicsTest, public ::testing::WithParamInterface<ShotCase> {};

// 200 units/s covers 4 units per step, forty times the wall's thickness: a discrete test would
// miss it nearly always.
TEST_P(ThinWallShots, EveryShotHitsOnceAndNeverTunnels) {
    const ShotCase& tc = GetParam();
    auto* wall = Solid("wall", {0, 0, 10});
    wall->size = {2, 2, 0.1f};
    auto* wallBody = wall->gameObject->AddComponent<Rigidbody>();
    wallBody->isKinematic = true;
    Rigidbody* bullet = Bullet({0, 0, 0}, tc.bulletRadius);
    Recorder* bulletRec = Rec(bullet);
    Recorder* wallRec = Rec(wall);

    constexpr int kShots = 10000;
    int misses = 0, extra = 0;
    for (int shot = 0; shot < kShots; ++shot) {
        // Offsets over the wall's face and start distances over a whole step's travel.
        const float x = std::fmod(shot * 0.6180339f, 1.0f) * 1.7f - 0.85f;
        const float y = std::fmod(shot * 0.4142135f, 1.0f) * 1.7f - 0.85f;
        const float phase = std::fmod(shot * 0.7548776f, 1.0f) * 4.0f;
        if (tc.wallMoves) {
            wall->transform->SetPosition({0.05f * std::sin(shot * 0.37f), 0, 10});
        }
        bullet->transform->SetPosition({x, y, -phase});
        bullet->SetVelocity({0, 0, 200});
        const int before = bulletRec->collisions;
        int steps = 0;
        while (bulletRec->collisions == before && steps < 8) {
            Steps(1);
            ++steps;
        }
        if (bulletRec->collisions == before) ++misses;
        // The bullet flies on (a hit the game ignores) and must not report the same wall again.
        Steps(2);
        extra += bulletRec->collisions - before > 1 ? 1 : 0;
    }
    EXPECT_EQ(misses, 0);
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(bulletRec->collisions, kShots);
    EXPECT_EQ(wallRec->collisions, kShots);
    EXPECT_EQ(bulletRec->lastOther, wall);
    EXPECT_EQ(wallRec->lastOther, bullet->collider());
}

INSTANTIATE_TEST_SUITE_P(Shots, ThinWallShots,
                         ::testing::Values(ShotCase{"Ray", 0.01f, false},
                                           ShotCase{"Sphere", 0.05f, false},
                                           ShotCase{"RayMovingWall", 0.01f, true},
                                           ShotCase{"SphereMovingWall", 0.05f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SweptHitStopsAtTheWallAndReportsContact) {
    auto* wall = Solid("wall", {0, 0, 3});
    wall->size = {2, 2, 0.2f};
    Rigidbody* bullet = Bullet({0, 0, 0}, 0.01f);
    bullet->SetVelocity({0, 0, 200});
    Steps(1);
    Recorder* rec = Rec(bullet);
    ASSERT_EQ(rec->collisions, 1);
    EXPECT_NEAR(rec->last.contacts[0].point.z, 2.9f, 1e-3f);
    EXPECT_NEAR(rec->last.contacts[0].normal.z, -1.0f, 1e-3f);  // from the wall to the bullet
    EXPECT_NEAR(bullet->transform->position().z, 2.9f, 1e-3f);
    EXPECT_EQ(rec->last.gameObject, wall->gameObject);
    EXPECT_FLOAT_EQ(rec->last.relativeVelocity.z, -200.0f);
    EXPECT_FLOAT_EQ(bullet->velocity().z, 200.0f);
}

// A pooled bullet that hits, is put away in its callback and is fired again at once must report
// its new hit: the old contact is forgotten when the bullet leaves the world.
TEST_F(PhysicsTest, ReusedBulletReportsEachHit) {
    auto* wall = Solid("wall", {0, 0, 3});
    wall->size = {2, 2, 0.2f};
    Rigidbody* bullet = Bullet({0, 0, 0}, 0.01f);
    Recorder* rec = Rec(bullet);
    rec->deactivateOnHit = true;
    for (int shot = 0; shot < 3; ++shot) {
        bullet->gameObject->SetActive(true);
        bullet->transform->SetPosition({0, 0, 0});
        bullet->SetVelocity({0, 0, 200});
        Steps(1);
    }
    EXPECT_EQ(rec->collisions, 3);
    EXPECT_EQ(Rec(wall)->collisions, 3);
}

TEST_F(PhysicsTest, BulletsPassThroughBulletsButHitOneThatCanBeShotDown) {
    Rigidbody* shooter = Bullet({0, 0, 0}, 0.01f);
    Rigidbody* plain = Bullet({0, 0, 2}, 0.2f);
    Steps(1);
    shooter->SetVelocity({0, 0, 200});
    Steps(1);
    EXPECT_EQ(Rec(shooter)->collisions, 0);
    EXPECT_EQ(Rec(plain)->collisions, 0);

    plain->sweepTarget = true;
    plain->transform->SetPosition({0, 0, 6});
    Steps(1);
    EXPECT_EQ(Rec(shooter)->collisions, 1);
    EXPECT_EQ(Rec(shooter)->lastOther, plain->collider());
    EXPECT_EQ(Rec(plain)->collisions, 1);
}

TEST_F(PhysicsTest, SweepIgnoresTriggersAndItsOwnHitBoxes) {
    auto* trigger = Solid("zone", {0, 0, 2});
    trigger->isTrigger = true;
    // A hit box riding under the bullet's own object.
    Rigidbody* bullet = Bullet({0, 0, 0}, 0.01f);
    GameObject* child = GameObject::Create("own");
    child->transform.SetParent(bullet->transform, false);
    child->transform.SetLocalPosition({0, 0, 1});
    child->AddComponent<BoxCollider>();
    auto* wall = Solid("wall", {0, 0, 3.5f});
    bullet->SetVelocity({0, 0, 200});
    Steps(1);
    EXPECT_EQ(Rec(bullet)->collisions, 1);
    EXPECT_EQ(Rec(bullet)->lastOther, wall);
    // The own hit box may cross the zone; the bullet itself never reports it.
    EXPECT_EQ(Rec(bullet)->triggers, 0);
    const std::uint32_t self = bullet->collider()->id();
    for (const Received& r : g_received) {
        EXPECT_FALSE(r.self == self && r.other == trigger->id());
        EXPECT_FALSE(r.self == trigger->id() && r.other == self);
    }
}

}  // namespace
}  // namespace hf::test
