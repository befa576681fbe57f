/*
 * Reads typed values out of parsed JSON and turns each problem into a line of text instead of an
 * exception. Each getter looks up the key, checks the type, then the range or shape, and returns
 * an empty result at the first check that fails. Errors go to a list owned by the caller, so
 * several readers can add to the same one. An empty result alone does not tell a missing optional
 * key from a bad value; the error count does.
 */
#include "platform/anim/AnimJson.h"
#include "platform/storage/FileRead.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace hf::animjson {

void Reader::Error(std::string_view path, std::string_view reason) {
    // An empty path stands for the document root and is printed as "/". A nested problem reads
    // like "walk.json: /curves/0/time: missing number".
    errors_.push_back(file_ + ": " + std::string(path.empty() ? "/" : path) + ": " +
                      std::string(reason));
}

namespace {
const Json* Member(const Json& obj, const char* key) {
    // A value that is not an object is treated as lacking the key, so callers that care should
    // test it with IsObject first. A key holding JSON null does count as present and later fails
    // the type check.
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}
}  // namespace

std::optional<float> Reader::Number(const Json& obj, const char* key, const std::string& path,
                                    bool required) {
    const Json* v = Member(obj, key);
    const std::string p = Child(path, key);
    if (!v) {
        if (required) Error(p, "missing number");
        return std::nullopt;
    }
    if (!v->is_number()) {
        Error(p, std::string("expected a number, found ") + v->type_name());
        return std::nullopt;
    }
    const double d = v->get<double>();
    // The limit lies just under the largest float, about 3.4e38, so the narrowing below cannot
    // overflow to infinity.
    if (!std::isfinite(d) || std::abs(d) > 3.0e38) {
        Error(p, "number out of range");
        return std::nullopt;
    }
    return static_cast<float>(d);
}

std::optional<int> Reader::Integer(const Json& obj, const char* key, const std::string& path,
                                   bool required) {
    const Json* v = Member(obj, key);
    const std::string p = Child(path, key);
    if (!v) {
        if (required) Error(p, "missing integer");
        return std::nullopt;
    }
    // Tests how the number was written, not its value: 2 is accepted, while 2.0 is stored as
    // floating point and refused.
    if (!v->is_number_integer()) {
        Error(p, std::string("expected an integer, found ") + v->type_name());
        return std::nullopt;
    }
    const auto i = v->get<long long>();
    // Read as a wider type so that 3000000000 is reported rather than wrapped. The range is
    // symmetric, so -2147483648 is refused as well.
    if (i < -2147483647LL || i > 2147483647LL) {
        Error(p, "integer out of range");
        return std::nullopt;
    }
    return static_cast<int>(i);
}

std::optional<bool> Reader::Bool(const Json& obj, const char* key, const std::string& path) {
    // There is no `required` option here: a missing key is silent and the caller picks the
    // default.
    const Json* v = Member(obj, key);
    if (!v) return std::nullopt;
    if (!v->is_boolean()) {
        Error(Child(path, key), std::string("expected true or false, found ") + v->type_name());
        return std::nullopt;
    }
    return v->get<bool>();
}

std::optional<std::string> Reader::String(const Json& obj, const char* key, const std::string& path,
                                          bool required) {
    const Json* v = Member(obj, key);
    const std::string p = Child(path, key);
    if (!v) {
        if (required) Error(p, "missing text");
        return std::nullopt;
    }
    if (!v->is_string()) {
        Error(p, std::string("expected text, found ") + v->type_name());
        return std::nullopt;
    }
    return v->get<std::string>();
}

std::optional<Vec3> Reader::Vector3(const Json& obj, const char* key, const std::string& path,
                                    bool required) {
    const Json* v = Member(obj, key);
    const std::string p = Child(path, key);
    if (!v) {
        if (required) Error(p, "missing [x, y, z]");
        return std::nullopt;
    }
    if (!v->is_array() || v->size() != 3) {
        Error(p, "expected [x, y, z]");
        return std::nullopt;
    }
    Vec3 out;
    for (int i = 0; i < 3; ++i) {
        const Json& c = (*v)[static_cast<std::size_t>(i)];
        if (!c.is_number() || !std::isfinite(c.get<double>())) {
            // The path gains the element's index, as in "/position/1" for a bad y. Reading stops
            // there, so one vector reports at most one error.
            Error(Child(p, static_cast<std::size_t>(i)), "expected a number");
            return std::nullopt;
        }
        out[i] = c.get<float>();
    }
    return out;
}

std::optional<Color> Reader::ColorValue(const Json& obj, const char* key, const std::string& path) {
    // Asked for as optional, so a missing colour is silent. A value that is not text is reported
    // inside String, and only text that fails to parse is reported here.
    auto text = String(obj, key, path);
    if (!text) return std::nullopt;
    auto c = Color::FromHex(*text);
    if (!c) Error(Child(path, key), "expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
    return c;
}

// Checks the list itself and not its elements, which the caller must check. The pointer refers
// into `obj`, so it is valid only while that document lives unchanged.
const Json* Reader::Array(const Json& obj, const char* key, const std::string& path,
                          bool required) {
    const Json* v = Member(obj, key);
    if (!v) {
        if (required) Error(Child(path, key), "missing list");
        return nullptr;
    }
    if (!v->is_array()) {
        Error(Child(path, key), std::string("expected a list, found ") + v->type_name());
        return nullptr;
    }
    return v;
}

bool Reader::IsObject(const Json& v, const std::string& path) {
    if (v.is_object()) return true;
    Error(path, std::string("expected an object, found ") + v.type_name());
    return false;
}

bool IsBareFileName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    for (char c : name) {
        // Both slash styles are refused on every platform. An embedded zero is refused because it
        // would cut the name short wherever it is handled as a C string.
        if (c == '/' || c == '\\' || c == '\0') return false;
    }
    // Refuses names with a leading dot, such as ".hidden.json"; the name is known not to be empty
    // here, so front() is valid.
    return name.front() != '.';
}

std::optional<std::string> ReadFile(const std::string& path) {
    return ReadRegularFile(path);
}

}  // namespace hf::animjson
