/*
 * Registers a "time" section with StateDump whose callback reads the clock values and the active
 * scene when it is called, not when it is registered.
 */
#include "app/TimeDump.h"

#include "platform/core/Engine.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"

namespace hf::app {

void RegisterTimeDump() {
    StateDump::Register("time", [](nlohmann::ordered_json& j) {
        j["time"] = Time::time();
        j["unscaledTime"] = Time::unscaledTime();
        j["frame"] = Time::frameCount();
        j["timeScale"] = Time::timeScale();
        nlohmann::ordered_json scene = nlohmann::ordered_json::object();
        // A dump can also be taken with no engine; the scene object then keeps the same keys, with
        // -1 as build index.
        if (Engine::exists()) {
            const Scene& active = Engine::current().activeScene();
            scene["buildIndex"] = active.buildIndex;
            scene["name"] = active.name;
        } else {
            scene["buildIndex"] = -1;
            scene["name"] = "";
        }
        j["scene"] = std::move(scene);
    });
}

}  // namespace hf::app
