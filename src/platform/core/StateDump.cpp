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
}  // namespace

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
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, writer] : Sections()) {
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        if (writer) writer(section);
        out[name] = std::move(section);
    }
    return out;
}

nlohmann::ordered_json StateDump::Collect(std::span<const std::string_view> wanted) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, writer] : Sections()) {
        if (std::find(wanted.begin(), wanted.end(), std::string_view(name)) == wanted.end()) {
            continue;
        }
        nlohmann::ordered_json section = nlohmann::ordered_json::object();
        if (writer) writer(section);
        out[name] = std::move(section);
    }
    return out;
}

}  // namespace hf
