// Capsules against boxes (ragdoll limbs on floors and cover): where each comes to rest.
#include <cmath>

#include "platform/physics/PhysicsFixture.h"

namespace hf::test {
namespace {

struct RestCase {
    const char* name;
    int direction;     // the capsule's axis: 0 x, 1 y, 2 z
    Vec3 tiltDegrees;  // the capsule's starting rotation
    Vec3 supportSize;  // the static box it falls on; its top is at y = 0
    float restHeight;  // where the capsule's centre ends up
};

class CapsuleOnBox : public PhysicsTest, public ::testing::WithParamInterface<RestCase> {};

constexpr float kRadius = 0.1f;
constexpr float kHeight = 0.6f;

TEST_P(CapsuleOnBox, ComesToRestOnTheBox) {
    const RestCase& c = GetParam();
    auto* support = Solid("support", {0, -c.supportSize.y * 0.5f, 0});
    support->size = c.supportSize;
    auto* limb = Solid<CapsuleCollider>("limb", {0, 0.5f, 0});
    limb->radius = kRadius;
    limb->height = kHeight;
    limb->direction = c.direction;
    limb->transform->SetRotation(math::Euler(c.tiltDegrees.x, c.tiltDegrees.y, c.tiltDegrees.z));
    auto* rb = limb->gameObject->AddComponent<Rigidbody>();
    rb->drag = 1;
    rb->angularDrag = 4;
    Steps(150);
    EXPECT_NEAR(limb->transform->position().y, c.restHeight, 0.03f);
    EXPECT_NEAR(limb->transform->position().x, 0, 0.1f);
    // Contacts may come and go while a body settles, as with the general convex test.
    EXPECT_GE(Rec(limb)->collisions, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CapsuleOnBox,
    ::testing::Values(RestCase{"LyingOnAFloor", 0, {0, 0, 0}, {10, 1, 10}, kRadius},
                      RestCase{"LyingTurnedOnAFloor", 2, {0, 40, 0}, {10, 1, 10}, kRadius},
                      RestCase{"TiltedFallsFlat", 0, {0, 0, 25}, {10, 1, 10}, kRadius},
                      RestCase{"StandingOnAFloor", 1, {0, 0, 0}, {10, 1, 10}, kHeight * 0.5f},
                      // Neither end touches: it lies across the wall's top at its middle.
                      RestCase{"AcrossAThinWall", 0, {0, 0, 0}, {0.1f, 1, 2}, kRadius}),
    [](const auto& info) { return std::string(info.param.name); });

// The other way round: a box falls onto a capsule lying still.
TEST_F(PhysicsTest, ABoxRestsOnACapsule) {
    auto* bar = Solid<CapsuleCollider>("bar", {0, 0, 0});
    bar->radius = 0.2f;
    bar->height = 3;
    bar->direction = 0;
    auto* crate = Solid("crate", {0, 1, 0});
    crate->size = {0.5f, 0.5f, 0.5f};
    crate->gameObject->AddComponent<Rigidbody>()->angularDrag = 4;
    Steps(100);
    EXPECT_NEAR(crate->transform->position().y, 0.2f + 0.25f, 0.03f);
    EXPECT_GE(Rec(crate)->collisions, 1);
    EXPECT_EQ(Rec(bar)->collisions, Rec(crate)->collisions);
}

}  // namespace
}  // namespace hf::test
