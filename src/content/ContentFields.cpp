/*
 * Reads authored JSON one key at a time and turns whatever doesn't fit into path-tagged entries in
 * a shared JsonErrors list, so one pass can report many problems. The typed readers go through
 * Take, which notes the key as asked for, then convert and check the value and write the caller's
 * variable only on success. A default set beforehand therefore survives a missing or refused key.
 * When the reader goes out of scope, its destructor compares the noted keys with the object's own
 * and reports the rest, so the JSON and the error list must outlive it.
 */
#include "content/ContentFields.h"

#include <algorithm>
#include <cmath>

#include "platform/storage/FileRead.h"

namespace hf::game {

namespace {
// Words the allowed range for an error message. A bound at or above kIntMax counts as no limit, so
// 0 to kIntMax becomes "at least" with the text of 0, while 0 to 1 becomes "from" one "to" the
// other.
std::string Range(double min, double max) {
    auto text = [](double v) {
        if (v >= static_cast<double>(ContentFields::kFloatMax) ||
            v >= static_cast<double>(ContentFields::kIntMax)) {
            return std::string("any");
        }
        std::string s = FloatToJsonText(static_cast<float>(v));
        return s;
    };
    std::string hi = text(max);
    return hi == "any" ? "at least " + text(min) : "from " + text(min) + " to " + hi;
}
}  // namespace

// For example "/sets" and 2 give "/sets/2". The index is the zero-based place in the array.
std::string IndexPath(const std::string& path, std::size_t i) {
    return path + "/" + std::to_string(i);
}

// Works on a local copy, so one bad component leaves the whole of `out` as it was. Only the first
// bad component is reported.
void ReadColorArray(ContentFields& f, std::string_view key, Color& out) {
    const Json* raw = f.Raw(key);
    if (!raw) return;
    if (!raw->is_array() || (raw->size() != 3 && raw->size() != 4)) {
        f.errors().Add(f.PathOf(key), "expected an array of 3 or 4 numbers");
        return;
    }
    // The fourth entry stays 1 when the array has three numbers, which makes the colour opaque.
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < raw->size(); ++i) {
        const std::optional<float> v = JsonToFloat((*raw)[i]);
        if (!v || *v < 0 || *v > 1) {
            f.errors().Add(IndexPath(f.PathOf(key), i), "expected a number from 0 to 1");
            return;
        }
        c[i] = *v;
    }
    out = Color(c[0], c[1], c[2], c[3]);
}

std::optional<std::string> ReadContentText(const std::filesystem::path& assetsDir,
                                           const std::string& name,
                                           std::vector<std::string>& problems) {
    std::string reason;
    std::optional<std::string> text = ReadRegularFile(assetsDir / name, &reason);
    if (!text) problems.push_back(name + ": /: cannot be read: " + reason);
    return text;
}

// `out` is filled as the loop goes, so a failure at the third number leaves the first two already
// overwritten. Callers that must keep a default pass a temporary, as Vector3 does.
bool JsonToVec3(const Json& value, Vec3& out, std::string& reason) {
    if (!value.is_array() || value.size() != 3) {
        reason = "expected an array of 3 numbers, found " + std::string(JsonTypeName(value));
        return false;
    }
    for (std::size_t i = 0; i < 3; ++i) {
        std::optional<float> f = JsonToFloat(value[i], &reason);
        if (!f) return false;
        out[static_cast<int>(i)] = *f;
    }
    return true;
}

ContentFields::ContentFields(const Json& value, std::string path, JsonErrors& errors)
    : path_(std::move(path)), errors_(&errors) {
    if (value.is_object()) {
        object_ = &value;
    } else {
        // Uses path_ because the `path` parameter has been moved from by now. object_ stays null,
        // which makes the later reads return quietly instead of reporting each required key as
        // missing.
        errors.Add(path_, "expected an object, found " + std::string(JsonTypeName(value)));
    }
}

// Unknown keys can only be told once reading is over, so they are reported here, after the field
// problems. ReadContentFile closes the root reader's scope before it copies the error list for
// this reason.
ContentFields::~ContentFields() {
    if (!object_) return;
    for (auto it = object_->begin(); it != object_->end(); ++it) {
        if (std::find(read_.begin(), read_.end(), it.key()) == read_.end()) {
            errors_->Add(PathOf(it.key()), "unknown key");
        }
    }
}

std::string ContentFields::PathOf(std::string_view key) const {
    return path_ + "/" + EscapePointer(key);
}

// The common gate of the field readers. The key is noted before its value is looked at, so a value
// refused later gets its own error and isn't also called unknown. The returned pointer points into
// the JSON object and lives only as long as that does.
const Json* ContentFields::Take(std::string_view key, bool required) {
    if (!object_) return nullptr;
    read_.emplace_back(key);
    auto it = object_->find(key);
    if (it == object_->end()) {
        if (required) errors_->Add(PathOf(key), "missing");
        return nullptr;
    }
    return &*it;
}

const Json* ContentFields::Raw(std::string_view key) {
    return Take(key, false);
}

