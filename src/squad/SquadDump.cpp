// The squad's part of the script command `dump`: each call button (shown, pressable, on
// cooldown and how long is left), the member now assisting, and the soldier's shots by hand so
// a dual-wielded pair shows both guns firing.
#include <nlohmann/json.hpp>

#include "combat/abilities/AbilityManager.h"
#include "economy/Player.h"
#include "level/soldier/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"
#include "squad/SquadUI.h"

namespace hf::game {

void RegisterSquadDump() {
    StateDump::Register("squad", [](nlohmann::ordered_json& out) {
        const SquadManager* sm = SquadManager::instance;
        if (!sm) return;
        auto buttons = nlohmann::ordered_json::array();
        for (std::size_t i = 0; i < sm->squadPool.size(); ++i) {
            const SquadUI* ui = sm->squadPool[i].ui;
            if (!ui) continue;
            const ui::Button* b = ui->squadButton;
            // Built key by key: an initializer list copies every pair and regrows the object.
            nlohmann::ordered_json& button = buttons.emplace_back(StateDump::Object(5));
            button["index"] = i;
            button["visible"] = ui->gameObject->activeInHierarchy();
            button["interactable"] = b && b->interactable() && b->enabled();
            button["onCooldown"] = ui->isOnCD;
            button["cooldownLeft"] = ui->isOnCD ? std::max(0.0f, ui->cooldownCountdown) : 0.0f;
        }
        out["buttons"] = std::move(buttons);
        const SquadMember* a = sm->currentAssistingMember;
        out["assisting"] = a ? nlohmann::ordered_json(a->gameObject->name) : nullptr;
        out["assistingHeld"] = a && a->hold;
        out["usedSquadList"] = sm->usedSquadList;
        out["tempUsedList"] = sm->tempUsedList;
        if (const PlayerController* pc = PlayerController::instance; pc && pc->playingMember) {
            out["soldierShots"] = {{"main", pc->playingMember->shotsFired},
                                   {"offHand", pc->playingMember->offHandShotsFired}};
        }
        // What one shot of the gun in hand takes off, as the call buttons' owner sees the stage.
        out["shotDamage"] = AbilityManager::EquippedWeaponDamage();
        if (const AbilityManager* am = AbilityManager::instance) {
            out["rocketed"] = am->rocketed;
            out["grenadesMade"] = am->grenadePool.size();
            out["rocketsMade"] = am->rocketPool.size();
        }
    });
}

}  // namespace hf::game
