/*
 * Runs small physics scenes and checks them through recorded callbacks, world queries and
 * transforms. A typical test builds colliders and bodies, changes them, advances the engine, and
 * then reads the counts that Rec keeps for an object. The parameterised suites run one test body
 * over a short table, so that two ways of doing a thing are held to the same rules. Expected
 * numbers are worked out from a 0.02 s step, gravity of 9.81, and boxes and balls that reach 0.5
 * from their centres. Order matters throughout: a change shows in the results after the next step.
 */
#include <algorithm>
#include <array>
#include <tuple>

#include "platform/physics/PhysicsFixture.h"

namespace hf::test {
namespace {

// The mask is the bit of the layer, 1 << 10 = 1024, so the two constants must change together.
constexpr int kEnemyLayer = 10;
constexpr int kEnemyMask = 1024;

struct MoverCase {
    const char* name;
    bool kinematicBody;  // false: a bare collider moved as a tween would
};

class TriggerEntry : public PhysicsTest, public ::testing::WithParamInterface<MoverCase> {};

// The mover runs from x = -5 to 6.9, through the zone and out the other side. The boxes overlap
// while its x is between -1 and 1, about frames 40 to 60. A count of 1 therefore means that
// staying inside and leaving add nothing to the count made on entry.
TEST_P(TriggerEntry, ObjectMovedByItsTransformIsReportedOnce) {
    auto* zone = Solid("switch", {0, 0, 0});
    zone->isTrigger = true;
    auto* mover = Solid("enemy", {-5, 0, 0});
    if (GetParam().kinematicBody) mover->gameObject->AddComponent<Rigidbody>()->isKinematic = true;
    for (int frame = 0; frame < 120; ++frame) {
        // Each move is 0.1, a tenth of a box's width, so the mover cannot jump across the zone
        // between two frames.
        mover->transform->SetPosition({-5 + frame * 0.1f, 0, 0});
        engine.Step(1 / 60.f);
    }
    EXPECT_EQ(Rec(zone)->triggers, 1);
    EXPECT_EQ(Rec(zone)->lastOther, mover);
    EXPECT_EQ(Rec(mover)->triggers, 1);
    EXPECT_EQ(Rec(mover)->lastOther, zone);
    // Both sides are summed because a trigger pair must not show up as a collision on either of
    // them.
    EXPECT_EQ(Rec(zone)->collisions + Rec(mover)->collisions, 0);
}

INSTANTIATE_TEST_SUITE_P(Movers, TriggerEntry,
                         ::testing::Values(MoverCase{"KinematicBody", true},
                                           MoverCase{"BareCollider", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ColliderMadeTriggerAtRunTimeStopsBlocking) {
    auto* floor = Solid("floor", {0, -0.5f, 0});
    floor->size = {10, 1, 10};
    Rigidbody* ball = Ball({0, 2, 0});
    // The fall of 1.5 m takes about 0.55 s and these steps cover 2 s, so the ball is at rest when
    // it is measured. The single collision shows that lying on the floor is not reported again.
    Steps(100);
    EXPECT_NEAR(ball->transform->position().y, 0.5f, 0.05f);
    EXPECT_EQ(Rec(ball)->collisions, 1);
    // The flag changes while the ball rests on the floor, so an existing contact has to be given
    // up. A ball that stayed asleep or kept its old contact would remain near 0.5, whereas 1 s of
    // free fall takes it several metres down.
    floor->isTrigger = true;
    Steps(50);
    EXPECT_LT(ball->transform->position().y, -1.0f);
}

TEST_F(PhysicsTest, OverlapSphereFillsAtMostTheBufferAndKeepsToTheMask) {
    std::vector<Collider*> enemies;
    for (int i = 0; i < 15; ++i) {
        // Centres run from -1.4 to 1.4 in steps of 0.2, so with a radius of 0.1 the outermost
        // point is at 1.5 and all 15 lie inside the query radius of 2.
        auto* s = Solid<SphereCollider>("hitbox", {i * 0.2f - 1.4f, 0, 0}, kEnemyLayer);
        s->radius = 0.1f;
        enemies.push_back(s);
    }
    // These five are also within reach, the farthest centre being about 1.3 away. They differ from
    // the hitboxes by layer, so the mask is what keeps them out.
    for (int i = 0; i < 5; ++i) Solid("cover", {0, i * 0.3f, 0.5f}, 0);
    Solid("far", {10, 0, 0}, kEnemyLayer);
    Steps(1);

    std::array<Collider*, 10> ten{};
    // Fifteen colliders match but the buffer holds ten. The result is the number written, not the
    // number that matched.
    ASSERT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, ten, kEnemyMask), 10);
    for (Collider* c : ten) EXPECT_EQ(c->layer(), kEnemyLayer);
    // The same ten, in id order, every time.
    EXPECT_TRUE(std::is_sorted(ten.begin(), ten.end(),
                               [](Collider* a, Collider* b) { return a->id() < b->id(); }));
    // The first hitbox made is expected to have the lowest id, so finding it in front shows that a
    // short buffer drops the higher ids.
    EXPECT_EQ(ten[0], enemies[0]);

    std::array<Collider*, 32> many{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, many, kEnemyMask), 15);
    // Without a mask the answer is 15 hitboxes plus 5 covers; the box at x = 10 is out of reach.
    // In the next query nothing is on layer 3, so the mask leaves none.
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, many), 20);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 2, many, 1 << 3), 0);
}

