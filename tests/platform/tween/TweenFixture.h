#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace hf::testing {

// An engine with one object; frames of a quarter second keep the arithmetic exact.
class TweenTest : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.25f;
    void Frames(int n, float dt = kStep) {
        for (int i = 0; i < n; ++i) engine.Step(dt);
    }
    // Declared before the engine: callbacks that run while the engine shuts down may write here.
    std::string log;
    Engine engine;
    GameObject* go = GameObject::Create("mover");
    Transform& tr = go->transform;
};

inline void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace hf::testing
