#pragma once
// The autopilot's reading of the game: the state dump turned into what a player sees (Observed)
// and into what counts as progress (ProgressMark), and the StallDetector that notices when that
// mark stops moving (a broken loop must not hang the run).
#include <string>
#include <string_view>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "app/AutopilotRules.h"

namespace hf::app {

// What counts as progress: a changed stage, level, purse, enemy health or screen.
struct ProgressMark {
    std::string scene;
    int level = 0;
    int stage = 0;
    double gold = 0;
    int gem = 0;
    double enemyHealth = 0;
    int enemies = 0;
    std::string screens;  // the open screens, e.g. "result,revive"

    friend bool operator==(const ProgressMark&, const ProgressMark&) = default;
};

class StallDetector {
  public:
    explicit StallDetector(double limitSeconds = 120.0) : limit_(limitSeconds) {}
    // Feeds one observation at game time `now`; true once nothing has changed for the limit.
    bool Observe(const ProgressMark& mark, double now);
    double limit() const { return limit_; }
    double sinceChange(double now) const { return seen_ ? now - changedAt_ : 0.0; }
    const ProgressMark& last() const { return last_; }

  private:
    double limit_;
    bool seen_ = false;
    double changedAt_ = 0;
    ProgressMark last_;
};

// The pieces of a dump the autopilot reads, turned into its own terms. `pressed`,
// `sinceInputChange`, `otherTabSeen` and `winNumber` come from the autopilot's memory, and so
// does `alertFor`, which the caller fills in.
Observed ReadObserved(const nlohmann::ordered_json& dump, bool pressed, double sinceInputChange,
                      bool otherTabSeen, int winNumber);
ProgressMark ReadProgress(const nlohmann::ordered_json& dump);

// Small readers of the dump shared by the reading and the driver: a missing or mistyped value
// gives the fallback, never a throw.
namespace dumpread {

using Json = nlohmann::ordered_json;

// The named top-level section, or null when it is absent or null.
const Json* Section(const Json& dump, const char* name);

template <class T>
T Get(const Json* section, const char* key, T fallback) {
    if (!section || !section->is_object()) return fallback;
    const auto it = section->find(key);
    if (it == section->end() || it->is_null()) return fallback;
    if constexpr (std::is_same_v<T, bool>) {
        return it->is_boolean() ? it->template get<bool>() : fallback;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return it->is_number() ? it->template get<T>() : fallback;
    } else {
        return it->is_string() ? it->template get<T>() : fallback;
    }
}

// "Canvas/panel/button" -> "button".
std::string_view LastSegment(std::string_view path);

}  // namespace dumpread

}  // namespace hf::app
