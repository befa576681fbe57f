#pragma once
// The script's pointer commands (click, hold, release, tap) wired to the UI toolkit.
#include "app/ScriptRunner.h"

namespace hf::app {
ScriptHost UiScriptHost();
}  // namespace hf::app
