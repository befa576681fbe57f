// Every blast the combat reports shows its fire, smoke, debris and scorch from a pool made before
// play, lights the scene for a few frames, and goes back to the pool when its scorch has faded.
#include <gtest/gtest.h>

#include <algorithm>

#include "combat/HitRule.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "services/effects/BlastEffect.h"
#include "services/effects/BlastEffects.h"

namespace hf::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Only the engine and the effects component run here, without the game. Blasts come in through the
// combat event, the way the component receives them in play. The pointer is not owned: the
// component belongs to its game object.
class BlastEffectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ClearCapture();
        // The instance and the scene's look are process-wide. Clearing the first makes the
        // assertion below prove that the new component registered itself, and a default look keeps
        // out any light left by an earlier test.
        BlastEffects::instance = nullptr;
        RenderWorld::Get().look = SceneLook{};
        effects = GameObject::Create("BlastEffects")->AddComponent<BlastEffects>();
        ASSERT_EQ(BlastEffects::instance, effects);
    }
    void TearDown() override { BlastEffects::instance = nullptr; }

    // The event is handled before Raise returns, so a test may count the showing blasts without
    // stepping a frame.
    void Blast(const Vec3& at, float radius = 3) {
        CombatEvents::Of().onBlast.Raise(Detonation{at, radius, HitSource::Grenade});
    }
    // The pool holds idle effects as well; an active game object marks one that is in use.
    int Showing() const {
        int n = 0;
        for (const BlastEffect* b : effects->pool) n += b->gameObject->activeSelf() ? 1 : 0;
        return n;
    }
    void Run(float seconds) { engine.RunFor(seconds, kFrame); }

    Engine engine;
    BlastEffects* effects = nullptr;
};

TEST_F(BlastEffectsTest, ABlastShowsEveryPartAtItsPlaceAndTheScorchOnTheGroundBelow) {
    GameObject* ground = GameObject::Create("ground");
    ground->transform.SetPosition({0, -0.5f, 10});
    // A box one unit high centred at -0.5 has its top face at y = 0. It reaches from -10 to 10 in
    // x and from 0 to 20 in z, so the blast at (2, 10) is over it and the point (40, 40) further
    // down is not.
    ground->AddComponent<BoxCollider>()->size = {20, 1, 20};
    engine.Step(kFrame);

    Blast({2, 1.2f, 10});
    ASSERT_EQ(Showing(), 1);
    BlastEffect* b = effects->pool.front();
    EXPECT_EQ(b->transform->position(), (Vec3{2, 1.2f, 10}));
    for (const ParticleSystem* layer : b->layers) {
        ASSERT_NE(layer, nullptr);
        EXPECT_TRUE(layer->isPlaying()) << layer->gameObject->name;
    }
    const Vec3 mark = b->scorch->transform->position();
    EXPECT_NEAR(mark.y, 0, 0.05f) << "on the ground's top face, not at the blast's height";
    EXPECT_NEAR(mark.x, 2, 1e-4f);
    EXPECT_NEAR(mark.z, 10, 1e-4f);

    // Over nothing solid, the mark lies on the yard's floor.
    EXPECT_NEAR(BlastEffects::GroundBelow({40, 1.5f, 40}).y, 0, 1e-4f);
}

TEST_F(BlastEffectsTest, TheFireBurstsFirstTheSmokeLastsAndTheScorchFadesSlowly) {
    Blast({0, 1, 0});
    BlastEffect* b = effects->pool.front();
    engine.Step(kFrame);
    // The layers are reached by index, so the names are checked as well: a changed order fails
    // here instead of measuring the wrong layer.
    const ParticleSystem* fire = b->layers[2];
    const ParticleSystem* smoke = b->layers[3];
    EXPECT_EQ(fire->gameObject->name, "Fireball");
    EXPECT_EQ(smoke->gameObject->name, "Smoke");
    EXPECT_GT(fire->particleCount(), 0);
    Run(1.0f);
    EXPECT_EQ(fire->particleCount(), 0) << "the fireball is gone after a second";
    EXPECT_GT(smoke->particleCount(), 0) << "the smoke still hangs";
    const float held = b->scorchOpacity();
    EXPECT_GT(held, 0.5f);
    // With the second already run, this ends about two seconds past the start of the hold: the
    // fade has begun but is not over, so the opacity lies between zero and the held value.
    Run(BlastEffect::kScorchHold + 1.0f);
    EXPECT_LT(b->scorchOpacity(), held);
    EXPECT_GT(b->scorchOpacity(), 0);
    // The fade has to reach the material that is drawn, not just the computed number.
    EXPECT_FLOAT_EQ(b->scorch->drawnMaterial()->color().a, b->scorchOpacity());
}

