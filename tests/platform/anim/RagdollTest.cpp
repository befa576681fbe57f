/*
 * Takes a ragdoll built on the humanoid rig from its kinematic state through a push and a fall,
 * and in two tests back to the animated pose. Each test creates the engine first, then the rig,
 * then the ragdoll, whose Build needs the finished rig. TurnOn hands the bones to physics, Settle
 * freezes them where they lie, and TurnOff puts back the pose held before the push. Results are
 * read from the rig's bones and the ragdoll's bodies, some straight after a call and some after
 * simulated time.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/anim/Rig.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace hf {
namespace {

TEST(Ragdoll, OnThenOffRestoresEveryBoneToItsRecordedPose) {
    Engine engine;
    GameObject* root = GameObject::Create("Enemy");
    Rig* rig = BuildRig(root, RigDefinition::LoadAsset("humanoid_rig.json"));
    ASSERT_NE(rig, nullptr);
    auto* anim = root->AddComponent<Animator>();
    anim->SetController(AnimatorController::LoadAsset("humanoid_controller.json"));
    auto* ragdoll = root->AddComponent<Ragdoll>();
    ragdoll->animator = anim;
    ragdoll->Build(*rig);
    ASSERT_FALSE(ragdoll->bodies.empty());
    anim->SetTrigger("AIM");
    // Lets the animator run first, so the pose to be restored is whatever it has reached by now
    // rather than the rig as it was built.
    engine.RunFor(0.5);

    struct Pose {
        Vec3 p;
        Quat q;
    };
    std::vector<Pose> before;
    // Taken with no engine step before TurnOn, so these are the values in place when it runs.
    // Entry i belongs to bone i, which the comparison at the end relies on.
    for (Transform* b : rig->bones) before.push_back({b->localPosition(), b->localRotation()});

    ragdoll->TurnOn({0, 0, -250}, ragdoll->bodies.front());
    EXPECT_FALSE(anim->enabled());
    EXPECT_FALSE(ragdoll->bodies.front()->isKinematic);
    engine.RunFor(1.0);
    // The body fell: at least the hips left their animated place.
    EXPECT_GT(glm::length(rig->bones[0]->localPosition() - before[0].p), 0.05f);

    ragdoll->TurnOff();
    EXPECT_TRUE(anim->enabled());
    // No step runs after TurnOff, so the call itself must restore the bones. The comparison is
    // exact, which holds only if the recorded values are put back unchanged.
    for (std::size_t i = 0; i < rig->bones.size(); ++i) {
        EXPECT_EQ(rig->bones[i]->localPosition(), before[i].p) << rig->bones[i]->gameObject->name;
        EXPECT_EQ(rig->bones[i]->localRotation(), before[i].q) << rig->bones[i]->gameObject->name;
    }
    ASSERT_FALSE(ragdoll->bodies.empty());
    for (Rigidbody* rb : ragdoll->bodies) EXPECT_TRUE(rb->isKinematic);
}

TEST(Ragdoll, ASettledBodyLiesStillAndTurningOffStillRestoresThePose) {
    Engine engine;
    GameObject* root = GameObject::Create("Enemy");
    Rig* rig = BuildRig(root, RigDefinition::LoadAsset("humanoid_rig.json"));
    ASSERT_NE(rig, nullptr);
    auto* anim = root->AddComponent<Animator>();
    anim->SetController(AnimatorController::LoadAsset("humanoid_controller.json"));
    auto* ragdoll = root->AddComponent<Ragdoll>();
    ragdoll->animator = anim;
    ragdoll->Build(*rig);
    engine.RunFor(0.2);
    // Local, because it is compared after TurnOff with a restored local pose; the resting place
    // below is taken in world space.
    const Vec3 animated = rig->bones[0]->localPosition();

    ragdoll->TurnOn({0, 0, -250}, ragdoll->bodies.front());
    engine.RunFor(0.3);  // falling, no floor: it would fall for ever
    ragdoll->Settle();
    // Settling stops the motion but does not end the ragdoll state, so TurnOff still has a pose to
    // restore.
    EXPECT_TRUE(ragdoll->isRagdoll());
    const Vec3 lying = rig->bones[0]->position();
    engine.RunFor(1.0);
    // Exact equality after a full second: with gravity still acting on the body, even a small
    // drift would show.
    EXPECT_EQ(rig->bones[0]->position(), lying);
    for (Rigidbody* rb : ragdoll->bodies) EXPECT_TRUE(rb->isKinematic);

    ragdoll->TurnOff();
    EXPECT_EQ(rig->bones[0]->localPosition(), animated);
    EXPECT_TRUE(anim->enabled());
}

// The parts have no joints: a push on one part alone flung it off by itself, fast enough to pass
// through a thin floor. The whole body takes the push: the same start velocity for every part,
// and the fallen body lies on the floor.
TEST(Ragdoll, TheDeathPushMovesTheWholeBodyAndItLandsOnTheFloor) {
    Engine engine;
    GameObject* floor = GameObject::Create("floor");
    floor->transform.SetPosition({0, -0.2f, 0});
    // Centred at -0.2 and 0.2 thick, the floor spans y from -0.3 to -0.1. It reaches 20 to each
    // side, well past the 12 allowed below.
    floor->AddComponent<BoxCollider>()->size = {40, 0.2f, 40};
    GameObject* root = GameObject::Create("Enemy");
    Rig* rig = BuildRig(root, RigDefinition::LoadAsset("humanoid_rig.json"));
    ASSERT_NE(rig, nullptr);
    auto* ragdoll = root->AddComponent<Ragdoll>();
    ragdoll->Build(*rig);
    engine.RunFor(0.1);

    const Vec3 push{0, 0, -250};
    float total = 0;
    ASSERT_FALSE(ragdoll->bodies.empty());
    for (Rigidbody* rb : ragdoll->bodies) total += rb->mass;
    ragdoll->TurnOn(push, ragdoll->bodies.front());
    // The push acts as an impulse, so dividing it by the total mass gives the shared velocity: a
    // total of 50 would give -5 along z. It is read before any step, while gravity has added
    // nothing.
    for (Rigidbody* rb : ragdoll->bodies) {
        EXPECT_NEAR(glm::length(rb->velocity() - push / total), 0, 1e-3f) << rb->gameObject->name;
    }
    engine.RunFor(2.5);
    for (Rigidbody* rb : ragdoll->bodies) {
        // The limit lies 0.05 below the floor's underside at -0.3, so a part under it has gone
        // right through.
        EXPECT_GT(rb->transform->position().y, -0.35f) << rb->gameObject->name << " fell through";
        EXPECT_LT(glm::length(rb->transform->position() - root->transform.position()), 12.0f)
            << rb->gameObject->name << " flew off";
    }
}

}  // namespace
}  // namespace hf
