/*
 * Holds preferences as one JSON object in memory and writes the whole object back to its file.
 * Load fills the object, getters read it, and setters change it and set dirty_, which Save needs
 * before it writes. The static calls at the end share one store, reached through Store(), which
 * loads it on first use and again when the data folder changes. Each static change is followed by
 * a save.
 */
#include "platform/storage/Preferences.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <utility>

#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"

namespace hf {

PreferenceStore::PreferenceStore(std::string fileName) : fileName_(std::move(fileName)) {}

// Starts by resetting all state, so every early return leaves an empty, writable store and unsaved
// changes are dropped.
void PreferenceStore::Load() {
    values_ = Json::object();
    dirty_ = false;
    writable_ = true;
    FileReadResult file = Storage::Read(fileName_);
    if (file.missing()) return;

    std::string problem;
    if (!file.ok()) {
        problem = file.error;
    } else if (ReadText(file.text, &problem)) {
        return;
    }
    Log::Warning("storage", "Preferences start empty: " + problem);
    // Moving the file frees its name, so a later Save creates a new file there instead of
    // replacing the one that failed to load.
    if (!Storage::MoveAside(fileName_)) {
        writable_ = false;
        Log::Error("storage", fileName_ +
                                  ": the damaged file could not be moved aside; "
                                  "preferences will not be saved over it");
    }
}

bool PreferenceStore::ReadText(std::string_view text, std::string* problem) {
    // With a list to fill, ParseJson does not log; the first error goes back to Load, which logs
    // it once.
    std::vector<std::string> errors;
    auto parsed = ParseJson(text, fileName_, &errors);
    if (!parsed) {
        *problem = errors.empty() ? fileName_ + ": cannot parse" : errors.front();
        return false;
    }
    if (!parsed->is_object()) {
        *problem = fileName_ + ": expected an object of preferences, found " +
                   std::string(JsonTypeName(*parsed));
        return false;
    }
    // Assigned only after both checks, so a refused text leaves the values as they were, which is
    // empty when Load calls.
    values_ = std::move(*parsed);
    return true;
}

StorageResult PreferenceStore::Save() {
    // Checked before dirty_, so a blocked store reports failure even with nothing to write. Only
    // another Load lifts the block.
    if (!writable_) {
        return StorageResult{false, fileName_ + ": not saved, the damaged file is still in place"};
    }
    if (!dirty_) return StorageResult{true, {}};
    StorageResult r = Storage::Write(fileName_, DumpJson(values_));
    // After a failed write the flag stays set, so the next Save tries again.
    if (r.ok) dirty_ = false;
    return r;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    return values_.contains(key);
}

std::int32_t PreferenceStore::GetInt(std::string_view key, std::int32_t fallback) const {
    auto it = values_.find(key);
    // A fractional number such as 2.5 gives the fallback; it is not rounded.
    if (it == values_.end() || !it->is_number_integer()) return fallback;
    auto v = JsonToInt(*it);
    return v ? *v : fallback;
}

float PreferenceStore::GetFloat(std::string_view key, float fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    return ReadFloat(*it, fallback);
}

std::string PreferenceStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->is_string()) return std::string(fallback);
    return it->get<std::string>();
}

void PreferenceStore::SetInt(std::string_view key, std::int32_t value) {
    values_[std::string(key)] = value;
    dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    // The value already under the key stays and dirty_ is not touched.
    if (!std::isfinite(value)) {
        Log::Info("storage", "Refused preference '" + std::string(key) + "': not a finite number");
        return;
    }
    values_[std::string(key)] = FloatToJson(value);
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
    dirty_ = true;
}

void PreferenceStore::DeleteKey(std::string_view key) {
    // Erasing an absent key removes 0 entries, so it causes no write.
    if (values_.erase(std::string(key)) > 0) dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    // Must be tested before the values are replaced, as afterwards the object is always empty.
    if (!values_.empty()) dirty_ = true;
    values_ = Json::object();
}

namespace {
struct SharedPreferences {
    PreferenceStore store;
    std::filesystem::path folder;
    // Setting the data folder again, even to the same path, means its files may have been
    // replaced (a test's fresh folder, a deleted save): what was read from the old one is stale.
    std::uint64_t generation = 0;
    bool loaded = false;
};
// A function-local static is built on the first call, so static initialisers elsewhere can use
// preferences too.
SharedPreferences& Shared() {
    static SharedPreferences s;
    return s;
}
}  // namespace

PreferenceStore& Preferences::Store() {
    SharedPreferences& s = Shared();
    const std::filesystem::path folder = DataFolder::Path();
    const std::uint64_t generation = DataFolder::Generation();
    // The path alone is not enough: the same folder set again keeps its path but changes the
    // generation.
    if (!s.loaded || folder != s.folder || generation != s.generation) {
        s.folder = folder;
        s.generation = generation;
        s.loaded = true;
        s.store.Load();
    }
    return s.store;
}

bool Preferences::HasKey(std::string_view key) {
    return Store().HasKey(key);
}
std::int32_t Preferences::GetInt(std::string_view key, std::int32_t fallback) {
    return Store().GetInt(key, fallback);
}
float Preferences::GetFloat(std::string_view key, float fallback) {
    return Store().GetFloat(key, fallback);
}
std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    return Store().GetString(key, fallback);
}
void Preferences::SetInt(std::string_view key, std::int32_t value) {
    Store().SetInt(key, value);
    // Cheap when nothing changed, since Save returns early on a clean store.
    Save();
}
void Preferences::SetFloat(std::string_view key, float value) {
    Store().SetFloat(key, value);
    Save();
}
void Preferences::SetString(std::string_view key, std::string_view value) {
    Store().SetString(key, value);
    Save();
}
void Preferences::DeleteKey(std::string_view key) {
    Store().DeleteKey(key);
    Save();
}
void Preferences::DeleteAll() {
    Store().DeleteAll();
    Save();
}
StorageResult Preferences::Save() {
    return Store().Save();
}
void Preferences::Reload() {
    // Only clears the flag; the next Store() call does the loading.
    Shared().loaded = false;
}

}  // namespace hf
