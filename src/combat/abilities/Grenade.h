#pragma once
// A thrown grenade: it arcs to its target and explodes there, or where it first touches anything
// on the way, and only once per throw.
#include <array>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace hf {
class Collider;
class GameObject;
}  // namespace hf

namespace hf::game {

class Grenade : public Component {
  public:
    static constexpr int kOverlapBuffer = 10;

    bool boomed = false;
    std::string explosionPrefab;  // effect template id
    GameObject* spawnedExplosion = nullptr;

    void DoFunction(const Vec3& endPos, float jumpPower, float speed, float explosionDelay,
                    float explosionRadius, float explosionDamage);
    void Boom(const Vec3& explosionPos, float explosionRadius, float explosionDamage);

    void OnTriggerEnter(Collider& other) override;

  private:
    float radius_ = 0;
    float damage_ = 0;
    std::array<Collider*, kOverlapBuffer> hits_{};
};

}  // namespace hf::game
