/*
 * These tests step a headless engine through the cues a fight puts on a body and on the screen:
 * the hit flash, the fire sign over an enemy, the lit screen edges, the damage numbers and a
 * following crosshair. Nothing spawns enemies here. The sign tests build them by hand, attach the
 * sign and push them into the manager's active list, then empty that list before they end. Time
 * passes only through Frames and Seconds, so a check made straight after a call sees what the call
 * itself did.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/ShootAlertUI.h"
#include "combat/feedback/Crosshair.h"
#include "combat/feedback/DamageText.h"
#include "combat/feedback/FeedbackFixture.h"
#include "combat/feedback/MaterialCrossFader.h"
#include "level/LevelManager.h"
#include "platform/core/StateDump.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game::testing {
namespace {

class FlashAndAlertTest : public FeedbackFixture {};

TEST_F(FlashAndAlertTest, HitFlashFallsBackToZeroAndASecondHitRestartsIt) {
    GameObject* body = GameObject::Create("Body");
    GameObject::Create("Arm", &body->transform)->AddComponent<MeshRenderer>();
    body->AddComponent<MeshRenderer>();
    auto* fader = body->AddComponent<MaterialCrossFader>();
    // Collecting has to come after both renderers exist. The expected two are the body's own and
    // the one on its child, so children are searched as well.
    fader->CollectRenderers();
    ASSERT_EQ(fader->renderers.size(), 2u);
    // Falling from 1 at 3 a second would leave about 1 - 3 * 0.2 = 0.4 after 0.2 s, the middle of
    // the window checked below, and would reach zero after a third of a second.
    fader->fadeSpeed = 3;
    fader->initialFadeIntensity = 1;

    fader->CrossFadeMaterial();
    Seconds(0.2);
    const float mid = fader->renderers[1]->material().GetFloat("_Blend");
    EXPECT_GT(mid, 0.2f);
    EXPECT_LT(mid, 0.6f);
    const Color olive{0.4f, 0.45f, 0.2f, 1};
    // The colour is changed while the first flash is still running. The flash has to keep its
    // white in _FlashColor and leave _Color alone, or the second hit would lose the olive.
    fader->renderers[0]->material().SetColor("_Color", olive);
    fader->CrossFadeMaterial();
    // No frame runs between the hit and this check, so the blend must jump back up inside
    // CrossFadeMaterial itself.
    EXPECT_GT(fader->renderers[0]->material().GetFloat("_Blend"), mid) << "restarted from the top";
    EXPECT_EQ(fader->renderers[0]->material().GetColor("_FlashColor"), Color::White());

    Seconds(0.5);
    for (MeshRenderer* r : fader->renderers) EXPECT_FLOAT_EQ(r->material().GetFloat("_Blend"), 0);
    // A body hit twice within the fade goes back to its own colour, not to a white it was given.
    EXPECT_EQ(fader->renderers[0]->material().GetColor("_Color"), olive);
    EXPECT_FALSE(fader->fadeRoutine.IsRunning());
}

// Pooling is played here by switching the object off and on. No frame runs after that, so the
// leftover blend must be cleared by the switching and not by a later step of the fade. The
// assertion before it makes sure there was a blend left to clear.
TEST_F(FlashAndAlertTest, BodyPooledMidFlashComesBackUnflashed) {
    GameObject* body = GameObject::Create("Body");
    auto* renderer = body->AddComponent<MeshRenderer>();
    auto* fader = body->AddComponent<MaterialCrossFader>();
    fader->renderers = {renderer};
    fader->CrossFadeMaterial();
    Frames(2);
    ASSERT_GT(renderer->material().GetFloat("_Blend"), 0);
    body->SetActive(false);
    body->SetActive(true);
    EXPECT_FLOAT_EQ(renderer->material().GetFloat("_Blend"), 0);
}

TEST_F(FlashAndAlertTest, AlertSignShowsOnceHidesAndIsListedInTheDump) {
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    manager->enemyAlertBarOffSet = 2.5f;
    GameObject* body = GameObject::Create("enemy_rifle (3)");
    Enemy* enemy = body->AddComponent<Enemy>();
    GameObject* signObject = GameObject::Create("AlertSign", &body->transform);
    enemy->alertUI = signObject->AddComponent<ShootAlertUI>();
    manager->activeEnemies.push_back(enemy);
    // With the sign at height 2.5 and the camera at height 2, ten metres away, the sign must tilt
    // as well as turn. Turning alone would give a dot product of about 0.9988, outside the
    // tolerance of 0.0001. The camera moves before the sign is shown because the facing is checked
    // without running a frame.
    camera->transform->SetPosition({0, 2, -10});

    // Each call collects a new dump, so the same lambda can be asked before, during and after the
    // sign shows.
    auto signs = [] { return StateDump::Collect()["feedback"]["alertSigns"]; };
    EXPECT_TRUE(signs().empty());
    enemy->alertUI->ToggleAlertUI(true);
    EXPECT_TRUE(enemy->alertUI->isActive);
    EXPECT_EQ(signObject->transform.localPosition(), Vec3(0, 2.5f, 0));
    ASSERT_EQ(signs().size(), 1u);
    EXPECT_EQ(signs()[0], "enemy_rifle (3)");
    // Faces the camera: its forward points at the camera.
    const Vec3 toCam =
        glm::normalize(camera->transform->position() - signObject->transform.position());
    EXPECT_NEAR(glm::dot(signObject->transform.forward(), toCam), 1.0f, 1e-4f);

    enemy->alertUI->ToggleAlertUI(false);
    EXPECT_FALSE(enemy->alertUI->isActive);
    EXPECT_TRUE(signs().empty());
    manager->activeEnemies.clear();
}

// The sign is the one cue to let go and take cover, so a shooter far down the street gets a sign
// as easy to see as a near one's: never smaller than a share of the screen, pulsing, and with the
// screen's edges lit while it shows.
TEST_F(FlashAndAlertTest, AFarShootersSignIsEnlargedPulsesAndLightsTheScreensEdges) {
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    const auto makeEnemy = [&](const char* name, float distance) {
        GameObject* body = GameObject::Create(name);
        body->transform.SetPosition({0, 0, distance});
        Enemy* enemy = body->AddComponent<Enemy>();
        GameObject* signObject = GameObject::Create("AlertSign", &body->transform);
        ui::RectTransform::Of(signObject)->SetSizeDelta({100, 100});
        signObject->transform.SetLocalScale(Vec3(0.005f));  // half a metre across
        enemy->alertUI = signObject->AddComponent<ShootAlertUI>();
        manager->activeEnemies.push_back(enemy);
        return enemy;
    };
    Enemy* near = makeEnemy("near", 6);
    Enemy* far = makeEnemy("far", 120);
    // The share is turned into pixels with the fixture's screen height of 960.
    const float wanted = ShootAlertUI::kMinScreenShare * 960;

    near->alertUI->ToggleAlertUI(true);
    Frames(2);
    const float nearHeight = near->alertUI->ScreenHeight(camera);
    EXPECT_GT(nearHeight, wanted);
    EXPECT_FALSE(near->alertUI->smallOnScreen());
    EXPECT_FALSE(floating->alertEdgeCue->activeSelf()) << "a near sign is cue enough";

    far->alertUI->ToggleAlertUI(true);
    // The sign's height changes from frame to frame, so the test keeps its extremes over 30
    // frames: the lowest is held against the minimum share, and the gap between the two proves the
    // pulse.
    float lowest = 1e9f, highest = 0;
    for (int frame = 0; frame < 30; ++frame) {
        Frames(1);
        const float h = far->alertUI->ScreenHeight(camera);
        lowest = std::min(lowest, h);
        highest = std::max(highest, h);
    }
    EXPECT_GE(lowest, wanted * 0.99f) << "never smaller than its share of the screen";
    EXPECT_GT(highest, lowest * 1.08f) << "it pulses";
    EXPECT_TRUE(far->alertUI->smallOnScreen());
    EXPECT_TRUE(floating->alertEdgeCue->activeSelf());
    EXPECT_TRUE(StateDump::Collect()["feedback"]["alertEdgeCue"].get<bool>());
    // The edge cue is a frame along the edges, not a wash over the play area.
    for (ui::Image* strip : floating->alertEdgeStrips) {
        // A strip may run along either axis, so its thinner side is the one that is limited, to 40
        // pixels.
        const ui::Rect r = strip->rectTransform()->screenRect();
        EXPECT_LE(std::min(r.width, r.height), 40) << strip->gameObject->name;
    }

    // Once the stage is decided (the defeat screen, the revive offer) there is nothing to duck.
    auto* level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // The far sign stays shown throughout and only this flag changes, so the edge cue must follow
    // the flag both ways, within one frame.
    level->gameOver = true;
    Frames(1);
    EXPECT_FALSE(floating->alertEdgeCue->activeSelf());
    level->gameOver = false;
    Frames(1);
    EXPECT_TRUE(floating->alertEdgeCue->activeSelf());

    // The near sign is still showing here, so the cue going out shows that it hung on the far one.
    far->alertUI->ToggleAlertUI(false);
    Frames(2);
    EXPECT_FALSE(floating->alertEdgeCue->activeSelf());
    manager->activeEnemies.clear();
}

// Numbers from hits on an enemy whose sign shows rise beside the sign, never over it: the sign is
// the cue to take cover, on a tablet as on a phone, on an enemy near the screen's edge too.
TEST_F(FlashAndAlertTest, DamageNumbersRiseBesideAShownFireSign) {
    auto* manager = GameObject::Create("EnemyManager")->AddComponent<EnemyManager>();
    manager->enemyAlertBarOffSet = 2.3f;
    const struct {
        int width, height;
        float x;  // the enemy's place across the street, metres
    } cases[] = {{1536, 2048, 0}, {540, 960, 0}, {1536, 2048, -3.2f}, {1080, 2340, 2.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at x " +
                     std::to_string(c.x));
        // The size is set before the enemy and its sign are made, so everything in this case is
        // placed for the one screen.
        Screen::SetSize(c.width, c.height);
        GameObject* body = GameObject::Create("enemy");
        body->transform.SetPosition({c.x, 0, 14});
        Enemy* enemy = body->AddComponent<Enemy>();
        GameObject* signObject = GameObject::Create("AlertSign", &body->transform);
        ui::RectTransform::Of(signObject)->SetSizeDelta({100, 100});
        signObject->transform.SetLocalScale(Vec3(0.008f));
        enemy->alertUI = signObject->AddComponent<ShootAlertUI>();
        manager->activeEnemies.push_back(enemy);
        enemy->alertUI->ToggleAlertUI(true);
        Frames(2);

        // The sign's rectangle on the screen, from its corners as the camera sees them.
        const auto signRect = [&] {
            const Vec3 centre = signObject->transform.position();
            const Vec3 scale = signObject->transform.lossyScale();
            const Vec3 r = camera->transform->right() * (50 * scale.x);
            const Vec3 u = camera->transform->up() * (50 * scale.y);
            const Vec3 lo = camera->WorldToScreenPoint(centre - r - u);
            const Vec3 hi = camera->WorldToScreenPoint(centre + r + u);
            return ui::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
        };
        const Vec3 chest = body->transform.position() + Vec3(0, 1.2f, 0);
        int seen = 0;
        for (int frame = 0; frame < 70; ++frame) {
            // A hit every sixth frame gives twelve numbers in 70 frames, critical and plain by
            // turns, starting with a critical one at frame 0.
            if (frame % 6 == 0) floating->SpawnDamageText(12, chest, frame % 12 == 0);
            Frames(1);
            const ui::Rect sign = signRect();
            for (const DamageText* d : floating->damageTextList) {
                if (!d->gameObject->activeSelf()) continue;
                ++seen;
                // The glyphs of a short number: about half its size a character across.
                const Vec3 p = d->transform->position();
                const float size = d->damageText->fontSize();
                // Half the width of the three characters in "-12", at 0.6 of the font size each: a
                // size of 40 reaches 36 pixels to either side.
                const float half = 0.3f * size * 3;
                // Being clear on one side is enough, and touching edges count as clear.
                const bool apart = p.x + half <= sign.xMin() || p.x - half >= sign.xMax() ||
                                   p.y + size * 0.5f <= sign.yMin() ||
                                   p.y - size * 0.5f >= sign.yMax();
                ASSERT_TRUE(apart) << "frame " << frame << ": a number at (" << p.x << ", " << p.y
                                   << ") prints over the sign at (" << sign.x << ", " << sign.y
                                   << ") " << sign.width << " x " << sign.height;
                EXPECT_GE(p.x - half, 0) << "and stays on the screen";
                EXPECT_LE(p.x + half, static_cast<float>(c.width));
            }
        }
        // Counts each visible number once a frame, so the loop cannot pass merely because no
        // numbers were shown.
        EXPECT_GT(seen, 50);
        // Numbers still floating are sent back, so the next case does not check ones placed for
        // another screen size.
        for (DamageText* d : floating->damageTextList) floating->PoolDamageText(d);
        // The list is emptied before the body is destroyed, so that the manager is not left
        // holding a pointer to a dead enemy.
        manager->activeEnemies.clear();
        GameObject::Destroy(body);
        Frames(1);
    }
    Screen::SetSize(540, 960);
}

TEST_F(FlashAndAlertTest, FollowingCrosshairTracksItsTargetUntilItsLifetimeEnds) {
    GameObject* made = Instantiate(Crosshair::kTemplateId);
    ASSERT_NE(made, nullptr);
    auto* crosshair = made->GetComponent<Crosshair>();
    made->SetActive(false);
    GameObject* target = GameObject::Create("Target");
    target->transform.SetPosition({1, 1, 10});
    crosshair->lifetime = 0.5f;
    // The point passed in differs from the target's place at (1, 1, 10), so a marker found at the
    // target's projection shows that it follows the target and not the point.
    crosshair->Show(&target->transform, {0, 0, 10}, true);
    Frames(1);
    const Vec3 want = camera->WorldToScreenPoint({1, 1, 10});
    EXPECT_NEAR(crosshair->marker->transform->position().x, want.x, 0.01f);
    EXPECT_NEAR(crosshair->marker->transform->position().y, want.y, 0.01f);
    // 0.6 s outlasts the 0.5 s lifetime, after which the crosshair must switch itself off and stop
    // following.
    Seconds(0.6);
    EXPECT_FALSE(made->activeSelf());
    EXPECT_FALSE(crosshair->follow);
}

}  // namespace
}  // namespace hf::game::testing
