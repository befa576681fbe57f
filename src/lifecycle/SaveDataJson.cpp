/*
 * Turns a save record into JSON and back, finds the path of a field from its address, and formats
 * and parses the save's time text. Writing, reading and path lookup each pass a small visitor to
 * VisitSaveFields, so all three follow the same fields and keys. A nested record gets a visitor of
 * its own, which extends the path or fills a child object. Reading reports problems to a shared
 * JsonErrors and keeps going, so one bad value costs only itself.
 */
#include "lifecycle/SaveDataJson.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>
#include <type_traits>
#include <vector>

#include "lifecycle/SaveDataKeys.h"

namespace hf::game {

namespace {

// Reads unsigned decimal digits at `i`; false when there are none or too many for a field.
bool ReadNumber(std::string_view s, std::size_t& i, int maxDigits, int& out) {
    std::size_t start = i;
    int value = 0;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) {
        // A digit past the limit fails the whole read instead of being left for the caller: with a
        // limit of 2, "123" is refused at the 3. The limit also keeps the sum from overflowing.
        if (static_cast<int>(i - start) >= maxDigits) return false;
        value = value * 10 + (s[i] - '0');
        ++i;
    }
    if (i == start) return false;
    out = value;
    return true;
}

void SkipBlanks(std::string_view s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Moves `i` only on a match, so a failed call can also serve as a test for an optional character,
// as it does for the colon before the seconds.
bool Expect(std::string_view s, std::size_t& i, char c) {
    if (i < s.size() && s[i] == c) {
        ++i;
        return true;
    }
    return false;
}

}  // namespace

namespace {

std::string Child(const std::string& path, std::string_view key) {
    return path + "/" + EscapePointer(key);
}

// Builds the JSON object of one record.
class SaveWriter {
  public:
    explicit SaveWriter(Json& out) : out_(out) {}

    template <class T>
    void operator()(std::string_view key, const T& value) {
        if constexpr (std::is_same_v<T, float>) {
            out_[std::string(key)] = FloatToJson(value);
        } else {
            out_[std::string(key)] = value;
        }
    }
    template <class T>
    void operator()(std::string_view key, const std::vector<T>& list, SaveListKind) {
        // Starts as an array so that an empty list is written as [] and reads back as a list.
        Json a = Json::array();
        // The cast yields a plain T even for std::vector<bool>, whose elements may be proxy
        // objects.
        for (const auto& v : list) a.push_back(static_cast<T>(v));
        out_[std::string(key)] = std::move(a);
    }
    template <class R>
    void Record(std::string_view key, const R& record) {
        Json child = Json::object();
        SaveWriter w(child);
        VisitSaveFields(record, w);
        out_[std::string(key)] = std::move(child);
    }

  private:
    Json& out_;
};

// A number beyond what the field can hold is still the player's intent (a huge count), so it is
// read as the nearest value the field holds and noted; the fitting then brings it into range.
std::optional<std::int32_t> ReadSaveInt(const Json& v, std::string* reason, bool* saturated) {
    constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
    constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
    double d = 0;
    // Unsigned comes first because is_number_integer is true for unsigned numbers too, and one
    // beyond int64 would turn negative there and be read as the minimum.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        if (u <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(u);
        d = static_cast<double>(u);
    } else if (v.is_number_integer()) {
        const auto i = v.get<std::int64_t>();
        if (i >= kMin && i <= kMax) return static_cast<std::int32_t>(i);
        d = static_cast<double>(i);
    } else if (v.is_number_float()) {
        d = v.get<double>();
        // A whole number written as a float is accepted: 3.0 reads as 3, while 3.5 is refused.
        // 1e10 passes here and is brought to the maximum below.
        if (!std::isfinite(d) || std::trunc(d) != d) {
            *reason = "expected a whole number, found " + v.dump();
            return std::nullopt;
        }
        if (d >= kMin && d <= kMax) return static_cast<std::int32_t>(d);
    } else {
        *reason = "expected a whole number, found " + std::string(JsonTypeName(v));
        return std::nullopt;
    }
    // Only numbers out of range get this far, so the sign alone picks the end: 3000000000 becomes
    // 2147483647.
    const std::int32_t nearest = d < 0 ? kMin : kMax;
    *reason = "the number " + v.dump() + " is beyond a 32-bit integer; read as " +
              std::to_string(nearest);
    *saturated = true;
    return nearest;
}

std::optional<float> ReadSaveFloat(const Json& v, std::string* reason, bool* saturated) {
    if (std::optional<float> f = JsonToFloat(v, reason)) return f;
    // Anything but a finite float is refused with the reason JsonToFloat left. A finite one that
    // it refused is taken as too large, and its reason is replaced below.
    if (!v.is_number_float() || !std::isfinite(v.get<double>())) return std::nullopt;
    const float nearest =
        std::copysign(std::numeric_limits<float>::max(), static_cast<float>(v.get<double>()));
    *reason =
        "the number " + v.dump() + " is beyond a 32-bit float; read as " + FloatToJsonText(nearest);
    *saturated = true;
    return nearest;
}

template <class T>
std::optional<T> ReadSaveValue(const Json& v, std::string* reason, bool* saturated) {
    if constexpr (std::is_same_v<T, std::int32_t>) {
        return ReadSaveInt(v, reason, saturated);
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadSaveFloat(v, reason, saturated);
    } else if constexpr (std::is_same_v<T, bool>) {
        return JsonToBool(v, reason);
    } else {
        return JsonToString(v, reason);
    }
}

// Reads one record's fields out of its JSON object. Whatever can be used is kept, down to the
// single list entry; everything else keeps its default and is reported with its path.
class SaveReader {
  public:
    SaveReader(const Json* object, JsonErrors& errors, std::string path)
        : object_(object), errors_(errors), path_(std::move(path)) {}

