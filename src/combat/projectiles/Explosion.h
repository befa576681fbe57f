#pragma once
// A pooled blast. After its delay it hurts whatever stands in its sphere, the soldier and the
// enemies alike (whoever fired it), then goes back to its pool.
#include <array>
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace hf {
class Collider;
}

namespace hf::game {

class Explosion : public Component {
  public:
    // Colliders a blast can see; the ones past this are untouched.
    static constexpr int kOverlapBuffer = 10;
    // How long the blast stays visible after it went off.
    static constexpr float kLinger = 0.5f;

    std::int32_t type = 0;
    float radius = 1;
    std::string shotBy;

    RoutineHandle detonateRoutine;

    void Detonate(Vec3 explodePos, float detonateIn, float damage);

  private:
    Routine DetonateAfter(Vec3 explodePos, float detonateIn, float damage);
    void Blast(const Vec3& explodePos, float damage);

    std::array<Collider*, kOverlapBuffer> hits_{};
};

}  // namespace hf::game
