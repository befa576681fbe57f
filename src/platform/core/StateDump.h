#pragma once
// The observable state that the script command `dump` prints as one JSON line. Each module adds
// a section: StateDump::Register("wallet", [](nlohmann::ordered_json& j) { j["gold"] = ...; }).
// Sections appear in registration order; registering a name again replaces its writer.
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace hf {

class StateDump {
  public:
    using Writer = std::function<void(nlohmann::ordered_json& section)>;
    static void Register(std::string section, Writer writer);
    static void Unregister(std::string_view section);
    // Every section, as one object {"section": {...}, ...}.
    static nlohmann::ordered_json Collect();
    // Only the named sections (in registration order), for a reader that needs a few of them
    // many times a second.
    static nlohmann::ordered_json Collect(std::span<const std::string_view> sections);
    static bool Has(std::string_view section);
    // An empty object with room for `members` keys, for writers that build many objects a
    // second: an ordered object deep-copies what it holds each time it grows.
    static nlohmann::ordered_json Object(std::size_t members);
};

}  // namespace hf
