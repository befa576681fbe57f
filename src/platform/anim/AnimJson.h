#pragma once
// Small helpers for reading animation content: every problem becomes one
// "file: /json/pointer: reason" line and the reader keeps going, so one run lists them all.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf::animjson {

using Json = nlohmann::json;

class Reader {
  public:
    Reader(std::string_view file, std::vector<std::string>& errors)
        : file_(file), errors_(errors) {}

    void Error(std::string_view path, std::string_view reason);
    std::size_t errorCount() const { return errors_.size() - start_; }
    const std::string& file() const { return file_; }

    // Each returns nothing (and reports) for a present value of the wrong type; a missing key
    // returns nothing silently unless `required`.
    std::optional<float> Number(const Json& obj, const char* key, const std::string& path,
                                bool required = false);
    std::optional<int> Integer(const Json& obj, const char* key, const std::string& path,
                               bool required = false);
    std::optional<bool> Bool(const Json& obj, const char* key, const std::string& path);
    std::optional<std::string> String(const Json& obj, const char* key, const std::string& path,
                                      bool required = false);
    std::optional<Vec3> Vector3(const Json& obj, const char* key, const std::string& path,
                                bool required = false);
    std::optional<Color> ColorValue(const Json& obj, const char* key, const std::string& path);
    // The array under `key` (nullptr when missing or not an array; the latter is reported).
    const Json* Array(const Json& obj, const char* key, const std::string& path,
                      bool required = false);
    bool IsObject(const Json& v, const std::string& path);

  private:
    std::string file_;
    std::vector<std::string>& errors_;
    std::size_t start_ = errors_.size();
};

inline std::string Child(const std::string& path, std::string_view key) {
    return path + "/" + std::string(key);
}
inline std::string Child(const std::string& path, std::size_t index) {
    return path + "/" + std::to_string(index);
}

// True for a bare file name that cannot leave its folder ("a.json", not "../a" or "x/a").
bool IsBareFileName(std::string_view name);
// Reads a whole file; nothing when it cannot be opened.
std::optional<std::string> ReadFile(const std::string& path);

}  // namespace hf::animjson
