// The hold-to-shoot hint of the level HUD: shown a second after it is asked for, pulsing while it
// shows, hidden at once and back at its own size when play starts.
#include <gtest/gtest.h>

#include <algorithm>

#include "level/HoldHintPulse.h"
#include "level/LevelHudBuilder.h"
#include "level/LevelManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"

namespace hf::game {
namespace {

TEST(HoldHint, ShowsAfterASecondPulsesWhileShownAndStopsWhenHidden) {
    Screen::SetSize(540, 960);
    Engine engine;
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    BuildLevelHud(*level);
    engine.Step(1.0f / 60.0f);
    GameObject* hint = level->holdToShootFingerAnim;
    ASSERT_NE(hint, nullptr);
    auto* pulse = hint->GetComponent<HoldHintPulse>();
    ASSERT_NE(pulse, nullptr);

    level->SetHoldText(true);
    engine.RunFor(0.9);
    EXPECT_FALSE(hint->activeSelf());
    engine.RunFor(0.2);
    ASSERT_TRUE(hint->activeSelf());
    EXPECT_TRUE(pulse->IsPulsing());
    float low = 10, high = 0;
    for (int i = 0; i < 150; ++i) {  // two and a half seconds: two whole swells
        engine.Step(1.0f / 60.0f);
        const float s = hint->transform.localScale().x;
        low = std::min(low, s);
        high = std::max(high, s);
    }
    EXPECT_NEAR(high, pulse->pulseScale, 0.01f);
    EXPECT_NEAR(low, 1.0f, 0.01f);

    level->SetHoldText(false);
    EXPECT_FALSE(hint->activeSelf());
    EXPECT_FALSE(pulse->IsPulsing());
    EXPECT_EQ(hint->transform.localScale(), Vec3(1));
}

}  // namespace
}  // namespace hf::game
