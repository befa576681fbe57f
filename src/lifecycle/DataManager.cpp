#include "lifecycle/DataManager.h"

#include <filesystem>
#include <system_error>

#include "services/audio/AudioManager.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"

#include "economy/Player.h"
#include "level/LevelManager.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/SaveDataFit.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Clock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Storage.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "save";
// A save is a few kilobytes; a file far larger is not one.
constexpr std::size_t kMaxSaveBytes = 1u << 20;

// What the file read at start-up still needs before a save may replace it: to be moved aside
// (damaged) or copied aside (values fitted). Until that has worked no save is written, so the
// player's file is never lost to a full disk; each save tries again.
struct OwedAside {
    enum class Kind { None, Move, Copy };
    Kind kind = Kind::None;
    std::string text;  // the file as it was, for a copy
    bool warned = false;
};
OwedAside& Owed() {
    static OwedAside owed;
    return owed;
}

void KeepDamagedFile(std::string_view reason) {
    auto moved = Storage::MoveAside(Const::SAVE_PATH, "damaged");
    std::string line = std::string("PlayerSave cannot be used (") + std::string(reason) + ")";
    line += moved ? "; kept as " + *moved
                  : "; it could not be moved aside, and is not saved over until it is";
    if (!moved && Owed().kind == OwedAside::Kind::None) Owed() = {OwedAside::Kind::Move, {}, false};
    Log::Warning(kTag, line);
}

bool SaveFileIsThere() {
    const auto path = DataFolder::Resolve(Const::SAVE_PATH);
    std::error_code ec;
    return path && std::filesystem::symlink_status(*path, ec).type() !=
                       std::filesystem::file_type::not_found;
}

// True when nothing is owed any more.
bool PayOwedAside() {
    OwedAside& owed = Owed();
    switch (owed.kind) {
        case OwedAside::Kind::None:
            return true;
        case OwedAside::Kind::Move:
            if (!SaveFileIsThere()) break;
            if (!Storage::MoveAside(Const::SAVE_PATH, "damaged")) return false;
            break;
        case OwedAside::Kind::Copy:
            if (!Storage::KeepCopy(Const::SAVE_PATH, owed.text, "unusable")) return false;
            break;
    }
    owed = {};
    return true;
}

SaveContentCounts ContentCounts() {
    SaveContentCounts counts;
    if (GameManager* gm = GameManager::instance) {
        counts.weapons = gm->gameData.fullWeaponList.size();
        counts.characters = gm->baseUpgradesList.size();
        // An empty price list is content without prices (a test scene), not a maxed-out rule.
        if (!gm->hpUpgradeRule.upgradeCost.empty()) {
            counts.hpUpgrades = static_cast<std::int32_t>(gm->hpUpgradeRule.upgradeCost.size());
        }
        for (const auto& rule : gm->baseUpgradesList) {
            counts.characterUpgrades.push_back(
                rule ? static_cast<std::int32_t>(rule->upgradeCost.size()) : 0);
        }
    }
    const LevelManager* lm = LevelManager::instance;
    if (lm) counts.challengeLevels = lm->endGameLevelProgress.size();
    if (lm && DataManager::instance && DataManager::instance->authoredStages) {
        counts.stagesOf = [lm, stages = DataManager::instance->authoredStages](
                              std::int32_t level, bool endGame) -> std::int32_t {
            const auto& list = endGame ? lm->endGameLevelProgress : lm->levelProgress;
            if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return 0;
            const LevelManager::LevelProgress& record = list[static_cast<std::size_t>(level)];
            return stages(record.mapIndex, record.setIndex);
        };
    }
    return counts;
}
}  // namespace

void DataManager::Awake() {
    if (!ClaimInstance()) return;
    dataPath = (DataFolder::Path() / std::string(Const::SAVE_PATH).substr(1)).string();
}

void DataManager::OnDestroy() {
    ReleaseInstance();
}

