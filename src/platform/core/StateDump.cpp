#include "platform/core/StateDump.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace hf {
namespace {
std::vector<std::pair<std::string, StateDump::Writer>>& Sections() {
    static std::vector<std::pair<std::string, StateDump::Writer>> s;
    return s;
}

// An ordered JSON object is a vector of (const key, value) pairs. Growing it cannot move a pair
// (its key is const), so every growth deep-copies what the object already holds: a dump of a
// dozen sections used to copy its first sections four times over. Room made up front avoids it;
// the widest section (the wallet) has under 32 keys.
constexpr std::size_t kSectionRoom = 32;
}  // namespace

nlohmann::ordered_json StateDump::Object(std::size_t members) {
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j.get_ref<nlohmann::ordered_json::object_t&>().reserve(members);
    return j;
}

void StateDump::Register(std::string section, Writer writer) {
    for (auto& [name, w] : Sections()) {
        if (name == section) {
            w = std::move(writer);
            return;
        }
    }
    Sections().emplace_back(std::move(section), std::move(writer));
}

void StateDump::Unregister(std::string_view section) {
    auto& s = Sections();
    for (auto it = s.begin(); it != s.end(); ++it) {
        if (it->first == section) {
            s.erase(it);
            return;
        }
    }
}

bool StateDump::Has(std::string_view section) {
    for (const auto& [name, w] : Sections()) {
        if (name == section) return true;
    }
    return false;
}

nlohmann::ordered_json StateDump::Collect() {
    nlohmann::ordered_json out = Object(Sections().size());
    for (const auto& [name, writer] : Sections()) {
        nlohmann::ordered_json section = Object(kSectionRoom);
        if (writer) writer(section);
        out[name] = std::move(section);
    }
    return out;
}

nlohmann::ordered_json StateDump::Collect(std::span<const std::string_view> wanted) {
    nlohmann::ordered_json out = Object(wanted.size());
    for (const auto& [name, writer] : Sections()) {
        if (std::find(wanted.begin(), wanted.end(), std::string_view(name)) == wanted.end()) {
            continue;
        }
        nlohmann::ordered_json section = Object(kSectionRoom);
        if (writer) writer(section);
        out[name] = std::move(section);
    }
    return out;
}

}  // namespace hf