TEST_F(BlastEffectsTest, ABarrageIsServedFromTheWarmPoolAndEveryPieceReturnsToIt) {
    const std::size_t warm = effects->pool.size();
    ASSERT_EQ(warm, static_cast<std::size_t>(effects->warmCount));
    // Five small blasts and a larger one, all in the same frame, need six effects at once. The
    // pool size must not move, so the warm pool has to hold at least six.
    for (int i = 0; i < 5; ++i) Blast({static_cast<float>(i), 1, 12}, 2);
    Blast({0, 1, 14}, 3);
    EXPECT_EQ(Showing(), 6);
    EXPECT_EQ(effects->pool.size(), warm);
    Run(BlastEffect::kLifetime + 0.1f);
    EXPECT_EQ(Showing(), 0);
    EXPECT_EQ(effects->pool.size(), warm);
    // A particle left over in an idle effect would show up again at the place of the next blast.
    for (const BlastEffect* b : effects->pool) {
        for (const ParticleSystem* layer : b->layers) EXPECT_EQ(layer->particleCount(), 0);
    }
    // Reused: the next blast plays from the start again.
    Blast({0, 1, 12});
    EXPECT_EQ(Showing(), 1);
    EXPECT_EQ(effects->pool.size(), warm);
}

TEST_F(BlastEffectsTest, MoreBlastsAtOnceThanThePoolHoldsGrowItByWhatIsMissing) {
    const std::size_t warm = effects->pool.size();
    // No frame passes between these blasts, so none is old enough to be taken over and the pool
    // must grow by exactly two.
    for (std::size_t i = 0; i < warm + 2; ++i) Blast({static_cast<float>(i), 1, 12});
    EXPECT_EQ(effects->pool.size(), warm + 2);
    EXPECT_EQ(Showing(), static_cast<int>(warm + 2));
    // Once the first scorches only fade, a new blast takes the oldest instead of growing the pool.
    Run(BlastEffect::kScorchHold + 0.5f);
    Blast({0, 1, 20});
    EXPECT_EQ(effects->pool.size(), warm + 2);
}

// Barrages denser fight after fight stop the pool at its bound: past it a new blast takes the
// oldest showing one, fire and all, and the newest blasts all show.
TEST_F(BlastEffectsTest, ThePoolStopsGrowingAtItsBoundAndTheOldestBlastGivesWay) {
    const std::size_t bound = BlastEffects::kMostBlasts;
    const std::size_t warm = effects->pool.size();
    // This makes the first volley larger than the warm pool, so growth is tested from the start.
    ASSERT_LT(warm, bound / 2);
    for (std::size_t volley = 1; volley <= 3; ++volley) {
        // With a bound of 10 and a warm pool of 4, the volleys would be 5, 10 and 15 blasts and
        // the pool would hold 5, 10 and 10.
        const std::size_t blasts = bound / 2 * volley;  // a higher peak every volley
        for (std::size_t i = 0; i < blasts; ++i) {
            Blast({static_cast<float>(i), 1, 12});
            // A frame after each blast gives every one a different age, so the oldest is well
            // defined. The volleys must stay shorter than the scorch hold, or fading effects would
            // be reused before the pool reached its bound.
            Run(kFrame);
        }
        EXPECT_EQ(effects->pool.size(), std::max(warm, std::min(bound, blasts))) << volley;
        EXPECT_EQ(Showing(), static_cast<int>(std::min(bound, blasts))) << volley;
        // The last `bound` blasts show, each where it went off; the earlier ones gave way.
        for (std::size_t i = blasts > bound ? blasts - bound : 0; i < blasts; ++i) {
            const Vec3 at{static_cast<float>(i), 1, 12};
            const bool shown =
                std::any_of(effects->pool.begin(), effects->pool.end(), [&](const BlastEffect* b) {
                    return b->gameObject->activeSelf() &&
                           glm::length(b->transform->position() - at) < 1e-3f;
                });
            EXPECT_TRUE(shown) << "volley " << volley << ", blast " << i;
        }
        // Every effect has to be idle again before the next volley, or its count would include
        // blasts of this one.
        Run(BlastEffect::kLifetime + 0.5f);
        EXPECT_EQ(Showing(), 0);
    }
}

