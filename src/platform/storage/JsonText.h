#pragma once
// Checks and parsing of JSON text shared by every reader, including those that keep no key order
// (the animation files) and so do not use the ordered document of Json.h.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace hf {

// No file the game reads nests deeper than this. The document is built recursively (copying an
// ordered object copies its subtrees), so deeper input is refused before parsing starts.
inline constexpr int kMaxJsonDepth = 64;

// "parse error at line L, column C (byte B): nested deeper than 64 levels" for the first bracket
// of `text` that opens a level past `maxDepth`, or nothing. One pass, no recursion, so any depth
// of input is measured safely.
std::optional<std::string> JsonNestingProblem(std::string_view text, int maxDepth = kMaxJsonDepth);

// Parses `text` into an unordered document; on failure, or when it nests deeper than
// kMaxJsonDepth, adds "file: parse error at line L, column C (byte B): reason" to `errors` (or
// logs it when `errors` is null) and returns nothing.
std::optional<nlohmann::json> ParsePlainJson(std::string_view text, std::string_view file,
                                             std::vector<std::string>* errors = nullptr);

}  // namespace hf
