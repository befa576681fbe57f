#pragma once
// Key-value preferences kept in one JSON file of the data folder. Values are ints, floats or
// strings. A file that cannot be read is moved aside (and logged), so a damaged file is never
// silently replaced by an empty one.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/storage/Json.h"
#include "platform/storage/Storage.h"

namespace hf {

class PreferenceStore {
  public:
    static constexpr std::string_view kDefaultFile = "preferences.json";

    explicit PreferenceStore(std::string fileName = std::string(kDefaultFile));

    // Reads the file (a missing file gives an empty store). A damaged file is moved aside and the
    // store starts empty. When it cannot even be moved aside, saving is refused, so the file is
    // kept for whoever can repair it.
    void Load();
    // The reading part of Load: the values of `text`, or false with `problem` set and the values
    // left empty. No file is touched.
    bool ReadText(std::string_view text, std::string* problem);
    // Writes the file atomically when something changed since the last load or save.
    StorageResult Save();

    bool HasKey(std::string_view key) const;
    // The stored value, or `fallback` when the key is missing or holds another type (an int is
    // read as a float, as a float field accepts whole numbers).
    std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    void SetInt(std::string_view key, std::int32_t value);
    // Infinities and NaN cannot be stored in JSON: refused with a log line.
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    bool writable() const { return writable_; }
    bool dirty() const { return dirty_; }
    const std::string& fileName() const { return fileName_; }
    const Json& values() const { return values_; }

  private:
    std::string fileName_;
    Json values_ = Json::object();
    bool dirty_ = false;
    bool writable_ = true;
};

// The game's preferences in the current data folder. Every change is written at once: they change
// rarely, and a preference set just before a crash should not be lost. The store is read again
// when the data folder changes (tests and --data-dir).
class Preferences {
  public:
    static bool HasKey(std::string_view key);
    static std::int32_t GetInt(std::string_view key, std::int32_t fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0.0f);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, std::int32_t value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static StorageResult Save();
    // Forget what was read, so the next call reads the file again.
    static void Reload();

  private:
    static PreferenceStore& Store();
};

}  // namespace hf
