#pragma once
// One rocket of a barrage. It flies straight until it touches something or half a second has
// passed; the first rocket of a barrage to explode hits every active enemy once.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace hf {
class Collider;
class GameObject;
}  // namespace hf

namespace hf::game {

class Enemy;

class Rocket : public Component {
  public:
    static constexpr float kFuse = 0.5f;
    static constexpr float kStepSeconds = 0.1f;

    float explosionRadius = 0;
    float damage = 0;
    float speed = 0;
    std::int32_t impactSfxId = -1;   // recorded for the barrage; the blast plays sound 0
    std::string rocketExplosionVFX;  // effect template id
    GameObject* spawnedRocket = nullptr;
    RoutineHandle countdown;

    void DoFunction(float speed, float radius, const Vec3& startPos, const Quat& rotation,
                    float damage, float explosionRadius, const Vec3& forward);
    void Boom();

    void OnTriggerEnter(Collider& other) override;

  private:
    Routine Countdown();
    // The enemies of one barrage hit, kept so a barrage allocates nothing once warm.
    std::vector<Enemy*> hitList_;
};

}  // namespace hf::game
