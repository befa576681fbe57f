/*
 * Solid builds an object with a collider and a Recorder, Bullet and Ball add a Rigidbody to one,
 * and Steps runs the engine so that contacts reach the recorders. Tests then read the counts on
 * one object through Rec, or the global g_received for the order across objects. A derived fixture
 * that overrides SetUp must call this one, or entries from an earlier test remain.
 */
#pragma once
// Small worlds for the physics tests: an engine, objects with colliders and bodies, and a
// component that records the callbacks it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace hf::test {

struct Received {
    std::uint32_t self = 0;
    std::uint32_t other = 0;
    bool trigger = false;
    Vec3 normal{0, 0, 0};
};

// Every callback, in delivery order, across all recorders.
inline std::vector<Received> g_received;

class Recorder : public Component {
  public:
    int collisions = 0;
    int triggers = 0;
    Collider* lastOther = nullptr;
    Collision last;
    bool deactivateOnHit = false;

    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        last = c;
        lastOther = c.collider;
        // Recorded before the object may be deactivated below. A collision without contacts gets a
        // zero normal instead of reading contacts[0].
        g_received.push_back({Self(), c.collider->id(), false,
                              c.contactCount ? c.contacts[0].normal : Vec3{0, 0, 0}});
        if (deactivateOnHit) gameObject->SetActive(false);
    }
    void OnTriggerEnter(Collider& other) override {
        ++triggers;
        lastOther = &other;
        g_received.push_back({Self(), other.id(), true, {0, 0, 0}});
    }

  private:
    // Gives 0 when the object has no collider.
    std::uint32_t Self() const {
        auto* c = gameObject->GetComponent<Collider>();
        return c ? c->id() : 0;
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    void SetUp() override { g_received.clear(); }

    void Steps(int n) {
        // Each step is 0.02 s, so 50 steps make one second and a body at 200 units/s travels 4
        // units per step.
        for (int i = 0; i < n; ++i) engine.Step(0.02f);
    }

    // Without a Rigidbody the object stays static; callers add one to make it move. Size and shape
    // are set on the returned collider afterwards.
    template <class C = BoxCollider>
    C* Solid(const std::string& name, const Vec3& pos, int layer = 0) {
        GameObject* g = GameObject::Create(name);
        g->layer = layer;
        g->transform.SetPosition(pos);
        auto* c = g->AddComponent<C>();
        g->AddComponent<Recorder>();
        return c;
    }

    // A straight fast projectile moved by sweeps.
    Rigidbody* Bullet(const Vec3& pos, float radius, int layer = 0) {
        auto* s = Solid<SphereCollider>("bullet", pos, layer);
        s->radius = radius;
        auto* rb = s->gameObject->AddComponent<Rigidbody>();
        // Without gravity the bullet keeps its line, and it stays put until a test gives it a
        // velocity.
        rb->useGravity = false;
        rb->collisionDetectionMode = CollisionDetectionMode::Swept;
        return rb;
    }

    Rigidbody* Ball(const Vec3& pos, int layer = 0) {
        auto* s = Solid<SphereCollider>("ball", pos, layer);
        s->radius = 0.5f;
        return s->gameObject->AddComponent<Rigidbody>();
    }

    // Works from any component of an object made by Solid, Bullet or Ball, as these attach the
    // Recorder.
    static Recorder* Rec(Component* c) { return c->gameObject->GetComponent<Recorder>(); }

    // Built with the fixture, before SetUp runs, so a derived SetUp can already create objects.
    Engine engine;
};

}  // namespace hf::test
