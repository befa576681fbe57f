#pragma once
// Feedback: the view shakes when something blows up, hard for a big blast close by, barely for a
// small one across the map, and dies away within half a second.
//
// The shake is a tilt laid over the camera only while the frame is drawn: it goes on after the
// frame's moves and leans, and comes off again once the frame is drawn, so that the stage glide,
// the lean towards the target and the hit shake never see it and nothing drifts.
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace hf::game {

struct Detonation;

class BlastShake : public Component {
  public:
    // Degrees of tilt a blast of `referenceRadius` gives right at the eye, and the most any blast
    // gives.
    float strength = 2.4f;
    float maxStrength = 3.5f;
    float referenceRadius = 3.0f;
    // Metres from the eye at which a blast shakes half as hard as at the eye.
    float halfDistance = 12.0f;
    // Seconds from the blast until the view is still again.
    float duration = 0.45f;

    // How hard (peak degrees) `blast` shakes a view standing where this camera stands now.
    float StrengthOf(const Detonation& blast) const;
    // The tilt now, in degrees: the peak of the strongest blast, falling to 0 by `duration`.
    float amplitude() const;
    // The tilt laid over the camera in the frame being drawn (zero when still).
    Vec3 offsetAngles() const { return offset_; }

    void Awake() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    struct AfterDraw : EngineSystem {
        BlastShake* owner = nullptr;
        void Tick(FramePhase) override { owner->TakeOff(); }
    };

    void OnBlast(const Detonation& blast);
    void TakeOff();

    Subscription blast_;
    AfterDraw afterDraw_;
    bool listed_ = false;
    float peak_ = 0;
    float age_ = 0;
    Vec3 offset_{0, 0, 0};
    bool on_ = false;
    Quat still_{1, 0, 0, 0};
    Quat shaken_{1, 0, 0, 0};
};

}  // namespace hf::game
