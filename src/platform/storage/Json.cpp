/*
 * Turns JSON text into documents and JSON values into checked C++ values, with problems returned
 * as readable text. Text passes a nesting check before the parser sees it, and a failure there
 * ends in one message for the caller's list or the log. The converters take one value and give
 * back nothing plus a reason when it does not fit. JsonRecordReader looks keys up in one object,
 * runs those converters and files each reason in JsonErrors under the path of the value. A reader
 * holds pointers to the document and the error list, so both must outlive it.
 */
#include "platform/storage/Json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/Log.h"

namespace hf {

namespace {
// Largest magnitude that still rounds to FLT_MAX rather than to infinity (FLT_MAX plus half an
// ulp; exactly half rounds to even, which is infinity).
constexpr double kFloatRoundLimit = 0x1.ffffffp+127;

// Without a precision, to_chars writes the fewest digits that still read back as the same float.
// It would write NaN and infinity as words JSON does not know, so callers test isfinite first. It
// adds no terminating NUL, hence the string is built from the range.
std::string ShortestText(float value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    if (ec != std::errc{}) return "null";
    return std::string(buf, end);
}

// The double that the shortest decimal of `value` parses to; this is what FloatToJson stores and
// what the file gives back after a dump and a parse.
double StoredDouble(float value) {
    const std::string text = ShortestText(value);
    return std::strtod(text.c_str(), nullptr);
}

void SetReason(std::string* reason, std::string text) {
    if (reason) *reason = std::move(text);
}

}  // namespace

// Escapes a key as one step of a JSON Pointer: "a/b~c" becomes "a~1b~0c". Each input character is
// handled once, so the '~' written for a slash is not escaped again. Were '~' left alone, the key
// "a~1b" would read the same as the key "a/b".
std::string EscapePointer(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '~') {
            out += "~0";
        } else if (c == '/') {
            out += "~1";
        } else {
            out += c;
        }
    }
    return out;
}

std::string FloatToJsonText(float value) {
    if (!std::isfinite(value)) return "null";
    return ShortestText(value);
}

// A non-finite value does not survive a round trip: it is stored as null, which JsonToFloat
// refuses and ReadFloat turns into its fallback.
Json FloatToJson(float value) {
    if (!std::isfinite(value)) return Json(nullptr);
    // Stored as the double nearest to the shortest decimal, not as the float widened: nlohmann
    // prints a double in its own shortest form, so 0.1f comes out as "0.1".
    return Json(StoredDouble(value));
}

std::optional<float> JsonToFloat(const Json& value, std::string* reason) {
    // is_number_integer() is also true for unsigned numbers. They are kept out of this branch
    // because a value above the int64 maximum would come out negative.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return static_cast<float>(value.get<std::int64_t>());
    }
    if (value.is_number_unsigned()) return static_cast<float>(value.get<std::uint64_t>());
    if (!value.is_number_float()) {
        SetReason(reason, "expected a number, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    const double d = value.get<double>();
    // This must come before the cast to float below, which is undefined for values beyond the
    // float range. The text "3.4028235e38", the shortest form of FLT_MAX, is slightly above
    // FLT_MAX yet passes; 3.5e38 is refused.
    if (!std::isfinite(d) || std::fabs(d) >= kFloatRoundLimit) {
        SetReason(reason, "the number is out of the range of a 32-bit float");
        return std::nullopt;
    }
    // Narrowing the double directly can round differently from the decimal it came from (double
    // rounding). The float we wrote is the one whose shortest text parses to this double; it is
    // the nearest float or one of its two neighbours.
    const float nearest = static_cast<float>(d);
    // Next to FLT_MAX one neighbour is infinite, which the isfinite test in the loop drops before
    // StoredDouble would turn it into text.
    const float candidates[] = {nearest, std::nextafter(nearest, -INFINITY),
                                std::nextafter(nearest, INFINITY)};
    for (float c : candidates) {
        // The nearest float is tried first, so a zero keeps the sign of d (-0.0 == 0.0).
        if (std::isfinite(c) && StoredDouble(c) == d) return c;
    }
    // Reached when no candidate's shortest text gives d, as with a hand-written 0.1234567890123.
    // Ordinary rounding is right then. For 0.1 the loop already returned 0.1f, whose shortest text
    // is "0.1".
    return nearest;
}

// The reason is dropped, so a caller cannot tell null, a wrong type and an out-of-range number
// apart: all give the fallback.
float ReadFloat(const Json& value, float fallback) {
    auto f = JsonToFloat(value);
    return f ? *f : fallback;
}

// Accepts any number with a whole value in range, however it is spelled: 3, 3.0 and 3e0 all give
// 3. Nothing is rounded or clamped.
std::optional<std::int32_t> JsonToInt(const Json& value, std::string* reason) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    // Tested before is_number_integer(), which is true for unsigned numbers too. A value that is
    // too large falls through to the range message at the end.
    if (value.is_number_unsigned()) {
        const auto u = value.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(u);
    } else if (value.is_number_integer()) {
        const auto i = value.get<std::int64_t>();
        if (i >= kMin && i <= kMax) return static_cast<std::int32_t>(i);
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Both int32 limits are exact as doubles, so the comparisons are exact and the cast below
        // cannot overflow.
        if (std::isfinite(d) && std::trunc(d) == d && d >= kMin && d <= kMax) {
            return static_cast<std::int32_t>(d);
        }
        // Separates the two failures of a float: 2.5 is reported as not whole, while 3e9 is whole
        // and goes on to the range message.
        if (std::isfinite(d) && std::trunc(d) != d) {
            SetReason(reason, "expected a whole number, found " + value.dump());
            return std::nullopt;
        }
    } else {
        SetReason(reason, "expected a whole number, found " + std::string(JsonTypeName(value)));
        return std::nullopt;
    }
    SetReason(reason, "the number " + value.dump() + " is out of the range of a 32-bit integer");
    return std::nullopt;
}

