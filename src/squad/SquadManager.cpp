#include "squad/SquadManager.h"

#include <string>

#include "core/Const.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "economy/Player.h"
#include "economy/weapons/WeaponManager.h"
#include "level/player/PlayerController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "squad/SquadMember.h"

namespace hf::game {
namespace {
constexpr const char* kTag = "squad";
}  // namespace

void SquadManager::Awake() {
    if (instance && instance != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    if (!transform->parent()) SceneManager::DontDestroyOnLoad(gameObject);
}

void SquadManager::OnDestroy() {
    if (instance != this) return;
    gameStartSubscription_.Reset();
    instance = nullptr;
}

void SquadManager::Initialize() {
    // The pool is the roster for the whole run: a second start-up must not double it.
    if (!initialized_) {
        initialized_ = true;
        PoolSquadMember();
    }
    if (!gameStartSubscription_.active() && GameManager::instance) {
        gameStartSubscription_ = GameManager::instance->onGameStartEvent.Subscribe(
            this, &SquadManager::Instance_onGameStartEvent);
    }
}

void SquadManager::PoolSquadMember() {
    for (std::size_t i = 0; i < squadMembers.size(); ++i) {
        SquadAndUI entry;
        GameObject* go = Instantiate(squadMembers[i], squadPoolParent);
        SquadMember* member = go ? go->GetComponent<SquadMember>() : nullptr;
        if (!member) {
            // Keeps the index of every later character right: a hole, not a shift.
            Log::Error(kTag, "squad template " + squadMembers[i] + " has no SquadMember");
            if (go) GameObject::Destroy(go);
        } else {
            go->SetActive(false);
            go->tag = std::string(Const::TAG_SQUAD);
            member->playerControlled = false;
            entry.member = member;
        }
        // Call buttons (SquadUI from squadUIPrefab under squadUIPoolParent, with the member's
        // button sprites and squadUIIndex = i) are made here once the buttons exist.
        squadPool.push_back(entry);
    }
}

std::vector<std::int32_t> SquadManager::ValidUsedIndices(
    const std::vector<std::int32_t>& saved) const {
    std::vector<std::int32_t> out;
    out.reserve(saved.size());
    for (std::int32_t i : saved) {
        if (i >= 0 && static_cast<std::size_t>(i) < squadPool.size()) {
            out.push_back(i);
        } else {
            Log::Warning(kTag,
                         "usedSquadIndex " + std::to_string(i) + " is not a roster index (0.." +
                             std::to_string(static_cast<int>(squadPool.size()) - 1) + "): dropped");
        }
    }
    return out;
}

std::int32_t SquadManager::ValidCharacterIndex(std::int32_t index) const {
    if (squadPool.empty()) return 0;
    const auto last = static_cast<std::int32_t>(squadPool.size()) - 1;
    if (index >= 0 && index <= last) return index;
    const std::int32_t fixed = index < 0 ? 0 : last;
    Log::Warning(kTag, "equippedCharacterIndex " + std::to_string(index) +
                           " is not a roster index: using " + std::to_string(fixed));
    return fixed;
}

void SquadManager::Instance_onGameStartEvent() {
    const DataManager* dm = DataManager::instance;
    if (dm && dm->currentSaveData) {
        usedSquadList = ValidUsedIndices(dm->currentSaveData->levelData.usedSquadIndex);
        tempUsedList = usedSquadList;
        // Each used index makes its call button non-interactable and on cooldown once the
        // buttons exist.
    }
    Player* player = Player::instance;
    std::int32_t equipped = 0;
    if (player) {
        player->equippedCharacterIndex = ValidCharacterIndex(player->equippedCharacterIndex);
        equipped = player->equippedCharacterIndex;
    }
    // The upgrade screen highlights card `equipped` here once the character cards exist.
    PlayerController* pc = PlayerController::instance;
    SpawnSquadMember(equipped, pc ? pc->playingMemberSpawnPoint : nullptr);
    EquipSquad();
}

void SquadManager::SpawnSquadMember(std::int32_t squadId, Transform* spawnPoint) {
    SquadAndUI* entry = GetSquadAndUI(squadId);
    if (!entry || !entry->member) {
        // Callers take indices from the roster; a stray one must not leave the soldier bodiless.
        Log::Info(kTag, "no squad member " + std::to_string(squadId) + " to spawn");
        return;
    }
    if (spawnPoint) {
        // Children are copied first: moving one changes the list being walked. The copy borrows
        // the kept buffer (a spawn from inside a handler here simply makes its own).
        std::vector<Transform*> old;
        old.swap(movedOut_);
        old.assign(spawnPoint->children().begin(), spawnPoint->children().end());
        for (Transform* child : old) {
            child->gameObject->SetActive(false);
            child->SetParent(squadPoolParent, false);
        }
        old.clear();
        movedOut_.swap(old);
    }
    SquadMember* member = entry->member;
    member->transform->SetParent(spawnPoint, false);
    member->transform->SetLocalPosition(Vec3{0, 0, 0});
    member->transform->SetLocalEulerAngles(Vec3{0, 0, 0});
    // Whoever was the soldier before (the controller's playing member is always one of the
    // pool) goes back to being a squad member, so there is never a second "Player".
    for (SquadAndUI& other : squadPool) {
        if (!other.member || other.member == member || !other.member->playerControlled) continue;
        other.member->playerControlled = false;
        other.member->gameObject->tag = std::string(Const::TAG_SQUAD);
    }
    if (PlayerController* pc = PlayerController::instance) pc->playingMember = member;
    member->playerControlled = true;
    member->gameObject->tag = std::string(Const::TAG_PLAYER);
    member->gameObject->SetActive(true);
}

void SquadManager::EquipSquad() {
    const Player* player = Player::instance;
    const std::int32_t equipped = player ? player->equippedCharacterIndex : 0;
    const std::int32_t weapon = player ? player->equippedWeaponIndex : 0;
    for (std::size_t i = 0; i < squadPool.size(); ++i) {
        SquadMember* member = squadPool[i].member;
        if (!member) continue;
        const std::int32_t w =
            static_cast<std::int32_t>(i) == equipped ? weapon : member->originalWeaponIndex;
        if (WeaponManager* wm = WeaponManager::instance) {
            wm->EquipWeapon(w, member);
            member->ActiveAnimLayer(wm->GetWeaponWithId(w));
        }
    }
}

SquadAndUI* SquadManager::GetSquadAndUI(std::int32_t squadId) {
    if (squadId < 0 || static_cast<std::size_t>(squadId) >= squadPool.size()) return nullptr;
    return &squadPool[static_cast<std::size_t>(squadId)];
}

void SquadManager::SetSquadButtonsInteractable(bool /*state*/) {
    // Switches the click handling of every call button once the buttons exist.
}

void SquadManager::ShowAvailableSquadMember() {
    // Decides the visible call buttons from the character cards once both exist.
}

void SquadManager::ResetSquadButtons() {
    // Ends every call button's cooldown once the buttons exist.
}

void SquadManager::DisableSquadButtons() {
    // Makes every call button non-interactable once the buttons exist.
}

void SquadManager::EnableSquadButtons() {
    // Makes every call button off cooldown interactable once the buttons exist.
}

void SquadManager::StopAssistRoutine() {
    if (assistRoutine.generation == 0) return;  // none recorded
    assistRoutine.Stop();
    assistRoutine = {};
    if (currentAssistingMember) {
        currentAssistingMember->assisting = false;
        currentAssistingMember->hold = true;
    }
}

void SquadManager::DespawnSquad() {
    if (currentAssistingMember) currentAssistingMember->Despawn();
}

void SquadManager::CheckSquad() {
    if (currentAssistingMember) currentAssistingMember->SquadDance();
}

void SquadManager::SaveSquadUsage() {
    usedSquadList = tempUsedList;
}

void SquadManager::ClearSquadUsage() {
    usedSquadList.clear();
    tempUsedList.clear();
}

}  // namespace hf::game
