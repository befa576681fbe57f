#pragma once
// The roster: one pooled member per character (character index = pool index), which of them is
// the player's soldier, the member now assisting, and the used-squad list the save file keeps.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace hf {
class Transform;
class GameObject;
}  // namespace hf

namespace hf::game {

class SquadMember;
class SquadUI;

struct SquadAndUI {
    SquadMember* member = nullptr;
    SquadUI* ui = nullptr;  // the call button
};

class SquadManager : public SceneSingleton<SquadManager> {
  public:
    // Template ids, one per character in character order ("squad_0".."squad_4").
    std::vector<std::string> squadMembers;
    Transform* squadPoolParent = nullptr;
    std::string squadUIPrefab;
    Transform* squadUIPoolParent = nullptr;
    GameObject* squadUILayout = nullptr;
    RoutineHandle assistRoutine;
    SquadMember* currentAssistingMember = nullptr;
    std::vector<std::int32_t> tempUsedList;
    std::vector<std::int32_t> usedSquadList;
    std::vector<SquadAndUI> squadPool;

    void Awake() override;
    void OnDestroy() override;

    // Start-up: builds the pool once and listens for the game start.
    void Initialize();
    void Instance_onGameStartEvent();
    void PoolSquadMember();
    // Makes member `squadId` the player's soldier under `spawnPoint`.
    void SpawnSquadMember(std::int32_t squadId, Transform* spawnPoint);
    // Hands every member its weapon: the equipped character the player's weapon, the others
    // their own. Level flow repeats it after SpawnSquadMember.
    void EquipSquad();

    SquadAndUI* GetSquadAndUI(std::int32_t squadId);
    std::vector<SquadAndUI>& GetSquadPoolList() { return squadPool; }

    void SetSquadButtonsInteractable(bool state);
    void ShowAvailableSquadMember();
    void ResetSquadButtons();
    void DisableSquadButtons();
    void EnableSquadButtons();
    void StopAssistRoutine();
    void DespawnSquad();
    void CheckSquad();
    void SaveSquadUsage();
    void ClearSquadUsage();
    // A pressed button's character joins the pending used list until its cooldown has run out,
    // so quitting during a cooldown does not skip it.
    void MarkSquadUsed(std::int32_t squadId);
    void MarkSquadReady(std::int32_t squadId);

    // The saved used-squad indices that fit the roster, in order; the rest are logged and left
    // out so a save from other content cannot point past the pool.
    std::vector<std::int32_t> ValidUsedIndices(const std::vector<std::int32_t>& saved) const;
    // The equipped character index clamped into the roster (logged when it had to move).
    std::int32_t ValidCharacterIndex(std::int32_t index) const;

  private:
    // Call button `index` for `member`, from the button template under the stack.
    SquadUI* MakeButton(std::int32_t index, const SquadMember* member);

    bool initialized_ = false;
    Subscription gameStartSubscription_;
    // The spawn point's previous children, kept between spawns so a stage change allocates nothing.
    std::vector<Transform*> movedOut_;
};

}  // namespace hf::game