// Strict: 0, 1 and the string "true" are refused, not converted.
std::optional<bool> JsonToBool(const Json& value, std::string* reason) {
    if (value.is_boolean()) return value.get<bool>();
    SetReason(reason, "expected true or false, found " + std::string(JsonTypeName(value)));
    return std::nullopt;
}

std::optional<std::string> JsonToString(const Json& value, std::string* reason) {
    if (value.is_string()) return value.get<std::string>();
    SetReason(reason, "expected a string, found " + std::string(JsonTypeName(value)));
    return std::nullopt;
}

// The view refers to a string literal, so it stays valid after the value is gone.
std::string_view JsonTypeName(const Json& value) {
    if (value.is_number()) return "number";
    if (value.is_binary()) return "binary";
    return value.type_name();
}

namespace {
// Steps over a character of a string literal (and the one after a backslash); false outside
// strings. The text scans below count brackets and numbers only outside strings.
bool InsideString(char c, std::size_t& i, bool& inString) {
    if (!inString) return false;
    if (c == '\\') {
        // Moves the caller's index past the escaped character, so the quote in \" does not end the
        // string. The index may then reach the end of the text, which the callers' loop conditions
        // allow for.
        ++i;
    } else if (c == '"') {
        // The closing quote still counts as inside. Otherwise the caller would take it for the
        // opening quote of another string.
        inString = false;
    }
    return true;
}
}  // namespace

std::optional<std::string> JsonNestingProblem(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (InsideString(c, i, inString)) continue;
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth <= maxDepth) continue;
            const std::string_view before = text.substr(0, i);
            const auto line = std::count(before.begin(), before.end(), '\n') + 1;
            const auto lastBreak = before.rfind('\n');
            const std::size_t column = lastBreak == std::string_view::npos ? i + 1 : i - lastBreak;
            return "parse error at line " + std::to_string(line) + ", column " +
                   std::to_string(column) + " (byte " + std::to_string(i + 1) +
                   "): nested deeper than " + std::to_string(maxDepth) + " levels";
        } else if ((c == ']' || c == '}') && depth > 0) {
            // A stray closing bracket must not take the depth below zero, or later brackets could
            // nest deeper than the limit.
            --depth;
        }
    }
    return std::nullopt;
}

