#pragma once
// A particle emitter as an engine object: play, stop, duration, looping and a stopped
// notification. Particles are simulated on the CPU in a fixed array (no allocation while playing)
// so the windowed renderer can draw them. Headless nothing draws them, so only what decides when
// a system finishes is kept: particles born in the same tick age alike and die together, and are
// kept as one cohort (count, age, lifetime) without positions. Both keep the same timing.
#include <array>
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Random.h"

namespace hf {

// What happens once a system has stopped and its last particle died.
enum class ParticleStopAction : std::uint8_t { None, Disable, Destroy, Callback };
enum class ParticleStopBehavior : std::uint8_t { StopEmitting, StopEmittingAndClear };

struct Particle {
    Vec3 position{0, 0, 0};
    Vec3 velocity{0, 0, 0};
    Color color;
    float size = 1;
    float age = 0;
    float lifetime = 1;
};

class ParticleSystem : public Component {
  public:
    static constexpr int kMaxParticles = 256;

    // Main module.
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0.0f;
    float startLifetime = 5.0f;
    float startSpeed = 5.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    float gravityModifier = 0.0f;
    int maxParticles = 100;  // clamped to kMaxParticles
    bool useUnscaledTime = false;
    // Emission: a burst at the start of each cycle plus a steady rate.
    int burstCount = 0;
    float rateOverTime = 10.0f;
    // Shape: particles leave along the object's forward axis within this cone half-angle; 90 or
    // more sends them every way (a blast).
    float coneAngle = 25.0f;
    // Spread of each particle's start size and speed around the start values (0..1).
    float sizeVariation = 0.0f;
    float speedVariation = 0.0f;
    // Velocity lost per second (smoke slows and hangs, sparks fly on).
    float drag = 0.0f;
    // The look over a particle's life, drawn by the windowed renderer: its colour moves to the end
    // colour (a fireball darkens to smoke), its size to startSize × endSize, and additive
    // particles add light (flashes, sparks) instead of covering what is behind.
    bool useEndColor = false;
    Color endColor = Color::White();
    float endSize = 1.0f;
    bool additive = false;
    ParticleStopAction stopAction = ParticleStopAction::None;

    // Raised once each time the system finishes (stopped and no particle left), after the stop
    // action was applied to the object.
    Event<ParticleSystem&> stopped;

    // Play, Stop and Clear act on the systems of child objects too, unless told otherwise.
    void Play(bool withChildren = true);
    void Stop(bool withChildren = true,
              ParticleStopBehavior behavior = ParticleStopBehavior::StopEmitting);
    void Clear(bool withChildren = true);
    void Pause(bool withChildren = true);
    // Advance by `seconds` now (tests and previews).
    void Simulate(float seconds);

    // Emitting, or particles still alive after a stop.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    bool isPaused() const { return paused_; }
    bool isStopped() const { return !playing_ && !paused_; }
    // Seconds into the current cycle.
    float time() const { return time_; }
    int particleCount() const { return count_; }
    // Whether the live particles are moved (a window draws them); headless they are only counted.
    bool simulatesMotion() const { return moving_; }
    // Live particles, [0, particleCount()), in world space; only while simulatesMotion().
    const Particle* particles() const { return particles_.data(); }
    // Emit `count` particles at once, even while stopped.
    void Emit(int count);
    void SetRandomSeed(std::uint64_t seed) { random_.Seed(seed); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Called by the render world once per frame.
    void Tick(float unscaledDelta, float scaledDelta);

  private:
    friend class RenderWorld;
    // Its place in the render world's list while it is listed, so that leaving costs no search.
    mutable std::uint32_t renderSlot_ = 0xFFFFFFFFu;
    void PlaySelf();
    void StopSelf(ParticleStopBehavior behavior);
    void ClearSelf();
    void Advance(float dt);
    void SpawnOne();
    int ScaledBurst() const;
    void Finish();
    void DropParticles();
    void List();
    void Unlist();

    // Moving: one entry per live particle. Counted only: one entry per cohort, its size in
    // cohortSize_ (position and velocity unused).
    std::array<Particle, kMaxParticles> particles_{};
    std::array<std::uint16_t, kMaxParticles> cohortSize_{};
    int count_ = 0;
    int cohorts_ = 0;
    bool moving_ = true;
    bool listed_ = false;  // in the render world's list
    float time_ = 0;
    float delayLeft_ = 0;
    float emitCarry_ = 0;
    bool playing_ = false;
    bool emitting_ = false;
    bool paused_ = false;
    bool burstDone_ = false;
    RandomSource random_{0x5eed5eedULL};
};

}  // namespace hf
