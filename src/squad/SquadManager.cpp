/*
 * Keeps the roster of squad members with their call buttons, puts the equipped one under the
 * player's control and tracks which members have been called. Initialize builds the pool once and
 * subscribes to the game start, which restores the used list from the save, corrects the equipped
 * index, spawns the soldier and arms the whole roster. One index links the templates, the pool,
 * the character cards, the buttons and the used lists, so a failed entry stays in place with null
 * pointers and the loops check for them. During play, calls are recorded in tempUsedList, and
 * SaveSquadUsage copies that into usedSquadList.
 */
#include "squad/SquadManager.h"

#include <algorithm>
#include <string>

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/characters/CharacterUI.h"
#include "economy/weapons/WeaponManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/Const.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadMember.h"
#include "squad/SquadUI.h"

namespace hf::game {

// Defined in SquadDump.cpp. The declaration stands here by hand, so the name, signature and
// namespace must stay the same in both places.
void RegisterSquadDump();

namespace {
constexpr const char* kTag = "squad";
}  // namespace

void SquadManager::Awake() {
    // Only the object that wins the claim registers the dump, and OnDestroy mirrors this: an
    // object that does not hold the instance leaves early and does not unregister the holder's
    // dump.
    if (!ClaimInstance(Persist::TopLevel)) return;
    RegisterSquadDump();
}

void SquadManager::OnDestroy() {
    if (!ReleaseInstance()) return;
    gameStartSubscription_.Reset();
    StateDump::Unregister("squad");
}

void SquadManager::Initialize() {
    // The pool is the roster for the whole run: a second start-up must not double it.
    if (!initialized_) {
        initialized_ = true;
        PoolSquadMember();
    }
    // Checked apart from initialized_, so if GameManager did not exist on the first call, a later
    // call can still subscribe. The active() test keeps the handler from being subscribed twice.
    if (!gameStartSubscription_.active() && GameManager::instance) {
        gameStartSubscription_ = GameManager::instance->onGameStartEvent.Subscribe(
            this, &SquadManager::Instance_onGameStartEvent);
    }
}

// Each pass adds exactly one entry, whether or not the template worked, so squadPool[i] belongs to
// squadMembers[i].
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
            // Members start alike: hidden, tagged as squad and not player controlled.
            // SpawnSquadMember later promotes one of them.
            go->SetActive(false);
            go->tag = std::string(Const::TAG_SQUAD);
            member->playerControlled = false;
            entry.member = member;
        }
        entry.ui = MakeButton(static_cast<std::int32_t>(i), member);
        squadPool.push_back(entry);
    }
}

// Returns the saved indices that fit the pool, in their saved order. With four members, {1, 7, -1,
// 3} becomes {1, 3}; with an empty pool nothing is kept.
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

// Moves a stray index to the nearest end of the roster: with four members, -2 becomes 0, 9 becomes
// 3 and 2 stays. An empty pool also gives 0, which is then no valid index, so users must still
// check the range.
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
        // Filtered first because the loop below indexes squadPool without a range check. This
        // needs the pool to be built already.
        usedSquadList = ValidUsedIndices(dm->currentSaveData->levelData.usedSquadIndex);
        // Both lists start equal; from here new calls go into the temporary one until
        // SaveSquadUsage.
        tempUsedList = usedSquadList;
        for (std::int32_t i : usedSquadList) {
            SquadUI* ui = squadPool[static_cast<std::size_t>(i)].ui;
            if (!ui) continue;
            if (ui->squadButton) ui->squadButton->SetInteractable(false);
            // Also keeps EnableSquadButtons from making this button pressable while the cooldown
            // is pending.
            ui->isOnCD = true;
            // The cooldown the player left during runs again in full, now for a button already
            // shown, else when it shows (SquadUI::Show).
            if (ui->gameObject->activeInHierarchy()) ui->ButtonCooldown();
        }
    }
    Player* player = Player::instance;
    std::int32_t equipped = 0;
    if (player) {
        // The corrected index is written back to the player because EquipSquad and
        // ShowAvailableSquadMember read it from there.
        player->equippedCharacterIndex = ValidCharacterIndex(player->equippedCharacterIndex);
        equipped = player->equippedCharacterIndex;
    }
    if (UpgradeCanvas* canvas = UpgradeCanvas::instance;
        canvas && static_cast<std::size_t>(equipped) < canvas->listOfCharacterUI.size()) {
        canvas->SetHighlightCharacterUI(
            canvas->listOfCharacterUI[static_cast<std::size_t>(equipped)]);
    }
    PlayerController* pc = PlayerController::instance;
    // Without a PlayerController the member is still activated and marked as the player's, only
    // with no spawn point as its parent.
    SpawnSquadMember(equipped, pc ? pc->playingMemberSpawnPoint : nullptr);
    EquipSquad();
}