namespace {
// Shared by both document types. A failure produces exactly one message, sent to `errors` when
// given and to the log otherwise, never to both.
template <class Document>
std::optional<Document> ParseDocument(std::string_view text, std::string_view file,
                                      std::vector<std::string>* errors) {
    std::string message;
    if (std::optional<std::string> deep = JsonNestingProblem(text)) {
        message = std::string(file) + ": " + *deep;
    } else {
        try {
            return Document::parse(text.begin(), text.end());
        } catch (const nlohmann::json::parse_error& e) {
            // what() is "[json.exception.parse_error.101] parse error at line 1, column 5:
            // reason"; the bracketed id means nothing to a reader, the rest names the place and
            // the reason.
            std::string what = e.what();
            const auto close = what.find("] ");
            if (close != std::string::npos) what.erase(0, close + 2);
            const auto colon = what.find(": ");
            if (colon != std::string::npos) {
                what.insert(colon, " (byte " + std::to_string(e.byte) + ")");
            }
            message = std::string(file) + ": " + what;
        } catch (const nlohmann::json::exception& e) {
            // Takes library errors that are not syntax errors, such as a number too large for a
            // double. They carry no position to add.
            message = std::string(file) + ": cannot parse: " + e.what();
        }
    }
    if (errors) {
        errors->push_back(message);
    } else {
        Log::Warning("storage", message);
    }
    return std::nullopt;
}
}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string_view file,
                              std::vector<std::string>* errors) {
    return ParseDocument<Json>(text, file, errors);
}

std::optional<nlohmann::json> ParsePlainJson(std::string_view text, std::string_view file,
                                             std::vector<std::string>* errors) {
    return ParseDocument<nlohmann::json>(text, file, errors);
}

namespace {
// Wider than the JSON number grammar on purpose of taking a whole run: "1-2" is one token,
// from_chars stops after the 1, and the token is left for the parser to report.
bool IsNumberChar(char c) {
    return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}
}  // namespace

// For "[1, 1e400]" the parser gets "[1, null ]" and `replaced` gains a line naming column 5. An
// underflow such as 1e-400 stays as written. Lines are added to `replaced` even when the parse
// then fails for another reason.
std::optional<Json> ParseJsonKeepingRest(std::string_view text, std::string_view file,
                                         std::vector<std::string>* errors,
                                         std::vector<std::string>& replaced) {
    // Numbers stand outside strings; a fractional or exponent number that overflows a double
    // becomes "null" padded with blanks, so every later line and column stays where it was.
    std::string fixed;
    bool inString = false;
    int line = 1;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n') {
            ++line;
            lineStart = i + 1;
        }
        if (InsideString(c, i, inString)) continue;
        if (c == '"') {
            inString = true;
            continue;
        }
        if (!(c == '-' || (c >= '0' && c <= '9'))) continue;
        std::size_t end = i;
        while (end < text.size() && IsNumberChar(text[end])) ++end;
        const std::string_view token = text.substr(i, end - i);
        double value = 0;
        auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
        const bool whole = ptr == token.data() + token.size();
        // Whole numbers too: a 400-digit integer is past a double as much as 1e400 is.
        if (ec == std::errc::result_out_of_range && whole) {
            // from_chars reports overflow and underflow alike; only overflow loses the value.
            const bool overflow = std::isinf(std::strtod(std::string(token).c_str(), nullptr));
            if (overflow) {
                // The copy is made only at the first overflow. The scan goes on over the original
                // text, and its offsets fit the copy because each replacement keeps the length.
                if (fixed.empty()) fixed.assign(text);
                // An overflowing number has at least five characters ("1e309"): "null" fits.
                std::string null = "null";
                null.resize(token.size(), ' ');
                fixed.replace(i, token.size(), null);
                replaced.push_back(std::string(file) + ": line " + std::to_string(line) +
                                   ", column " + std::to_string(i - lineStart + 1) +
                                   ": the number " + std::string(token) +
                                   " is out of range; read as null");
            }
        }
        // The loop's own increment then lands on the first character after the token. No line
        // break is skipped, since IsNumberChar does not accept one.
        i = end - 1;
    }
    // Empty means nothing was replaced: once made, the copy holds at least the number that caused
    // it.
    if (fixed.empty()) return ParseJson(text, file, errors);
    return ParseJson(fixed, file, errors);
}

std::string DumpJson(const Json& value, int indent) {
    return value.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace);
}

// An empty path is the document's root and is shown as "/".
void JsonErrors::Add(std::string_view path, std::string_view reason) {
    list_.push_back(file_ + ": " + (path.empty() ? std::string("/") : std::string(path)) + ": " +
                    std::string(reason));
}

// object_ is set only for a real object. Otherwise one error is added here and Find answers null,
// so later reads do not repeat the complaint for every key.
JsonRecordReader::JsonRecordReader(const Json& object, JsonErrors& errors, std::string path)
    : errors_(&errors), path_(std::move(path)) {
    if (object.is_object()) {
        object_ = &object;
    } else {
        // Uses path_, since the parameter `path` has already been moved from.
        errors.Add(path_, "expected an object, found " + std::string(JsonTypeName(object)));
    }
}

