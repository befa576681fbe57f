#pragma once
// Owner of the save file: reads it once at start-up, writes it when the game lifecycle asks, and
// deletes it on request.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "lifecycle/SaveData.h"
#include "lifecycle/SaveDataFit.h"
#include "platform/core/Component.h"
#include "platform/core/SceneSingleton.h"

namespace hf::game {

class DataManager : public SceneSingleton<DataManager> {
  public:
    // The record read at start-up; none on a first launch. Saving does not change it.
    std::optional<hf::game::SaveData> currentSaveData;
    // Data folder + "/PlayerSave".
    std::string dataPath;
    // How many stages the set `setIndex` of map scene `mapIndex` has (0: no such set), so that a
    // saved stage past its level can be fitted, and the file kept aside, when it is read.
    std::function<std::int32_t(std::int32_t mapIndex, std::int32_t setIndex)> authoredStages;

    void Awake() override;
    void OnDestroy() override;

    // Reads the file, then raises the load-essentials broadcast.
    void LoadData();
    // Writes every field as it is now. A failed write keeps the earlier file.
    void SaveData();
    // Removes the file and stops all saving until the application restarts.
    void DeleteSave();

    // The record built from the running game, as SaveData() writes it.
    static hf::game::SaveData Collect();
    // Reads and parses the file. Missing: none. Unreadable or unparsable: moved aside with a time
    // stamp (so the next save cannot destroy it), logged, then none.
    static std::optional<hf::game::SaveData> ReadFromDisk();
    // The reading part of ReadFromDisk, on the file's text: the record, fitted to `counts`, with
    // a line in `unusable` for every value that was not used as it stood; or nothing, with the
    // reason in `refusal`, when the text holds no record at all.
    static std::optional<hf::game::SaveData> ParseSaveText(std::string_view text,
                                                           const SaveContentCounts& counts,
                                                           std::vector<std::string>& unusable,
                                                           std::string& refusal);
};

}  // namespace hf::game
