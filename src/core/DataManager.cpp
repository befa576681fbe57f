/*
 * Loads the player's save and writes a new one from the state of the live managers. LoadData keeps
 * the record in currentSaveData and then raises the load event, so listeners find it already set.
 * SaveData does not write that record back: Collect gathers a fresh one from the level, squad,
 * player, audio and tutorial singletons. A save file that cannot be used is moved aside, and the
 * load goes on without a record.
 */
#include "core/DataManager.h"

#include "services/audio/AudioManager.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"

#include "core/Const.h"
#include "core/GameManager.h"
#include "core/SaveDataJson.h"
#include "economy/Player.h"
#include "level/LevelManager.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "save";

// Moving the file away keeps the next SaveData from overwriting it. If the move fails, the load
// still goes on and the warning says so.
void KeepDamagedFile(std::string_view reason) {
    auto moved = Storage::MoveAside(Const::SAVE_PATH, "damaged");
    std::string line = std::string("PlayerSave cannot be used (") + std::string(reason) + ")";
    line += moved ? "; kept as " + *moved : "; it could not be moved aside";
    Log::Warning(kTag, line);
}
}  // namespace

void DataManager::Awake() {
    // The first manager wins: a later one destroys its own object and returns before touching
    // instance or dataPath.
    if (instance && instance != this) {
        GameObject::Destroy(gameObject);
        return;
    }
    instance = this;
    SceneManager::DontDestroyOnLoad(gameObject);
    // The first character of SAVE_PATH is cut before joining, because appending a path that begins
    // with a slash would replace the data folder instead of extending it.
    dataPath = (DataFolder::Path() / std::string(Const::SAVE_PATH).substr(1)).string();
}

void DataManager::OnDestroy() {
    // A duplicate removed by Awake also ends up here; without the test it would clear the pointer
    // to the surviving manager.
    if (instance == this) instance = nullptr;
}

std::optional<hf::game::SaveData> DataManager::ReadFromDisk() {
    FileReadResult file = Storage::Read(Const::SAVE_PATH);
    // No file is normal for a new player, so it gives an empty result without a warning or a move.
    if (file.missing()) return std::nullopt;
    if (!file.ok()) {
        KeepDamagedFile(file.error);
        return std::nullopt;
    }
    std::vector<std::string> parseErrors;
    std::optional<Json> json = ParseJson(file.text, "PlayerSave", &parseErrors);
    if (!json) {
        KeepDamagedFile(parseErrors.empty() ? "not JSON" : parseErrors.front());
        return std::nullopt;
    }
    JsonErrors errors("PlayerSave");
    std::optional<hf::game::SaveData> data = SaveDataFromJson(*json, errors);
    if (!data) {
        KeepDamagedFile(errors.empty() ? "no object" : errors.list().front());
        return std::nullopt;
    }
    // A field of the wrong type keeps its default; the rest of the record is still the player's.
    for (const std::string& e : errors.list()) Log::Warning(kTag, e);
    return data;
}

void DataManager::LoadData() {
    currentSaveData = ReadFromDisk();
    // Raised with or without a record, so listeners must cope with an empty currentSaveData.
    if (GameManager::instance) GameManager::instance->RaiseLoadEssentialsEvent();
}

hf::game::SaveData DataManager::Collect() {
    // The full name is needed because plain SaveData means the member function inside this class.
    // A manager that does not exist leaves its section at the defaults.
    hf::game::SaveData data;
    data.lastActiveTime = FormatSaveTime(Clock::Now());
    if (LevelManager* lm = LevelManager::instance) {
        data.levelData.currentLevel = lm->currentLevel;
        data.levelData.currentLevelSequence = lm->currentSequence;
        data.levelData.currentChallengeLevel = lm->currentChallengeLevel;
        data.levelData.highestChallengeLevel = lm->highestChallengeLevel;
    }
    if (SquadManager* sm = SquadManager::instance)
        data.levelData.usedSquadIndex = sm->usedSquadList;
    if (Player* p = Player::instance) p->WriteTo(data.playerData);
    if (AudioManager* a = AudioManager::instance) a->WriteTo(data.audioData);
    if (TutorialManager* t = TutorialManager::instance) {
        data.tutorialData.tutorialDones = t->CollectDones();
    } else if (instance && instance->currentSaveData) {
        // Without the tutorials the flags the save carried are kept as they were.
        data.tutorialData.tutorialDones = instance->currentSaveData->tutorialData.tutorialDones;
    }
    return data;
}

void DataManager::SaveData() {
    const std::string text = SaveDataToJson(Collect()).dump();
    if (StorageResult r = Storage::Write(Const::SAVE_PATH, text); !r) {
        // The earlier file is still whole (the write is atomic) and the game runs on.
        Log::Warning(kTag, r.error);
    }
}

void DataManager::DeleteSave() {
    if (Storage::Exists(Const::SAVE_PATH)) {
        if (StorageResult r = Storage::Delete(Const::SAVE_PATH); !r) Log::Warning(kTag, r.error);
    }
    // Set whether or not there was a file to delete. The record already in memory is not cleared
    // here.
    if (GameManager::instance) GameManager::instance->isReset = true;
    Log::Info(kTag, "Game reseted please restart game");
}

}  // namespace hf::game
