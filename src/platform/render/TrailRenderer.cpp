/*
 * Records an object's recent positions in a fixed ring buffer, oldest point at head_. Each tick
 * ages the points, drops the expired ones and then may append the current position.
 */
#include "platform/render/TrailRenderer.h"

#include "platform/core/Application.h"
#include "platform/core/Transform.h"
#include "platform/render/RenderWorld.h"

namespace hf {

Vec3 TrailRenderer::GetPosition(int i) const {
    // Index 0 is the oldest point; with head_ at kMaxPoints - 1, index 1 wraps to slot 0.
    return points_[static_cast<std::size_t>((head_ + i) % kMaxPoints)].position;
}

float TrailRenderer::GetAge(int i) const {
    return points_[static_cast<std::size_t>((head_ + i) % kMaxPoints)].age;
}

void TrailRenderer::OnEnable() {
    // A pooled bullet re-enabled elsewhere must not draw a streak from its old position.
    Clear();
    if (Application::isHeadless()) return;
    RenderWorld::Get().Add(this);
    listed_ = true;
}

void TrailRenderer::OnDisable() {
    if (!listed_) return;
    listed_ = false;
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

void TrailRenderer::Tick(float scaledDelta) {
    for (int i = 0; i < count_; ++i) {
        points_[static_cast<std::size_t>((head_ + i) % kMaxPoints)].age += scaledDelta;
    }
    // Points are stored in order of birth, so the oldest expire first and checking the head is
    // enough.
    while (count_ > 0 && points_[static_cast<std::size_t>(head_)].age > time) {
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    if (!emitting) return;
    const Vec3 p = transform->position();
    // Measured from the newest point, so an object at rest adds nothing until its whole trail has
    // expired.
    if (count_ > 0 && glm::length(GetPosition(count_ - 1) - p) < minVertexDistance) return;
    if (count_ == kMaxPoints) {  // full: the oldest point makes room
        head_ = (head_ + 1) % kMaxPoints;
        --count_;
    }
    points_[static_cast<std::size_t>((head_ + count_) % kMaxPoints)] = {p, 0.0f};
    ++count_;
}

}  // namespace hf