TEST_F(PhysicsTest, RaycastSkipsLayersOutsideTheMask) {
    auto* nearCover = Solid("cover", {0, 0, 2}, 3);
    auto* enemy = Solid("enemy", {0, 0, 5}, kEnemyLayer);
    Steps(1);
    RaycastHit hit;
    // The cover is centred at z = 2, so its near face is at 1.5. With the enemy mask the ray
    // passes through it to the enemy's face at 5 - 0.5 = 4.5, and the normal there points back
    // towards the origin.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit));
    EXPECT_EQ(hit.collider, nearCover);
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100, hit, kEnemyMask));
    EXPECT_EQ(hit.collider, enemy);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
    // The enemy is on the ray, but a length of 4 ends half a metre before its face at 4.5, so this
    // checks the range and not the mask.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4, kEnemyMask));
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.25f, {0, 0, 1}, 100, hit, kEnemyMask));
    EXPECT_EQ(hit.collider, enemy);
    // The distance is how far the sphere's centre travels before its surface touches: 4.5 - 0.25 =
    // 4.25.
    EXPECT_NEAR(hit.distance, 4.25f, 1e-2f);
}

struct MatrixCase {
    const char* name;
    bool ignore;
};

class CollisionMatrix : public PhysicsTest, public ::testing::WithParamInterface<MatrixCase> {};

TEST_P(CollisionMatrix, IgnoredLayerPairNeitherCollidesNorReports) {
    // The pair is set as (5, 6) and read back as (6, 5), since the setting has to hold in both
    // directions. The colliding case sets false explicitly instead of relying on the starting
    // state.
    Physics::IgnoreLayerCollision(5, 6, GetParam().ignore);
    EXPECT_EQ(Physics::GetIgnoreLayerCollision(6, 5), GetParam().ignore);
    auto* floor = Solid("floor", {0, -0.5f, 0}, 6);
    floor->size = {10, 1, 10};
    Rigidbody* ball = Ball({0, 2, 0}, 5);
    Rigidbody* bullet = Bullet({0, 0.5f, -3}, 0.01f, 5);
    auto* wall = Solid("wall", {0, 0.5f, 0}, 6);
    // Wall and bullet are moved to x = 3 before the first step, which keeps the bullet's lane
    // clear of the ball falling at x = 0.
    wall->transform->SetPosition({3, 0.5f, 0});
    bullet->transform->SetPosition({3, 0.5f, -3});
    // At 200 m/s one step covers 4 m, from z = -3 to z = 1, right across a wall that spans -0.5 to
    // 0.5. A hit can be found only by sweeping the path, not by testing the end position.
    bullet->SetVelocity({0, 0, 200});
    Steps(100);
    const bool ignored = GetParam().ignore;
    EXPECT_EQ(Rec(floor)->collisions, ignored ? 0 : 1);
    EXPECT_EQ(Rec(wall)->collisions, ignored ? 0 : 1);
    if (ignored) {
        EXPECT_LT(ball->transform->position().y, -1.0f);
    } else {
        EXPECT_NEAR(ball->transform->position().y, 0.5f, 0.05f);
    }
}

