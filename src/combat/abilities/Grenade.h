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

class Enemy;

class Grenade : public Component {
  public:
    // Enemies one blast can reach; the ones past this are untouched.
    static constexpr int kMaxEnemies = 10;
    // Colliders a blast can see: every enemy carries a hit box on each ragdoll part besides its
    // body, and all of them must fit so that the blast sees the enemies behind the first.
    static constexpr int kOverlapBuffer = kMaxEnemies * 16;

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
    std::array<Enemy*, kMaxEnemies> enemies_{};
};

}  // namespace hf::game
