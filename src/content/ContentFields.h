#pragma once
// Strict reading of authored JSON objects: every field is checked for its type and range, a
// required field must be there, and a key nobody reads is reported (it is almost always a typo
// that would otherwise silently keep a default). Each problem is one "file: json/path: reason".
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/storage/Json.h"

namespace hf::game {

// The first entry of authored `items` whose `key` field (an id or a name) is `id`, or none:
// every list of looks, templates and points is looked up the same way, first match wins.
template <class Range, class Key>
auto FindById(Range& items, Key key, std::string_view id) -> decltype(&*std::begin(items)) {
    for (auto& item : items) {
        if (std::string_view(item.*key) == id) return &item;
    }
    return nullptr;
}

class ContentFields {
  public:
    // Reports when `value` is not an object (then every read keeps its default).
    ContentFields(const Json& value, std::string path, JsonErrors& errors);
    ~ContentFields();
    ContentFields(const ContentFields&) = delete;
    ContentFields& operator=(const ContentFields&) = delete;

    bool isObject() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }
    std::string PathOf(std::string_view key) const;
    JsonErrors& errors() const { return *errors_; }

    static constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();
    static constexpr float kFloatMax = std::numeric_limits<float>::max();

    void Int(std::string_view key, std::int32_t& out, bool required, std::int32_t min = 0,
             std::int32_t max = kIntMax);
    void Float(std::string_view key, float& out, bool required, float min = 0,
               float max = kFloatMax);
    void Bool(std::string_view key, bool& out);
    void String(std::string_view key, std::string& out, bool required);
    void Vector3(std::string_view key, Vec3& out, bool required);
    void Vector2(std::string_view key, Vec2& out, bool required);
    // An enumeration given by one of `names` or by its number (0 .. maxNumber).
    void Enum(std::string_view key, std::int32_t& out,
              std::initializer_list<std::string_view> names, std::int32_t maxNumber);
    // The array under `key` with at least `minCount` elements; nullptr (reported when required or
    // of the wrong type) otherwise.
    const Json* Array(std::string_view key, bool required, std::size_t minCount = 0);
    // The object under `key`; nullptr (reported when required or not an object) otherwise.
    const Json* Object(std::string_view key, bool required);
    // The raw value, marked as read; nullptr when missing.
    const Json* Raw(std::string_view key);

  private:
    const Json* Take(std::string_view key, bool required);

    const Json* object_ = nullptr;
    std::string path_;
    JsonErrors* errors_;
    std::vector<std::string> read_;
};

// Reads a JSON array of three numbers; false with `reason` otherwise.
bool JsonToVec3(const Json& value, Vec3& out, std::string& reason);

// The path of element `i` of the array at `path`.
std::string IndexPath(const std::string& path, std::size_t i);

// An optional colour under `key` given as 3 or 4 numbers from 0 to 1 (alpha 1 when left out).
void ReadColorArray(ContentFields& f, std::string_view key, Color& out);

// The whole text of the authored file `name` in `assetsDir`, or nothing with one problem
// "name: /: cannot be read: reason" added to `problems`.
std::optional<std::string> ReadContentText(const std::filesystem::path& assetsDir,
                                           const std::string& name,
                                           std::vector<std::string>& problems);

// The load step every content file shares: parses `text` (a parse error is one problem with its
// line and column), hands the root object to `read` and appends what the reading reported, each
// as "file: json/path: reason". True when `file` had no problem. `read` takes a ContentFields&
// and reports through its errors().
template <class Read>
bool ReadContentFile(std::string_view text, const std::string& file,
                     std::vector<std::string>& problems, Read&& read) {
    std::optional<Json> json = ParseJson(text, file, &problems);
    if (!json) return false;
    JsonErrors errors(file);
    {
        ContentFields root(*json, "", errors);
        read(root);
    }
    problems.insert(problems.end(), errors.list().begin(), errors.list().end());
    return errors.empty();
}

}  // namespace hf::game