// Escaping keeps a key that holds a slash from looking like two levels in an error path.
std::string JsonRecordReader::PathOf(std::string_view key) const {
    return path_ + "/" + EscapePointer(key);
}

// Null means the key is missing or there is no object. A key whose value is JSON null gives a real
// pointer, so the converters see it and report it.
const Json* JsonRecordReader::Find(std::string_view key) const {
    if (!object_) return nullptr;
    auto it = object_->find(key);
    return it == object_->end() ? nullptr : &*it;
}

namespace {
// A missing value returns false without an error; a value of the wrong kind returns false with
// one. `out` is untouched in both cases, so a caller can put its default there first.
template <class T, class Convert>
bool ReadOne(const Json* value, T& out, Convert convert, JsonErrors& errors,
             const std::string& path) {
    if (!value) return false;
    std::string reason;
    auto v = convert(*value, &reason);
    if (!v) {
        errors.Add(path, reason);
        return false;
    }
    out = std::move(*v);
    return true;
}

// Needs no range or neighbour checks like JsonToFloat, but an integer beyond 2^53 may be rounded.
std::optional<double> JsonToDouble(const Json& value, std::string* reason) {
    if (value.is_number()) return value.get<double>();
    SetReason(reason, "expected a number, found " + std::string(JsonTypeName(value)));
    return std::nullopt;
}
}  // namespace

// The type of `out` picks the converter and with it the strictness: 3.0 is accepted for an int32
// and refused for a string. True means `out` was set.
bool JsonRecordReader::Read(std::string_view key, bool& out) const {
    return ReadOne(Find(key), out, JsonToBool, *errors_, PathOf(key));
}
bool JsonRecordReader::Read(std::string_view key, std::int32_t& out) const {
    return ReadOne(Find(key), out, JsonToInt, *errors_, PathOf(key));
}
bool JsonRecordReader::Read(std::string_view key, float& out) const {
    return ReadOne(Find(key), out, JsonToFloat, *errors_, PathOf(key));
}
bool JsonRecordReader::Read(std::string_view key, double& out) const {
    return ReadOne(Find(key), out, JsonToDouble, *errors_, PathOf(key));
}
bool JsonRecordReader::Read(std::string_view key, std::string& out) const {
    return ReadOne(Find(key), out, JsonToString, *errors_, PathOf(key));
}

// All or nothing: the items gather in a local list, and the first bad one ends the read with its
// zero-based index in the path, such as "/scores/2". `out` then keeps its old content. An empty
// array succeeds and empties `out`.
template <class T, class Convert>
bool JsonRecordReader::ReadList(std::string_view key, std::vector<T>& out, Convert convert) const {
    const Json* value = Find(key);
    if (!value) return false;
    const std::string path = PathOf(key);
    if (!value->is_array()) {
        errors_->Add(path, "expected a list, found " + std::string(JsonTypeName(*value)));
        return false;
    }
    std::vector<T> list;
    list.reserve(value->size());
    for (std::size_t i = 0; i < value->size(); ++i) {
        std::string reason;
        auto v = convert((*value)[i], &reason);
        if (!v) {
            errors_->Add(path + "/" + std::to_string(i), reason);
            return false;
        }
        list.push_back(std::move(*v));
    }
    out = std::move(list);
    return true;
}

bool JsonRecordReader::Read(std::string_view key, std::vector<bool>& out) const {
    return ReadList(key, out, JsonToBool);
}
bool JsonRecordReader::Read(std::string_view key, std::vector<std::int32_t>& out) const {
    return ReadList(key, out, JsonToInt);
}
bool JsonRecordReader::Read(std::string_view key, std::vector<float>& out) const {
    return ReadList(key, out, JsonToFloat);
}
bool JsonRecordReader::Read(std::string_view key, std::vector<std::string>& out) const {
    return ReadList(key, out, JsonToString);
}

// A present value that is not an object is reported by the constructor above; a missing key passes
// no object at all. The child adds to the same error list, with its key appended to the path:
// Child("pos") of "/unit" reports under "/unit/pos".
JsonRecordReader JsonRecordReader::Child(std::string_view key) const {
    const Json* value = Find(key);
    if (!value) return JsonRecordReader(*errors_, PathOf(key));
    return JsonRecordReader(*value, *errors_, PathOf(key));
}

}  // namespace hf
