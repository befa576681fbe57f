// Dynamic bodies that may sleep (sleepSpeed > 0): when they fall asleep, what wakes them, and that
// a sleeping body still blocks, reports and is hit like an awake one.
#include <functional>

#include "platform/physics/PhysicsFixture.h"

namespace hf::test {
namespace {

class SleepTest : public PhysicsTest {
  protected:
    void SetUp() override {
        PhysicsTest::SetUp();
        floor = Solid("floor", {0, -0.5f, 0});
        floor->size = {20, 1, 20};
    }

    // A 0.4 m crate that may sleep, dropped from `height` above the floor.
    Rigidbody* Crate(const Vec3& pos, float sleepSpeed = 0.5f) {
        auto* box = Solid("crate", pos);
        box->size = {0.4f, 0.4f, 0.4f};
        auto* rb = box->gameObject->AddComponent<Rigidbody>();
        rb->sleepSpeed = sleepSpeed;
        rb->drag = 1;
        return rb;
    }

    // Steps until the body sleeps; the number of steps taken, or -1 if it never did.
    int StepsUntilAsleep(Rigidbody* rb, int limit) {
        for (int i = 1; i <= limit; ++i) {
            Steps(1);
            if (rb->IsSleeping()) return i;
        }
        return -1;
    }

    BoxCollider* floor = nullptr;
};

struct FallAsleepCase {
    const char* name;
    Vec3 start;
    Vec3 velocity;
    float sleepSpeed;
    bool asleepAfterOneSecond;
};

class FallAsleep : public SleepTest, public ::testing::WithParamInterface<FallAsleepCase> {};

// Within one second: Bullet's own rule (two seconds still) does not come into it.
TEST_P(FallAsleep, OnlyABodyThatHasComeToRestSleeps) {
    const FallAsleepCase& c = GetParam();
    Rigidbody* rb = Crate(c.start, c.sleepSpeed);
    Steps(1);
    rb->SetVelocity(c.velocity);
    Steps(49);
    EXPECT_EQ(rb->IsSleeping(), c.asleepAfterOneSecond);
    if (c.asleepAfterOneSecond) {
        EXPECT_EQ(rb->velocity(), Vec3(0, 0, 0));
        EXPECT_NEAR(rb->transform->position().y, 0.2f, 0.05f);  // lying on the floor
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FallAsleep,
    ::testing::Values(FallAsleepCase{"DroppedOntoTheFloor", {0, 1, 0}, {0, 0, 0}, 0.5f, true},
                      FallAsleepCase{"SetDownOnTheFloor", {0, 0.2f, 0}, {0, 0, 0}, 0.5f, true},
                      FallAsleepCase{"WithoutASleepSpeed", {0, 0.2f, 0}, {0, 0, 0}, 0, false},
                      // Still sliding fast after a second of friction and drag.
                      FallAsleepCase{"SlidingFast", {0, 0.2f, 0}, {12, 0, 0}, 0.5f, false},
                      // Falls for the whole second.
                      FallAsleepCase{"FallingFromHigh", {0, 8, 0}, {0, 0, 0}, 0.5f, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A body thrown up is slow only for a moment at the top of its arc: it must not hang there.
TEST_F(SleepTest, TheTopOfAThrowIsNoRest) {
    Rigidbody* rb = Crate({0, 3, 0}, 1.0f);
    Steps(1);
    rb->SetVelocity({0, 2, 0});
    float highest = 0;
    for (int i = 0; i < 30; ++i) {
        Steps(1);
        EXPECT_FALSE(rb->IsSleeping()) << "step " << i;
        highest = std::max(highest, rb->transform->position().y);
    }
    EXPECT_GT(highest, 3.1f);
    EXPECT_NE(StepsUntilAsleep(rb, 100), -1);
    EXPECT_NEAR(rb->transform->position().y, 0.2f, 0.05f);
}

struct WakeCase {
    const char* name;
    std::function<void(SleepTest&, Rigidbody&)> act;
    // Where the crate must be once it has moved: below its resting height, or off to the side.
    bool fallsThroughFloor;
};

class WakeUp : public SleepTest, public ::testing::WithParamInterface<WakeCase> {
  public:
    BoxCollider* Floor() { return floor; }
    using SleepTest::Solid;
};

TEST_P(WakeUp, ASleepingBodyMovesAgainWhenDisturbed) {
    Rigidbody* rb = Crate({0, 0.2f, 0});
    ASSERT_NE(StepsUntilAsleep(rb, 100), -1);
    const Vec3 rest = rb->transform->position();
    GetParam().act(*this, *rb);
    Steps(30);
    const Vec3 now = rb->transform->position();
    if (GetParam().fallsThroughFloor) {
        EXPECT_LT(now.y, rest.y - 0.5f);
    } else {
        EXPECT_GT(glm::length(now - rest), 0.1f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WakeUp,
    ::testing::Values(WakeCase{"GivenAVelocity",
                               [](SleepTest&, Rigidbody& rb) {
                                   rb.SetVelocity({4, 0, 0});
                               },
                               false},
                      WakeCase{"PushedByAnImpulse",
                               [](SleepTest&, Rigidbody& rb) {
                                   rb.AddForce({0, 0, 4 * rb.mass}, ForceMode::Impulse);
                               },
                               false},
                      WakeCase{"Teleported",
                               [](SleepTest&, Rigidbody& rb) {
                                   rb.transform->SetPosition({3, 2, 0});
                               },
                               false},
                      WakeCase{"FloorTakenAway",
                               [](SleepTest& t, Rigidbody&) {
                                   static_cast<WakeUp&>(t).Floor()->gameObject->SetActive(false);
                               },
                               true},
                      WakeCase{"HitByAFallingBody",
                               [](SleepTest& t, Rigidbody& rb) {
                                   auto* ball = static_cast<WakeUp&>(t).Solid<SphereCollider>(
                                       "ball", rb.transform->position() + Vec3(0.15f, 1.5f, 0));
                                   ball->radius = 0.3f;
                                   ball->gameObject->AddComponent<Rigidbody>()->mass = 20;
                               },
                               false},
                      WakeCase{"ShovedByAKinematicBody",
                               [](SleepTest& t, Rigidbody& rb) {
                                   auto* pusher = static_cast<WakeUp&>(t).Solid(
                                       "pusher", rb.transform->position() + Vec3(-0.45f, 0, 0));
                                   pusher->size = {0.4f, 0.4f, 0.4f};
                                   auto* body = pusher->gameObject->AddComponent<Rigidbody>();
                                   body->isKinematic = true;
                                   body->useGravity = false;
                                   body->SetVelocity({0, 0, 0});
                                   struct Shove : Component {
                                       void FixedUpdate() override {
                                           Vec3 p = transform->position();
                                           p.x += 0.05f;
                                           transform->SetPosition(p);
                                       }
                                   };
                                   pusher->gameObject->AddComponent<Shove>();
                               },
                               false}),
    [](const auto& info) { return std::string(info.param.name); });

// Asleep, a body is still in the world: rays and bullets find it, and lying on the floor does not
// report the floor again.
TEST_F(SleepTest, ASleepingBodyIsStillHitAndReportsNothingNew) {
    Rigidbody* rb = Crate({0, 1, 0});
    ASSERT_NE(StepsUntilAsleep(rb, 100), -1);
    Collider* crate = rb->collider();
    EXPECT_EQ(Rec(rb)->collisions, 1);
    Steps(50);
    EXPECT_EQ(Rec(rb)->collisions, 1);
    EXPECT_TRUE(rb->IsSleeping());

    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, crate);
    EXPECT_NEAR(hit.point.y, 0.4f, 0.05f);

    std::array<Collider*, 4> found{};
    ASSERT_EQ(Physics::OverlapSphere(rb->transform->position(), 0.05f, found), 1);
    EXPECT_EQ(found[0], crate);

    Rigidbody* bullet = Bullet({-3, 0.2f, 0}, 0.01f);
    bullet->SetVelocity({100, 0, 0});
    Steps(3);
    EXPECT_EQ(Rec(bullet)->collisions, 1);
    EXPECT_EQ(Rec(bullet)->lastOther, crate);
    EXPECT_EQ(Rec(rb)->collisions, 2);
}

}  // namespace
}  // namespace hf::test
