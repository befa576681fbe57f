#pragma once
// The program's named constants: tags, file names, inline sprite tags, animator triggers.
#include <cstdint>
#include <string_view>

namespace hf::game {

struct Const {
    static constexpr std::string_view TAG_UNTAGGED = "Untagged";
    static constexpr std::string_view TAG_PLAYER = "Player";
    static constexpr std::string_view TAG_ENEMY = "Enemy";
    static constexpr std::string_view TAG_BULLET = "Bullet";
    static constexpr std::string_view TAG_SQUAD = "Squad";

    static constexpr std::string_view SAVE_PATH = "/PlayerSave";

    static constexpr std::string_view GEM_SPRITE = " <sprite=0>";
    static constexpr std::string_view GOLD_SPRITE = " <sprite=1>";
    static constexpr std::string_view HEART_SPRITE = "<sprite=2>";
    static constexpr std::string_view DMG_SPRITE = "<sprite=3>";

    static constexpr float WEAPON_UPGRADE_MULTIPLIER = 1.27f;

    static constexpr std::string_view MODEL_AIM = "AIM";
    static constexpr std::string_view MODEL_SHOOT = "SHOOT";
    static constexpr std::string_view MODEL_RUN = "RUN";
    static constexpr std::string_view MODEL_SNIPER_PLAYER_ABILITY = "Sniper_Player";
    static constexpr std::string_view MODEL_SNIPER_SQUAD_ABILITY = "Sniper_Squad";
    static constexpr std::string_view MODEL_SEAL_PLAYER_ABILITY = "Seal_Player";
    static constexpr std::string_view MODEL_SEAL_SQUAD_ABILITY = "Seal_Squad";
    static constexpr std::string_view MODEL_DOGGE_PLAYER_ABILITY = "Dogge_Player";
    static constexpr std::string_view MODEL_DOGGE_SQUAD_ABILITY = "Dogge_Squad";
    static constexpr std::string_view MODEL_COMBATGIRL_PLAYER_ABILITY = "Combat_Girl_Player";
    static constexpr std::string_view MODEL_COMBATGIRL_SQUAD_ABILITY = "Combat_Girl_Squad";

    // Bit 10: the physics layer of enemies.
    static constexpr std::int32_t LAYER_ENEMY = 1024;
    // Layer numbers: enemies, and the parts of a fallen enemy, which meet the scenery and the
    // shots but neither one another nor the living.
    static constexpr std::int32_t LAYER_INDEX_ENEMY = 10;
    static constexpr std::int32_t LAYER_INDEX_FALLEN = 11;
};

}  // namespace hf::game