INSTANTIATE_TEST_SUITE_P(Matrix, CollisionMatrix,
                         ::testing::Values(MatrixCase{"Ignored", true},
                                           MatrixCase{"Collides", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct AbsenceCase {
    const char* name;
    bool deactivateObject;  // else disable the collider
};

class TakesNoPart : public PhysicsTest, public ::testing::WithParamInterface<AbsenceCase> {};

// The same scene is checked twice, first with the box absent and then with it back, so the zeros
// of the first half cannot come from a badly placed box. The parameter chooses whether the object
// or just its collider is switched off.
TEST_P(TakesNoPart, AbsentColliderIsNotHitQueriedOrTriggeredUntilBack) {
    auto* box = Solid("enemy", {0, 0, 3}, kEnemyLayer);
    auto* zone = Solid("zone", {0, 0, 3});
    zone->size = {3, 3, 3};
    zone->isTrigger = true;
    zone->gameObject->AddComponent<Rigidbody>()->isKinematic = true;
    auto setPresent = [&](bool on) {
        if (GetParam().deactivateObject) {
            box->gameObject->SetActive(on);
        } else {
            box->SetEnabled(on);
        }
    };
    setPresent(false);
    Rigidbody* bullet = Bullet({0, 0, 0}, 0.01f);
    bullet->SetVelocity({0, 0, 200});
    // Three steps carry the bullet 12 m, past the place of the box and through the zone's span
    // from 1.5 to 4.5. The expected trigger count of 0 covers that passage as well.
    Steps(3);
    std::array<Collider*, 4> found{};
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1, found, kEnemyMask), 0);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, kEnemyMask));
    EXPECT_EQ(Rec(bullet)->collisions, 0);
    EXPECT_EQ(Rec(zone)->triggers, 0);

    setPresent(true);
    // The bullet has long since flown past, so it is put back at the start with its speed
    // unchanged. One step of 4 m is enough to reach the box's face at 2.5.
    bullet->transform->SetPosition({0, 0, 0});
    Steps(1);
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 3}, 1, found, kEnemyMask), 1);
    EXPECT_EQ(Rec(bullet)->collisions, 1);
    EXPECT_EQ(Rec(bullet)->lastOther, box);
    EXPECT_EQ(Rec(zone)->triggers, 1);
}

