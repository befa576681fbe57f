#pragma once
// The fading streak behind a moving object (bullet tracers). It records its object's world
// position into a fixed ring every frame and drops points older than `time`. Headless nothing
// draws it and nothing else reads it, so it records nothing there.
#include <array>
#include <cstdint>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf {

class TrailRenderer : public Component {
  public:
    static constexpr int kMaxPoints = 64;

    float time = 0.2f;  // seconds a point lives
    float startWidth = 0.05f;
    float endWidth = 0.0f;
    Color startColor = Color::White();
    Color endColor = Color::White().WithAlpha(0);
    // Minimum distance before a new point is recorded.
    float minVertexDistance = 0.05f;
    bool emitting = true;

    int positionCount() const { return count_; }
    // Oldest first.
    Vec3 GetPosition(int i) const;
    float GetAge(int i) const;
    void Clear() { count_ = 0; }

    void OnEnable() override;
    void OnDisable() override;
    // Called by the render world once per frame.
    void Tick(float scaledDelta);

  private:
    friend class RenderWorld;
    // Its place in the render world's list while it is listed, so that leaving costs no search.
    mutable std::uint32_t renderSlot_ = 0xFFFFFFFFu;
    struct Point {
        Vec3 position;
        float age;
    };
    std::array<Point, kMaxPoints> points_{};
    int head_ = 0;  // index of the oldest point
    int count_ = 0;
    bool listed_ = false;  // in the render world's list
};

}  // namespace hf
