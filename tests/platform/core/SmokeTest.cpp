/*
 * Runs three frames with one object and checks it is still counted.
 */
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

TEST(Smoke, EngineRuns) {
    hf::Engine e;
    hf::GameObject::Create("a");
    e.RunFrames(3);
    EXPECT_EQ(e.objectCount(), 1u);
}
