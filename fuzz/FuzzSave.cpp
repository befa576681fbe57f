// Any bytes as the save file: the reader either refuses the text or gives a record whose values
// are fitted to their ranges, and that record survives a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "lifecycle/SaveDataFit.h"
#include "lifecycle/SaveDataJson.h"
#include "platform/core/Log.h"
#include "platform/storage/Json.h"

namespace {
using hf::game::SaveData;

bool SameRecord(const SaveData& a, const SaveData& b) {
    return hf::DumpJson(hf::game::SaveDataToJson(a)) == hf::DumpJson(hf::game::SaveDataToJson(b));
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    hf::Log::SetEchoLevel(hf::LogLevel::Error);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> parseErrors;
    auto json = hf::ParseJson(text, "PlayerSave", &parseErrors);
    if (!json) {
        if (parseErrors.empty()) std::abort();
        return 0;
    }
    hf::JsonErrors errors("PlayerSave");
    auto record = hf::game::SaveDataFromJson(*json, errors);
    if (!record) return 0;
    std::vector<std::string> notes;
    hf::game::FitSaveData(*record, notes);
    (void)hf::game::TryParseSaveTime(record->lastActiveTime);

    // What the game writes back reads back as the same record, with nothing left to fit.
    const std::string written = hf::DumpJson(hf::game::SaveDataToJson(*record));
    auto again = hf::ParseJson(written, "PlayerSave");
    if (!again) std::abort();
    hf::JsonErrors againErrors("PlayerSave");
    auto reread = hf::game::SaveDataFromJson(*again, againErrors);
    if (!reread || !againErrors.empty()) std::abort();
    std::vector<std::string> againNotes;
    hf::game::FitSaveData(*reread, againNotes);
    if (!againNotes.empty() || !SameRecord(*record, *reread)) std::abort();
    return 0;
}
