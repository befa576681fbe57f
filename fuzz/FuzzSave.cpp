// Any bytes as the save file, read the way the game reads it at start-up (the reader that keeps
// the rest of a partly damaged record, then the fitting to the shipped content): the text is
// refused with a reason, or gives a record that survives a write and a read unchanged with
// nothing left to fit.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "content/GameContent.h"
#include "economy/GameData.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/SaveDataFit.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"

namespace {
using hf::game::SaveContentCounts;
using hf::game::SaveData;

struct Shipped {
    hf::game::GameContent content;
    SaveContentCounts counts;
};

// The counts the game fits a save to, from the shipped balance and levels.
const Shipped& ShippedContent() {
    static const Shipped shipped = [] {
        Shipped s;
        std::vector<std::string> problems;
        s.content.Load(HOLDFIRE_ASSETS_DIR, problems);
        hf::game::GameData balance;
        balance.Load(hf::game::GameData::DefaultPath(HOLDFIRE_ASSETS_DIR), problems);
        s.counts.weapons = balance.fullWeaponList.size();
        s.counts.hpUpgrades = static_cast<std::int32_t>(balance.HPUpgrade.upgradeCost.size());
        for (const hf::game::BaseUpgradeClass* rule :
             {static_cast<const hf::game::BaseUpgradeClass*>(&balance.goldUpgrade),
              static_cast<const hf::game::BaseUpgradeClass*>(&balance.weaponDamageUpgrade),
              static_cast<const hf::game::BaseUpgradeClass*>(&balance.doubleShotUpgrade),
              static_cast<const hf::game::BaseUpgradeClass*>(&balance.criticalChanceUpgrade),
              static_cast<const hf::game::BaseUpgradeClass*>(&balance.weaponDiscountUpgrade)}) {
            s.counts.characterUpgrades.push_back(
                static_cast<std::int32_t>(rule->upgradeCost.size()));
        }
        s.counts.characters = s.counts.characterUpgrades.size();
        s.counts.challengeLevels = s.content.levels.endGameLevelProgress.size();
        const hf::game::GameContent* content = &s.content;
        s.counts.stagesOf = [content](std::int32_t level, bool endGame) -> std::int32_t {
            const auto& list =
                endGame ? content->levels.endGameLevelProgress : content->levels.levelProgress;
            if (level < 0 || static_cast<std::size_t>(level) >= list.size()) return 0;
            const auto& record = list[static_cast<std::size_t>(level)];
            const hf::game::MapSceneContent* map = content->FindMap(record.mapIndex);
            if (!map || record.setIndex < 0 ||
                static_cast<std::size_t>(record.setIndex) >= map->sets.size()) {
                return 0;
            }
            return static_cast<std::int32_t>(
                map->sets[static_cast<std::size_t>(record.setIndex)].sequence.size());
        };
        if (!problems.empty()) std::abort();
        return s;
    }();
    return shipped;
}

std::string Written(const SaveData& d) {
    return hf::DumpJson(hf::game::SaveDataToJson(d));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    (void)ShippedContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SaveContentCounts& counts = ShippedContent().counts;
    std::vector<std::string> unusable;
    std::string refusal;
    auto record = hf::game::DataManager::ParseSaveText(text, counts, unusable, refusal);
    if (!record) {
        if (refusal.empty()) std::abort();
        return 0;
    }
    (void)hf::game::TryParseSaveTime(record->lastActiveTime);

    // What the game writes back reads back as the same record, with nothing left to fit.
    const std::string written = Written(*record);
    std::vector<std::string> again;
    std::string againRefusal;
    auto reread = hf::game::DataManager::ParseSaveText(written, counts, again, againRefusal);
    if (!reread || !again.empty() || Written(*reread) != written) std::abort();
    return 0;
}
