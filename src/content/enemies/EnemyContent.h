#pragma once
// The numbers of every enemy template (assets/enemies.json): health, the gun (muzzle, sound, rate
// of fire), build and colours, boss attacks; and the look of the alert sign and the switches.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "combat/enemy/Boss.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::game {

struct EnemyLook {
    std::string id;
    float baseHealth = 1;
    std::int32_t muzzleType = 0;
    std::int32_t weaponSfxId = 0;
    // Multiplies the shooting clip's speed: shots per burst come faster or slower.
    float fireSpeed = 1;
    float height = 1;  // uniform scale of the body
    float bulk = 1;    // extra width and depth on top of it
    Color bodyColor = Color::White();
    Color headColor = Color::White();
    std::vector<std::string> idleAnimTrigger{"IDLE"};
    std::vector<std::string> alertAnimTrigger{"AIM"};
    bool isBoss = false;
    std::vector<BossAttack> bossAttacks;
};

struct SwitchLook {
    std::string id = "switch_alarm";
    std::int32_t behavior = 1;
    Vec3 size{1.5f, 2, 1.5f};
    Color color{0.9f, 0.1f, 0.1f, 1};
};

struct EnemyContent {
    std::string dieEffect = "fx_enemy_die";
    float alertBarOffset = 2.3f;
    SwitchLook switchLook;
    Color alertColor{1, 0.2f, 0.1f, 1};
    float alertSize = 0.5f;
    // The alert sign's animator controller, as JSON text (parsed when templates are built).
    std::string alertController;
    std::vector<EnemyLook> enemies;

    const EnemyLook* Find(std::string_view id) const;
    static EnemyContent& Current();
};

// Appends "file: json/path: reason" for every problem and keeps whatever was readable.
bool LoadEnemyContent(std::string_view text, const std::string& file, EnemyContent& out,
                      std::vector<std::string>& problems);

}  // namespace hf::game
