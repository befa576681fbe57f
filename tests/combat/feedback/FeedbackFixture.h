#pragma once
// A headless engine with a camera at the origin looking down +z, the audio manager (its null
// backend records the hit-marker ticks) and the feedback managers of the game's first scene.
#include <gtest/gtest.h>

#include "combat/feedback/FeedbackCanvases.h"
#include "combat/feedback/HealthBarManager.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiSystem.h"
#include "services/audio/AudioManager.h"

namespace hf::game::testing {

class FeedbackFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        Random::InitState(7);
        GameObject* camObject = GameObject::Create("Main Camera");
        camObject->tag = "MainCamera";
        camera = camObject->AddComponent<Camera>();
        audio = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
        BuildFeedbackCanvases();
        floating = IngameFloatUICanvas::instance;
        bars = HealthBarManager::instance;
        ASSERT_NE(floating, nullptr);
        ASSERT_NE(bars, nullptr);
    }
    // The feedback canvases register their templates process-wide.
    void TearDown() override { Templates::Clear(); }

    void Frames(int n) { engine.RunFrames(n); }
    void Seconds(double s) { engine.RunFor(s); }
    NullAudioBackend& backend() {
        // Unchecked cast: it holds only while the engine runs on the null audio backend.
        return static_cast<NullAudioBackend&>(AudioSystem::Get().backend());
    }
    const ui::UiDrawList& drawn() {
        // Refreshes first, so the list shows the UI as it is now and not as it was at the last
        // frame.
        ui::UiSystem::Get().Refresh();
        return ui::UiSystem::Get().drawList();
    }

    Engine engine;
    Camera* camera = nullptr;
    AudioManager* audio = nullptr;
    IngameFloatUICanvas* floating = nullptr;
    HealthBarManager* bars = nullptr;
};

}  // namespace hf::game::testing
