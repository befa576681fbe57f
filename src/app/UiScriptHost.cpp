/*
 * Builds a script host whose hooks capture nothing and forward straight to UiScripting, passing
 * its result and error text back unchanged.
 */
#include "app/UiScriptHost.h"

#include "platform/ui/UiScripting.h"

namespace hf::app {

ScriptHost UiScriptHost() {
    ScriptHost host;
    host.click = [](std::string_view path, std::string& error) {
        return ui::UiScripting::Click(path, error);
    };
    host.clickable = [](std::string_view path, std::string& error) {
        return ui::UiScripting::CanClick(path, error);
    };
    host.hold = [](std::string& error) { return ui::UiScripting::Hold(error); };
    host.release = [](std::string& error) { return ui::UiScripting::Release(error); };
    host.tap = [](std::string& error) { return ui::UiScripting::Tap(error); };
    // `shot` and `out` stay unset: `dump` goes to standard output, and `shot` fails unless the
    // caller fills that hook.
    return host;
}

}  // namespace hf::app