TEST_F(BlastEffectsTest, TheFlashLightsTheSceneForAFewFramesAndGivesTheMapItsLightBack) {
    SceneLook& look = RenderWorld::Get().look;
    // Copies, while look refers to the live settings that the flash changes.
    const Color sky = look.skyAmbient, ground = look.groundAmbient;
    Blast({0, 1, 10});
    engine.Step(kFrame);
    EXPECT_GT(look.skyAmbient.r, sky.r + 0.3f);
    EXPECT_GT(look.groundAmbient.g, ground.g + 0.1f);
    Run(BlastEffect::kFlashSeconds);
    // Compared exactly: the light has to be given back as it was, since a small error would add up
    // over many blasts.
    EXPECT_EQ(look.skyAmbient, sky);
    EXPECT_EQ(look.groundAmbient, ground);

    // A map loading during a flash sets its own light, which the flash's end leaves alone.
    Blast({0, 1, 10});
    engine.Step(kFrame);
    const Color dusk{0.5f, 0.3f, 0.2f, 1};
    look.skyAmbient = dusk;
    look.groundAmbient = dusk;
    Run(BlastEffect::kFlashSeconds + 0.1f);
    EXPECT_EQ(look.skyAmbient, dusk);
    EXPECT_EQ(look.groundAmbient, dusk);
}

TEST_F(BlastEffectsTest, ANewMapShowsNoScorchOrFlashOfTheLast) {
    const Color sky = RenderWorld::Get().look.skyAmbient;
    Blast({0, 1, 10});
    Blast({3, 1, 10});
    engine.Step(kFrame);
    ASSERT_EQ(Showing(), 2);
    // The event is raised by hand, with no scene really loading. The checks follow without a step,
    // so the clearing must happen inside the handler.
    SceneManager::sceneLoaded().Raise(SceneManager::GetActiveScene());
    EXPECT_EQ(Showing(), 0);
    EXPECT_EQ(RenderWorld::Get().look.skyAmbient, sky);
}

TEST_F(BlastEffectsTest, ABiggerBlastShowsBiggerWithinItsBounds) {
    EXPECT_FLOAT_EQ(effects->SizeFor(effects->referenceRadius), 1);
    EXPECT_GT(effects->SizeFor(4), effects->SizeFor(2));
    // A radius of 0 or 100 would scale far out of proportion, so the size stops at its lower and
    // upper limits.
    EXPECT_FLOAT_EQ(effects->SizeFor(0), effects->minSize);
    EXPECT_FLOAT_EQ(effects->SizeFor(100), effects->maxSize);
    Blast({0, 1, 0}, 2);
    Blast({5, 1, 0}, 4);
    // Idle effects are handed out from the front of the pool, so the first two entries are these
    // two blasts in order.
    const BlastEffect* small = effects->pool[0];
    const BlastEffect* big = effects->pool[1];
    EXPECT_LT(small->layers[2]->startSize, big->layers[2]->startSize);
    EXPECT_LT(small->scorch->transform->localScale().x, big->scorch->transform->localScale().x);
}

}  // namespace
}  // namespace hf::game
