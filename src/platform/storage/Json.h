#pragma once
// JSON for files on disk: nlohmann's ordered_json keeps keys in the order they were written, so a
// record comes out in its declaration order. Floats are 32-bit in the game and must read back
// bit for bit, so they are stored as the shortest decimal that rounds to the same float (0.1f is
// written as 0.1, not as 0.10000000149011612).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/storage/JsonText.h"

namespace hf {

using Json = nlohmann::ordered_json;

// The shortest decimal text of `value` that reads back as the same float ("0.1", "1e-45", "-0").
// Infinities and NaN, which JSON cannot hold, give "null".
std::string FloatToJsonText(float value);
// A JSON number holding `value` so that dump() prints its shortest form (null for inf/NaN).
Json FloatToJson(float value);
// Reads an integer, fractional or exponent-form JSON number as a float; a number written by
// FloatToJson gives back the very same bits. Nothing, with `reason` set, for any other type or a
// value out of float range.
std::optional<float> JsonToFloat(const Json& value, std::string* reason = nullptr);
// The float under `value`, or `fallback` when it is not a number in float range.
float ReadFloat(const Json& value, float fallback);

// Parses `text`; on failure adds "file: parse error at line L, column C (byte B): reason" to
// `errors`, or logs it when `errors` is null, and returns nothing. Text nested deeper than
// kMaxJsonDepth is refused the same way.
std::optional<Json> ParseJson(std::string_view text, std::string_view file,
                              std::vector<std::string>* errors = nullptr);
// The same, but a number too large for a double (1e400, or an integer of 400 digits) does not
// refuse the whole text: it reads
// as null, so the reader of that field reports it and keeps the rest. Each such number adds
// "file: line L, column C: the number 1e400 is out of range; read as null" to `replaced`.
std::optional<Json> ParseJsonKeepingRest(std::string_view text, std::string_view file,
                                         std::vector<std::string>* errors,
                                         std::vector<std::string>& replaced);
// Text of `value` (compact when indent < 0). Strings that are not valid UTF-8 are written with
// replacement characters instead of failing, so saving never throws.
std::string DumpJson(const Json& value, int indent = -1);

// Collects the problems found while reading one file, each as "file: json/path: reason".
class JsonErrors {
  public:
    explicit JsonErrors(std::string file) : file_(std::move(file)) {}
    void Add(std::string_view path, std::string_view reason);
    bool empty() const { return list_.empty(); }
    const std::vector<std::string>& list() const { return list_; }
    const std::string& file() const { return file_; }

  private:
    std::string file_;
    std::vector<std::string> list_;
};

// Reads the fields of one JSON object into a record. A missing key keeps the record's default; a
// key of the wrong type keeps the default too and is reported. Paths are JSON pointers
// ("/playerData/playerGold").
class JsonRecordReader {
  public:
    JsonRecordReader(const Json& object, JsonErrors& errors, std::string path = {});

    // False when the object is absent (a missing child) or was not an object.
    bool present() const { return object_ != nullptr; }
    const std::string& path() const { return path_; }

    bool Read(std::string_view key, bool& out) const;
    bool Read(std::string_view key, std::int32_t& out) const;
    bool Read(std::string_view key, float& out) const;
    bool Read(std::string_view key, double& out) const;
    bool Read(std::string_view key, std::string& out) const;
    // A list is taken whole or not at all: one bad element keeps the default list.
    bool Read(std::string_view key, std::vector<bool>& out) const;
    bool Read(std::string_view key, std::vector<std::int32_t>& out) const;
    bool Read(std::string_view key, std::vector<float>& out) const;
    bool Read(std::string_view key, std::vector<std::string>& out) const;

    // The nested object under `key`; not present when missing (silently) or not an object
    // (reported).
    JsonRecordReader Child(std::string_view key) const;
    // The raw value under `key`, or null when missing.
    const Json* Find(std::string_view key) const;

  private:
    JsonRecordReader(JsonErrors& errors, std::string path)
        : errors_(&errors), path_(std::move(path)) {}
    std::string PathOf(std::string_view key) const;
    template <class T, class Convert>
    bool ReadList(std::string_view key, std::vector<T>& out, Convert convert) const;

    const Json* object_ = nullptr;
    JsonErrors* errors_;
    std::string path_;
};

// Converters shared by the reader; each sets `reason` when it refuses the value.
std::optional<std::int32_t> JsonToInt(const Json& value, std::string* reason = nullptr);
std::optional<bool> JsonToBool(const Json& value, std::string* reason = nullptr);
std::optional<std::string> JsonToString(const Json& value, std::string* reason = nullptr);
// "string", "number", "object", ... for messages.
std::string_view JsonTypeName(const Json& value);
// A key as a JSON pointer segment: "~" becomes "~0" and "/" becomes "~1".
std::string EscapePointer(std::string_view key);

}  // namespace hf
