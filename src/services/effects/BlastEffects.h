#pragma once
// Feedback: every blast the combat reports gets its fire, smoke, debris and scorch, sized by its
// reach, and lights the scene for a few frames. The blasts come from a pool made before play, so
// a barrage allocates nothing; the pool grows only when more blasts show at once than it holds.
#include <cstddef>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"

namespace hf {
class Scene;
}

namespace hf::game {

class BlastEffect;
struct Detonation;

class BlastEffects : public SceneSingleton<BlastEffects> {
  public:
    // Blasts made before play: a full barrage and a grenade, each with its scorch still fading.
    int warmCount = 10;
    // A blast of this reach (a grenade's) shows at size 1; the size stays within these bounds.
    float referenceRadius = 3.0f;
    float minSize = 0.5f;
    float maxSize = 1.6f;
    // Added to the scene's ambient light at the height of a flash (several flashes add up, to a
    // limit).
    Color flashLight{0.55f, 0.36f, 0.16f, 0};
    float maxFlash = 1.0f;

    std::vector<BlastEffect*> pool;
    // The most blasts the pool makes. Stronger squads fire denser barrages level after level, so
    // a pool that grew to each new peak would grow all run long; at this many a new blast takes
    // the oldest showing one, even before its scorch has begun to fade.
    static constexpr std::size_t kMostBlasts = 32;

    // The scale at which a blast of `radius` is shown.
    float SizeFor(float radius) const;
    // Where the scorch of a blast at `at` lies: the first solid surface below it, or the yard's
    // floor when nothing is there.
    static Vec3 GroundBelow(const Vec3& at);
    // The flash light of every showing blast together, before the limit.
    float flashNow() const;

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Every blast put away at once: a new map shows no scorch of the last one.
    void PutAllAway();

  private:
    void OnBlast(const Detonation& blast);
    BlastEffect* Free();
    void Light(float amount);

    Subscription blast_;
    Subscription sceneLoaded_;
    // The ambient the map set, and what was last written over it: a map loading in between is
    // seen as a new base instead of being darkened by the flash's end.
    Color baseSky_, baseGround_;
    Color writtenSky_, writtenGround_;
    bool lit_ = false;
};

}  // namespace hf::game