    template <class T>
    void operator()(std::string_view key, T& out) {
        const Json* v = Find(key);
        // A missing key is not an error: the field keeps its default and nothing is reported.
        if (!v) return;
        std::string reason;
        bool saturated = false;
        // A value and a reason can come back together: a number brought to the field's limit is
        // stored and still reported.
        if (auto value = ReadSaveValue<T>(*v, &reason, &saturated)) out = std::move(*value);
        if (!reason.empty()) errors_.Add(Child(path_, key), reason);
    }

    template <class T>
    void operator()(std::string_view key, std::vector<T>& out, SaveListKind kind) {
        const Json* v = Find(key);
        if (!v) return;
        const std::string path = Child(path_, key);
        if (!v->is_array()) {
            errors_.Add(path, "expected a list, found " + std::string(JsonTypeName(*v)));
            return;
        }
        std::vector<T> list;
        list.reserve(v->size());
        for (std::size_t i = 0; i < v->size(); ++i) {
            std::string reason;
            bool saturated = false;
            std::optional<T> value = ReadSaveValue<T>((*v)[i], &reason, &saturated);
            if (!reason.empty()) {
                const bool dropped = !value && kind == SaveListKind::Indices;
                errors_.Add(path + "/" + std::to_string(i),
                            reason + (value     ? std::string()
                                      : dropped ? "; dropped"
                                                : "; read as the default"));
            }
            // Position carries the meaning in a ByIndex list, so a default holds the place of a
            // bad entry: 5, "x", 7 reads as 5, 0, 7. In a list of indices the same input gives 5,
            // 7.
            if (value) {
                list.push_back(std::move(*value));
            } else if (kind == SaveListKind::ByIndex) {
                list.push_back(T{});
            }
        }
        out = std::move(list);
    }

    template <class R>
    void Record(std::string_view key, R& record) {
        const Json* v = Find(key);
        if (!v) return;
        if (!v->is_object()) {
            errors_.Add(Child(path_, key),
                        "expected an object, found " + std::string(JsonTypeName(*v)));
            return;
        }
        SaveReader child(v, errors_, Child(path_, key));
        VisitSaveFields(record, child);
    }

  private:
    const Json* Find(std::string_view key) const {
        auto it = object_->find(key);
        return it == object_->end() ? nullptr : &*it;
    }

    // Not owned: it points into the caller's Json, which must outlive the reader. SaveDataFromJson
    // and Record check that it is an object before making a reader.
    const Json* object_;
    JsonErrors& errors_;
    std::string path_;
};

// Finds the path of one field by its address.
class PathFinder {
  public:
    explicit PathFinder(const void* field) : field_(field) {}