// Makes a pooled member the soldier; nothing is created here. Spawning the current soldier again
// also works: the first step hides it and moves it to the pool parent, and the later steps bring
// it back.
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
        // Emptied before it is handed back, so the kept buffer holds its capacity for the next
        // spawn but no pointers to old children.
        old.clear();
        movedOut_.swap(old);
    }
    SquadMember* member = entry->member;
    // The local position and rotation are zeroed after the parent changes, so the member stands
    // exactly on the spawn point, facing its way.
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
    // The controller, the flag and the tag are set before the object is activated, so whatever
    // runs on activation already sees the new soldier.
    if (PlayerController* pc = PlayerController::instance) pc->playingMember = member;
    member->playerControlled = true;
    member->gameObject->tag = std::string(Const::TAG_PLAYER);
    member->gameObject->SetActive(true);
}

// The equipped character gets the player's weapon and the others get their own original one. With
// character 2 and weapon 5 equipped, member 2 holds weapon 5 and member 0 its originalWeaponIndex.
// Without a Player, character 0 gets weapon 0.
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

// Null for an index outside the pool. A returned entry may still have a null member or ui, and the
// pointer goes into the vector, so it must not be kept while the pool can grow.
SquadAndUI* SquadManager::GetSquadAndUI(std::int32_t squadId) {
    if (squadId < 0 || static_cast<std::size_t>(squadId) >= squadPool.size()) return nullptr;
    return &squadPool[static_cast<std::size_t>(squadId)];
}

void SquadManager::SetSquadButtonsInteractable(bool state) {
    // The component, not its interactability: the buttons keep their look.
    for (SquadAndUI& entry : squadPool) {
        if (entry.ui && entry.ui->squadButton) entry.ui->squadButton->SetEnabled(state);
    }
}

void SquadManager::ShowAvailableSquadMember() {
    const UpgradeCanvas* canvas = UpgradeCanvas::instance;
    if (!canvas) return;
    // With no Player this is -1, which matches no index, so no button is moved to the end of the
    // stack.
    const std::int32_t equipped = Player::instance ? Player::instance->equippedCharacterIndex : -1;
    // Cards and pool are paired by index, so the shorter list sets the limit.
    const std::size_t n = std::min(canvas->listOfCharacterUI.size(), squadPool.size());
    for (std::size_t i = 0; i < n; ++i) {
        SquadUI* ui = squadPool[i].ui;
        const CharacterUI* card = canvas->listOfCharacterUI[i];
        SquadMember* member = squadPool[i].member;
        if (!ui || !card) continue;
        const bool show = card->GetUnlocked() && member && member->abilityType != AbilityType::Main;
        // Show runs only when the button goes from hidden to shown, so calling this again leaves a
        // button already on display alone.
        if (show && !ui->gameObject->activeSelf()) {
            ui->gameObject->SetActive(true);
            ui->Show();
        } else if (!show) {
            ui->gameObject->SetActive(false);
        }
        // A call button on screen readies the squad lesson for the next stage start.
        if (show && TutorialManager::instance) {
            TutorialManager::instance->OnSquadButtonShown(ui::RectTransform::Of(ui->gameObject));
        }
        // The soldier's own ability stands at the end of the stack.
        if (static_cast<std::int32_t>(i) == equipped) ui->transform->SetAsLastSibling();
    }
}

