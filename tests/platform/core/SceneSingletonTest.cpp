// The managers' one instance: the first wins and survives loads as it asks, a second copy goes
// with its object, and the instance is cleared only by the one that held it.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
namespace {

// Stands in for a manager. AddComponent runs Awake, and Awake claims the instance with the current
// value of persist, so a test must set that static before it adds the component.
class Keeper : public SceneSingleton<Keeper> {
  public:
    static inline Persist persist = Persist::Object;
    static inline int woke = 0;
    void Awake() override {
        if (!ClaimInstance(persist)) return;
        ++woke;
    }
    void OnDestroy() override { ReleaseInstance(); }
};

class SceneSingletonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The instance is static and outlives a test, so a pointer left by an earlier one would
        // make the next Keeper count as a copy.
        Keeper::instance = nullptr;
        SceneManager::Register(70, "Seventy", [](Scene&) {});
        SceneManager::Register(71, "SeventyOne", [](Scene&) {});
        SceneManager::LoadScene(70);
    }
    void TearDown() override { Keeper::instance = nullptr; }
    Engine engine;
};

TEST_F(SceneSingletonTest, TheFirstWinsASecondCopyGoesWithItsObjectAndOnlyTheHolderClears) {
    Keeper::woke = 0;
    GameObject* first = GameObject::Create("first");
    Keeper* kept = first->AddComponent<Keeper>();
    GameObject::Create("second")->AddComponent<Keeper>();
    EXPECT_EQ(Keeper::instance, kept);
    EXPECT_EQ(Keeper::woke, 1) << "the copy stops in its Awake";
    engine.Step(1 / 60.f);
    EXPECT_EQ(GameObject::Find("second"), nullptr);
    EXPECT_EQ(Keeper::instance, kept) << "the copy's end must not clear the instance";

    GameObject::Destroy(first);
    engine.Step(1 / 60.f);
    EXPECT_EQ(Keeper::instance, nullptr);
}

TEST_F(SceneSingletonTest, WhatSurvivesALoadIsWhatTheInstanceAsked) {
    struct Case {
        Persist persist;
        bool parented;
        bool survives;
    };
    // TopLevel is tried twice because its answer depends on the parent: a Keeper on root itself
    // survives, one on a child of root goes with the scene.
    for (const Case& c :
         {Case{Persist::Object, false, true}, Case{Persist::Root, true, true},
          Case{Persist::TopLevel, false, true}, Case{Persist::TopLevel, true, false},
          Case{Persist::AsBuilt, false, false}}) {
        SceneManager::LoadScene(70);
        engine.Step(1 / 60.f);
        // A Keeper that outlived the previous case still holds the instance; without this line the
        // new one would lose the claim.
        Keeper::instance = nullptr;
        Keeper::persist = c.persist;
        GameObject* root = GameObject::Create("root");
        GameObject* holder = c.parented ? GameObject::Create("holder", &root->transform) : root;
        holder->AddComponent<Keeper>();
        SceneManager::LoadScene(71);
        engine.Step(1 / 60.f);
        // OnDestroy releases the instance, so null here means that the holder went with the old
        // scene.
        EXPECT_EQ(Keeper::instance != nullptr, c.survives)
            << "persist " << static_cast<int>(c.persist) << " parented " << c.parented;
    }
}

}  // namespace
}  // namespace hf