std::optional<hf::game::SaveData> DataManager::ParseSaveText(std::string_view text,
                                                             const SaveContentCounts& counts,
                                                             std::vector<std::string>& unusable,
                                                             std::string& refusal) {
    std::vector<std::string> parseErrors;
    std::optional<Json> json = ParseJsonKeepingRest(text, "PlayerSave", &parseErrors, unusable);
    if (!json) {
        refusal = parseErrors.empty() ? "not JSON" : parseErrors.front();
        return std::nullopt;
    }
    JsonErrors errors("PlayerSave");
    std::optional<hf::game::SaveData> data = SaveDataFromJson(*json, errors);
    if (!data) {
        refusal = errors.empty() ? "no object" : errors.list().front();
        return std::nullopt;
    }
    // A field of the wrong type keeps its default and a number out of range is fitted; the rest
    // of the record is still the player's. The caller copies the file as it was aside first, so
    // the next save, which writes the fitted values, cannot destroy what the player had.
    unusable.insert(unusable.end(), errors.list().begin(), errors.list().end());
    FitSaveData(*data, unusable, counts);
    return data;
}

std::optional<hf::game::SaveData> DataManager::ReadFromDisk() {
    FileReadResult file = Storage::Read(Const::SAVE_PATH, kMaxSaveBytes);
    if (file.missing()) return std::nullopt;
    if (!file.ok()) {
        KeepDamagedFile(file.error);
        return std::nullopt;
    }
    std::vector<std::string> unusable;
    std::string refusal;
    std::optional<hf::game::SaveData> data =
        ParseSaveText(file.text, ContentCounts(), unusable, refusal);
    if (!data) {
        KeepDamagedFile(refusal);
        return std::nullopt;
    }
    if (!unusable.empty()) {
        for (const std::string& e : unusable) Log::Warning(kTag, e);
        auto kept = Storage::KeepCopy(Const::SAVE_PATH, file.text, "unusable");
        // A read on regaining focus finds the same file again; one warning is enough.
        if (!kept && Owed().kind == OwedAside::Kind::None) {
            Owed() = {OwedAside::Kind::Copy, std::move(file.text), false};
        }
        Log::Warning(kTag, "PlayerSave had " + std::to_string(unusable.size()) +
                               (unusable.size() == 1 ? " value" : " values") +
                               " the game cannot use" +
                               (kept ? "; the file as it was is kept as " + *kept
                                     : std::string("; no copy could be kept, so it is not saved "
                                                   "over until one is")));
    }
    return data;
}

void DataManager::LoadData() {
    Owed() = {};
    currentSaveData = ReadFromDisk();
    if (GameManager::instance) GameManager::instance->RaiseLoadEssentialsEvent();
}

hf::game::SaveData DataManager::Collect() {
    hf::game::SaveData data;
    // Stamped at the moment of collecting, so two calls give different records even if nothing
    // else has changed.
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
    if (!PayOwedAside()) {
        // Playing goes on; the next save tries the copy again. Said once, not at every save.
        if (!Owed().warned) {
            Log::Warning(kTag,
                         "PlayerSave not saved: the file as it was could not be kept aside "
                         "first; trying again at the next save");
            Owed().warned = true;
        }
        return;
    }
    const std::string text = SaveDataToJson(Collect()).dump();
    if (StorageResult r = Storage::Write(Const::SAVE_PATH, text); !r) {
        // The earlier file is still whole (the write is atomic) and the game runs on.
        Log::Warning(kTag, r.error);
    }
}

void DataManager::DeleteSave() {
    // With no file there is nothing to delete, so a missing one is not logged as a failure.
    if (Storage::Exists(Const::SAVE_PATH)) {
        if (StorageResult r = Storage::Delete(Const::SAVE_PATH); !r) Log::Warning(kTag, r.error);
    }
    // Set even if there was no file or the deletion failed. The running game still holds its
    // progress, and another save would write it back. SaveData does not look at this flag itself,
    // so the code that calls it has to.
    if (GameManager::instance) GameManager::instance->isReset = true;
    Log::Info(kTag, "Game reseted please restart game");
}

}  // namespace hf::game