void SquadManager::ResetSquadButtons() {
    for (SquadAndUI& entry : squadPool) {
        if (entry.ui) entry.ui->ResetButton();
    }
}

// Changes interactability, unlike SetSquadButtonsInteractable, which switches the button component
// itself. The two are independent, so undoing one does not undo the other.
void SquadManager::DisableSquadButtons() {
    for (SquadAndUI& entry : squadPool) {
        if (entry.ui && entry.ui->squadButton) entry.ui->squadButton->SetInteractable(false);
    }
}

void SquadManager::EnableSquadButtons() {
    for (SquadAndUI& entry : squadPool) {
        // A button on cooldown is left as it is, so calling this after DisableSquadButtons does
        // not cut a cooldown short.
        if (!entry.ui || entry.ui->isOnCD || !entry.ui->squadButton) continue;
        entry.ui->squadButton->SetInteractable(true);
    }
}

// Builds the hidden call button for one roster index. Returns null when no template is set or it
// has no SquadUI, and the pool entry then simply has no button. With a null member the button is
// still made but keeps the template's sprites.
SquadUI* SquadManager::MakeButton(std::int32_t index, const SquadMember* member) {
    if (squadUIPrefab.empty()) return nullptr;
    GameObject* go = Instantiate(squadUIPrefab, squadUIPoolParent);
    SquadUI* ui = go ? go->GetComponent<SquadUI>() : nullptr;
    if (!ui) {
        Log::Error(kTag, "call-button template " + squadUIPrefab + " has no SquadUI");
        if (go) GameObject::Destroy(go);
        return nullptr;
    }
    go->SetActive(false);
    // Named by index so scripts and tools can find each one.
    go->name = "squadButton" + std::to_string(index);
    if (member) {
        if (ui->squadButton) {
            if (auto* face = ui->squadButton->gameObject->GetComponent<ui::Image>()) {
                face->SetSprite(member->squadButtonSprite);
            }
            Util::SetDisabledSprite(ui->squadButton, member->onCDSquadButtonSprite);
        }
        if (ui->imgToScale) ui->imgToScale->SetSprite(member->squadButtonSprite);
    }
    ui->squadUIIndex = index;
    return ui;
}

void SquadManager::StopAssistRoutine() {
    if (assistRoutine.generation == 0) return;  // none recorded
    assistRoutine.Stop();
    // Clearing the handle makes a second call return at the first check, so the member's flags are
    // not touched again.
    assistRoutine = {};
    if (currentAssistingMember) {
        // The stopped routine runs no further, so the member's state is settled here.
        // currentAssistingMember stays set, so DespawnSquad and CheckSquad can still reach the
        // member.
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

// Commits the calls recorded so far: a member marked with MarkSquadUsed appears in usedSquadList
// only after this runs.
void SquadManager::SaveSquadUsage() {
    usedSquadList = tempUsedList;
}

// Marking the same member twice adds it once, so the list holds no repeats from here.
void SquadManager::MarkSquadUsed(std::int32_t squadId) {
    if (std::find(tempUsedList.begin(), tempUsedList.end(), squadId) == tempUsedList.end()) {
        tempUsedList.push_back(squadId);
    }
}

// Removed from both lists at once, without waiting for SaveSquadUsage. With {1, 3} temporary and
// {1} used, readying 1 leaves {3} and an empty list.
void SquadManager::MarkSquadReady(std::int32_t squadId) {
    std::erase(tempUsedList, squadId);
    std::erase(usedSquadList, squadId);
}

void SquadManager::ClearSquadUsage() {
    usedSquadList.clear();
    tempUsedList.clear();
}

}  // namespace hf::game