void ContentFields::Int(std::string_view key, std::int32_t& out, bool required, std::int32_t min,
                        std::int32_t max) {
    const Json* v = Take(key, required);
    if (!v) return;
    std::string reason;
    std::optional<std::int32_t> i = JsonToInt(*v, &reason);
    if (!i) {
        errors_->Add(PathOf(key), reason);
    } else if (*i < min || *i > max) {
        // Both limits are inclusive, and a number outside them is refused, not clamped.
        errors_->Add(PathOf(key),
                     std::to_string(*i) + " is out of range (" + Range(min, max) + ")");
    } else {
        out = *i;
    }
}

void ContentFields::Float(std::string_view key, float& out, bool required, float min, float max) {
    const Json* v = Take(key, required);
    if (!v) return;
    std::string reason;
    std::optional<float> f = JsonToFloat(*v, &reason);
    if (!f) {
        // Written as a negated test so that a NaN, which fails both comparisons, would be refused
        // too.
        errors_->Add(PathOf(key), reason);
    } else if (!(*f >= min && *f <= max)) {
        errors_->Add(PathOf(key),
                     FloatToJsonText(*f) + " is out of range (" + Range(min, max) + ")");
    } else {
        out = *f;
    }
}

void ContentFields::Bool(std::string_view key, bool& out) {
    const Json* v = Take(key, false);
    if (!v) return;
    std::string reason;
    if (std::optional<bool> b = JsonToBool(*v, &reason)) {
        out = *b;
    } else {
        errors_->Add(PathOf(key), reason);
    }
}

void ContentFields::String(std::string_view key, std::string& out, bool required) {
    const Json* v = Take(key, required);
    if (!v) return;
    std::string reason;
    std::optional<std::string> s = JsonToString(*v, &reason);
    if (!s) {
        // Only a required string must have text. An optional one may be written as "", which
        // replaces the default.
        errors_->Add(PathOf(key), reason);
    } else if (required && s->empty()) {
        errors_->Add(PathOf(key), "must not be empty");
    } else {
        out = *s;
    }
}

void ContentFields::Vector3(std::string_view key, Vec3& out, bool required) {
    const Json* v = Take(key, required);
    if (!v) return;
    std::string reason;
    Vec3 value{};
    if (JsonToVec3(*v, value, reason)) {
        out = value;
    } else {
        errors_->Add(PathOf(key), reason);
    }
}

void ContentFields::Vector2(std::string_view key, Vec2& out, bool required) {
    const Json* v = Take(key, required);
    if (!v) return;
    if (!v->is_array() || v->size() != 2) {
        errors_->Add(PathOf(key),
                     "expected an array of 2 numbers, found " + std::string(JsonTypeName(*v)));
        return;
    }
    std::string reason;
    std::optional<float> x = JsonToFloat((*v)[0], &reason);
    // The second number is tried only when the first converts, so `reason` describes the first
    // failure.
    std::optional<float> y = x ? JsonToFloat((*v)[1], &reason) : std::nullopt;
    if (!x || !y) {
        errors_->Add(PathOf(key), reason);
        return;
    }
    out = Vec2(*x, *y);
}

// A name stands for its place in `names`: with {"Shoot", "StandBy", "Suicide"}, "StandBy" gives 1.
// Names must therefore be listed in the order of the enumeration's values, starting at 0.
void ContentFields::Enum(std::string_view key, std::int32_t& out,
                         std::initializer_list<std::string_view> names, std::int32_t maxNumber) {
    const Json* v = Take(key, false);
    if (!v) return;
    if (v->is_string()) {
        const std::string& text = v->get_ref<const std::string&>();
        std::int32_t i = 0;
        for (std::string_view n : names) {
            if (n == text) {
                out = i;
                return;
            }
            ++i;
        }
        std::string known;
        for (std::string_view n : names) known += (known.empty() ? "" : ", ") + std::string(n);
        errors_->Add(PathOf(key), "unknown value \"" + text + "\" (one of " + known + ")");
        return;
    }
    // A value that isn't a string is left to Int, which also reports wrong types. It notes the key
    // a second time, which does no harm to the unknown-key search.
    Int(key, out, false, 0, maxNumber);
}

const Json* ContentFields::Array(std::string_view key, bool required, std::size_t minCount) {
    const Json* v = Take(key, required);
    if (!v) return nullptr;
    if (!v->is_array()) {
        errors_->Add(PathOf(key), "expected an array, found " + std::string(JsonTypeName(*v)));
        return nullptr;
    }
    // Applies to optional arrays as well: leaving the key out is fine, but writing too short a
    // list is an error.
    if (v->size() < minCount) {
        errors_->Add(PathOf(key), "needs at least " + std::to_string(minCount) + " element" +
                                      (minCount == 1 ? "" : "s"));
        return nullptr;
    }
    return v;
}

const Json* ContentFields::Object(std::string_view key, bool required) {
    const Json* v = Take(key, required);
    if (!v) return nullptr;
    if (!v->is_object()) {
        errors_->Add(PathOf(key), "expected an object, found " + std::string(JsonTypeName(*v)));
        return nullptr;
    }
    return v;
}

}  // namespace hf::game