INSTANTIATE_TEST_SUITE_P(Absence, TakesNoPart,
                         ::testing::Values(AbsenceCase{"InactiveObject", true},
                                           AbsenceCase{"DisabledCollider", false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct ForceCase {
    const char* name;
    ForceMode mode;
    float expectedSpeed;  // after one step, mass 2, push of 10 along z
};

class ForceModes : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModes, PushChangesVelocityByItsMode) {
    Rigidbody* ball = Ball({0, 0, 0});
    // With gravity off and a start at rest, the push alone accounts for the speed measured below.
    ball->useGravity = false;
    ball->mass = 2;
    Steps(1);
    ball->AddForce({0, 0, 10}, GetParam().mode);
    Steps(1);
    EXPECT_NEAR(ball->velocity().z, GetParam().expectedSpeed, 1e-4f);
    // The new speed already applies to the move made in the same step, so the distance is speed *
    // 0.02. An impulse gives 10 / 2 = 5 m/s and therefore 0.1 m.
    EXPECT_NEAR(ball->transform->position().z, GetParam().expectedSpeed * 0.02f, 1e-4f);
    // A kinematic body ignores pushes.
    ball->isKinematic = true;
    // The position is taken after a step as a kinematic body, so motion left over from the first
    // push cannot be mistaken for an effect of the second.
    Steps(1);
    const Vec3 p = ball->transform->position();
    ball->AddForce({0, 0, 10}, GetParam().mode);
    Steps(1);
    EXPECT_EQ(ball->transform->position(), p);
}

// Force and Acceleration act over the step, the other two at once; Force and Impulse are divided
// by the mass. For a push of 10 on mass 2 the speeds are 0.1, 0.2, 5 and 10.
INSTANTIATE_TEST_SUITE_P(
    Modes, ForceModes,
    ::testing::Values(ForceCase{"Force", ForceMode::Force, 10.0f / 2 * 0.02f},
                      ForceCase{"Acceleration", ForceMode::Acceleration, 10.0f * 0.02f},
                      ForceCase{"Impulse", ForceMode::Impulse, 10.0f / 2},
                      ForceCase{"VelocityChange", ForceMode::VelocityChange, 10.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, SweptBodyFollowsGravityAndDrag) {
    Rigidbody* shell = Bullet({0, 10, 0}, 0.01f);
    shell->useGravity = true;
    Steps(1);
    EXPECT_NEAR(shell->velocity().y, -9.81f * 0.02f, 1e-4f);
    // A swept body must integrate as an ordinary one does, speed first and then position. After
    // one step the speed is -0.1962 and the drop is 0.1962 * 0.02, about 0.0039 m.
    EXPECT_NEAR(shell->transform->position().y, 10 - 9.81f * 0.02f * 0.02f, 1e-4f);
}

// Callbacks come in pair order, both sides of a pair together, whatever order the world made
// its contacts in; two identical runs agree.
TEST_F(PhysicsTest, CallbacksArriveInPairOrderAndRepeatExactly) {
    auto run = [this] {
        // The log is shared between runs, so it is emptied here or the second result would contain
        // the first.
        g_received.clear();
        auto* floor = Solid("floor", {0, -0.5f, 0});
        floor->size = {40, 1, 40};
        std::vector<Rigidbody*> balls;
        // The balls are made from right to left, so creation order runs against position. Their
        // heights differ slightly to spread the landings, and a spacing of 1.5 keeps balls 1 wide
        // from touching one another.
        for (int i = 7; i >= 0; --i) balls.push_back(Ball({i * 1.5f, 1.0f + i * 0.01f, 0}));
        auto* wall = Solid("wall", {0, 0, 6});
        wall->size = {10, 1, 1};
        std::vector<GameObject*> made{floor->gameObject, wall->gameObject};
        for (Rigidbody* b : balls) made.push_back(b->gameObject);
        for (int i = 0; i < 5; ++i) {
            Rigidbody* b = Bullet({i * 0.3f, 0.2f, 0}, 0.01f);
            b->SetVelocity({0, 0, 200});
            made.push_back(b->gameObject);
        }
        Steps(60);
        // The floor is the first object made in a run, so subtracting its id turns the ids into
        // offsets. Without that, two runs with different ids could not be compared.
        const std::uint32_t firstId = floor->id();
        // The scene is removed before the next run, whose bodies would otherwise meet these. The
        // log is read after the removal step, so a callback sent during removal would be counted
        // too.
        for (GameObject* g : made) GameObject::Destroy(g);
        Steps(1);
        std::vector<std::tuple<std::uint32_t, std::uint32_t, bool>> seq;
        for (const Received& r : g_received)
            seq.emplace_back(r.self - firstId, r.other - firstId, r.trigger);
        return seq;
    };
    const auto first = run();
    // Eight balls meet the floor and five bullets meet the wall, with one entry for each side: 2 *
    // 13 = 26.
    ASSERT_EQ(first.size(), 2u * (8 + 5));
    for (std::size_t i = 0; i + 1 < first.size(); i += 2) {
        // Both sides of one pair, lower id first.
        EXPECT_EQ(std::get<0>(first[i]), std::get<1>(first[i + 1]));
        EXPECT_LT(std::get<0>(first[i]), std::get<1>(first[i]));
    }
    const auto second = run();
    EXPECT_EQ(first, second);
}

}  // namespace
}  // namespace hf::test

namespace hf::test {
namespace {

// A loose body that slipped out of the world would fall, and be simulated, for ever.
TEST_F(PhysicsTest, ABodyFallingOutOfTheWorldStopsBelowTheFallLimit) {
    PhysicsWorld& world = Engine::current().Service<PhysicsWorld>();
    // The ball passes -5 after about 1 s at nearly 10 m/s, or 0.2 m per step, so stopping it
    // promptly leaves it just below the limit. The bound of -7 leaves some room, while 4 s of free
    // fall would reach about -78.
    world.SetFallLimit(-5.0f);
    Rigidbody* ball = Ball({0, 0, 0});
    Steps(200);  // 4 s of free fall: far below the limit unless stopped
    const float y = ball->transform->position().y;
    EXPECT_LT(y, -5.0f);
    EXPECT_GT(y, -7.0f);
    Steps(50);
    // Exact equality is meant: a stopped body may not creep, and its speed must be zero as well.
    EXPECT_EQ(ball->transform->position().y, y);
    EXPECT_EQ(ball->velocity(), Vec3(0, 0, 0));
}

}  // namespace
}  // namespace hf::test

namespace hf::test {
namespace {

// Objects that Bullet does not move keep their contacts while they stand still; the first step
// after one of them changes must look again.
struct StillPairCase {
    const char* name;
    void (*change)(BoxCollider& zone, BoxCollider& mover);
    bool kinematicMover;
};

class StillPair : public PhysicsTest, public ::testing::WithParamInterface<StillPairCase> {};

TEST_P(StillPair, AChangeAfterStandingStillIsFound) {
    auto* zone = Solid("zone", {0, 0, 0});
    zone->isTrigger = true;
    // Close enough that the broadphase pairs them, far enough that they do not touch.
    auto* mover = Solid("mover", {1.04f, 0, 0});
    if (GetParam().kinematicMover) {
        mover->gameObject->AddComponent<Rigidbody>()->isKinematic = true;
    }
    // The pair has to stand still for a while first, so that a remembered result of no contact
    // exists when the change comes.
    Steps(30);
    ASSERT_EQ(Rec(zone)->triggers, 0);
    GetParam().change(*zone, *mover);
    // One step is all that is allowed, so a change noticed a step late fails.
    Steps(1);
    EXPECT_EQ(Rec(zone)->triggers, 1);
    EXPECT_EQ(Rec(mover)->triggers, 1);
}

// Moving to 0.9 puts the mover's face at 0.4, which is 0.1 inside the zone. Growing the zone to
// 1.3 puts its face at 0.65, beyond the mover's 0.54. The resized box leaves both transforms
// alone, so comparing transforms would not reveal that change.
INSTANTIATE_TEST_SUITE_P(Changes, StillPair,
                         ::testing::Values(StillPairCase{"KinematicBodyMoves",
                                                         [](BoxCollider&, BoxCollider& m) {
                                                             m.transform->SetPosition({0.9f, 0, 0});
                                                         },
                                                         true},
                                           StillPairCase{"BareColliderMoves",
                                                         [](BoxCollider&, BoxCollider& m) {
                                                             m.transform->SetPosition({0.9f, 0, 0});
                                                         },
                                                         false},
                                           StillPairCase{
                                               "TriggerGrows",
                                               [](BoxCollider& z, BoxCollider&) {
                                                   z.transform->SetLocalScale({1.3f, 1, 1});
                                               },
                                               false},
                                           StillPairCase{"TriggerBoxResized",
                                                         [](BoxCollider& z, BoxCollider&) {
                                                             z.size = {1.3f, 1, 1};
                                                         },
                                                         true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A kinematic body's velocity is how far it moved in the last step, whether it stood still
// before or somebody set a velocity on it.
TEST_F(PhysicsTest, KinematicVelocityFollowsTheBodysMotion) {
    auto* box = Solid("platform", {0, 0, 0});
    Rigidbody* rb = box->gameObject->AddComponent<Rigidbody>();
    rb->isKinematic = true;
    Steps(10);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
    // The value set here must not survive the step, because the speed of a kinematic body is
    // worked out from its movement.
    rb->SetVelocity({3, 0, 0});
    Steps(1);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));  // it did not move
    box->transform->SetPosition({0.1f, 0, 0});
    Steps(1);
    // A move of 0.1 in one step of 0.02 s is 5 m/s. The next step has no movement, so the speed
    // returns to zero at once instead of lingering.
    EXPECT_NEAR(rb->velocity().x, 0.1f / 0.02f, 1e-3f);
    Steps(1);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
    Steps(5);
    EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
}

// A platform that stood still and then moved under a falling ball catches it where it is now.
TEST_F(PhysicsTest, APlatformMovedAfterStandingStillCatchesABall) {
    auto* platform = Solid("platform", {-20, 0, 0});
    platform->size = {4, 1, 4};
    platform->gameObject->AddComponent<Rigidbody>()->isKinematic = true;
    Steps(20);
    // If the world still held the platform at x = -20, the ball would fall past. Caught here, it
    // rests at the platform's top of 0.5 plus its own radius, which is 1.0.
    platform->transform->SetPosition({0, 0, 0});
    Rigidbody* ball = Ball({0, 3, 0});
    Steps(100);
    EXPECT_NEAR(ball->transform->position().y, 1.0f, 0.05f);
    EXPECT_EQ(Rec(ball)->collisions, 1);
}

// A pooled object's body waits while the object is inactive, many times over, and falls again
// from where it was once it is back; other bodies are not disturbed meanwhile.
TEST_F(PhysicsTest, ABodyOfAnInactiveObjectWaitsAndCarriesOnWhenBack) {
    auto* floor = Solid("floor", {0, -0.5f, 0});
    floor->size = {20, 1, 20};
    Rigidbody* pooled = Ball({0, 5, 0});
    Rigidbody* other = Ball({3, 5, 0});
    Steps(10);
    const float paused = pooled->transform->position().y;
    for (int round = 0; round < 3; ++round) {
        // No step runs between switching on and the next switching off, so the height has to match
        // exactly in all three rounds.
        pooled->gameObject->SetActive(false);
        Steps(20);
        EXPECT_EQ(pooled->transform->position().y, paused);
        pooled->gameObject->SetActive(true);
    }
    // The other ball has had 10 + 60 steps, or 1.4 s, and needs about 0.96 s to fall 4.5 m, so it
    // must already be on the floor.
    EXPECT_NEAR(other->transform->position().y, 0.5f, 0.05f);
    Steps(100);
    EXPECT_NEAR(pooled->transform->position().y, 0.5f, 0.05f);
    // Taking the body out and putting it back several times must not produce extra reports of one
    // landing.
    EXPECT_EQ(Rec(pooled)->collisions, 1);
}

}  // namespace
}  // namespace hf::test

namespace hf::test {
namespace {

// A box pushed along the floor stops as on an ordinary floor, about v^2 / (2 * 0.6 * g) on: a
// body knocked down must not slide away as if on ice.
TEST_F(PhysicsTest, ABoxPushedAlongTheFloorStopsAsOnAnOrdinaryFloor) {
    auto* floor = Solid("floor", {0, -0.5f, 0});
    floor->size = {100, 1, 100};
    auto* box = Solid("box", {0, 0.5f, 0});
    auto* rb = box->gameObject->AddComponent<Rigidbody>();
    Steps(10);  // settle on the floor
    const float start = box->transform->position().x;
    rb->SetVelocity({4, 0, 0});
    Steps(150);  // 3 s: long enough to stop at any friction above 0.14
    const float slid = box->transform->position().x - start;
    const float expected = 4.0f * 4.0f / (2 * 0.6f * 9.81f);  // 1.36 m
    // The tolerance of 0.3 m accepts an effective friction of roughly 0.49 to 0.77. Without
    // friction the box would slide 12 m in the 3 s.
    EXPECT_NEAR(slid, expected, 0.3f);
    EXPECT_LT(glm::length(rb->velocity()), 0.05f);
}

}  // namespace
}  // namespace hf::test