    template <class T>
    void operator()(std::string_view key, const T& value, SaveListKind = {}) {
        // Compares the address of the field itself, so a list is found by its vector and not by
        // one of its entries. The unused last parameter lets this one operator take plain fields
        // and lists.
        if (found_.empty() && static_cast<const void*>(&value) == field_)
            found_ = Child(path_, key);
    }
    template <class R>
    void Record(std::string_view key, const R& record) {
        // Without this return, a later record's empty result would overwrite a path already found.
        if (!found_.empty()) return;
        PathFinder inner(field_);
        inner.path_ = Child(path_, key);
        VisitSaveFields(record, inner);
        found_ = std::move(inner.found_);
    }

    std::string found_;

  private:
    const void* field_;
    std::string path_;
};

}  // namespace

// `field` must point into `data` itself; the address of a copy or of a list entry matches nothing
// and gives an empty string.
std::string SaveFieldPath(const SaveData& data, const void* field) {
    PathFinder finder(field);
    VisitSaveFields(data, finder);
    return finder.found_;
}

Json SaveDataToJson(const SaveData& data) {
    Json j = Json::object();
    SaveWriter writer(j);
    VisitSaveFields(data, writer);
    return j;
}

// Only a root that is not an object gives nullopt. A returned record may still hold defaults in
// place of bad values, so `errors` tells whether it was read whole.
std::optional<SaveData> SaveDataFromJson(const Json& json, JsonErrors& errors) {
    if (!json.is_object()) {
        errors.Add("", std::string("expected an object, found ") + std::string(JsonTypeName(json)));
        return std::nullopt;
    }
    SaveData data;
    SaveReader reader(&json, errors, "");
    VisitSaveFields(data, reader);
    return data;
}

// Month and day are not padded; TryParseSaveTime takes one or two digits for each. Fractions of a
// second are lost.
std::string FormatSaveTime(const DateTime& time) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%d/%d/%04d %02d:%02d:%02d", time.Month(), time.Day(),
                  time.Year(), time.Hour(), time.Minute(), time.Second());
    return buf;
}

std::optional<DateTime> TryParseSaveTime(std::string_view s) {
    std::size_t i = 0;
    SkipBlanks(s, i);
    int month = 0, day = 0, year = 0;
    if (!ReadNumber(s, i, 2, month) || !Expect(s, i, '/') || !ReadNumber(s, i, 2, day) ||
        !Expect(s, i, '/') || !ReadNumber(s, i, 4, year)) {
        return std::nullopt;
    }
    if (!IsValidCivilDate(year, month, day)) return std::nullopt;

    int hour = 0, minute = 0, second = 0;
    std::size_t afterDate = i;
    if (i < s.size() && (s[i] == 'T' || s[i] == 't')) ++i;
    SkipBlanks(s, i);
    // With nothing after the date but blanks or a T, the time stays at midnight.
    if (i < s.size()) {
        if (i == afterDate) return std::nullopt;  // the time must be set off from the date
        if (!ReadNumber(s, i, 2, hour) || !Expect(s, i, ':') || !ReadNumber(s, i, 2, minute)) {
            return std::nullopt;
        }
        // Seconds may be left out, but a second colon must be followed by digits.
        if (Expect(s, i, ':') && !ReadNumber(s, i, 2, second)) return std::nullopt;
        SkipBlanks(s, i);
        // A twelve-hour clock is read too, as a culture that writes one would produce it.
        if (i + 1 < s.size() && (s[i + 1] == 'M' || s[i + 1] == 'm')) {
            char ap = static_cast<char>(std::toupper(static_cast<unsigned char>(s[i])));
            if ((ap != 'A' && ap != 'P') || hour < 1 || hour > 12) return std::nullopt;
            // The remainder turns 12 into 0 before the afternoon's 12 is added: 12 AM gives 0, 12
            // PM gives 12 and 3 PM gives 15.
            hour = (hour % 12) + (ap == 'P' ? 12 : 0);
            i += 2;
            SkipBlanks(s, i);
        }
        // Leftover text, such as a fraction or a zone suffix, refuses the whole time.
        if (i != s.size()) return std::nullopt;
    }
    if (hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return DateTime::FromCivil(year, month, day, hour, minute, second);
}

// The result alone does not tell unreadable text from a saved earliest date; callers that need to
// know use TryParseSaveTime, as the fitting does.
DateTime ParseSaveTime(std::string_view text) {
    return TryParseSaveTime(text).value_or(DateTime::MinValue());
}

}  // namespace hf::game
