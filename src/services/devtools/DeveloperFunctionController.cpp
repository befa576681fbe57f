/*
 * Decides once, at Awake, whether developer mode is on, and gates the tools on that flag. Start
 * wires the gold-and-gems button and launches two routines: one prints the frame rate that Update
 * measures, the other copies the log into the console text. Both wait in real time, so a changed
 * time scale does not alter their pace.
 */
#include "services/devtools/DeveloperFunctionController.h"

#include "economy/Player.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/os/LogConsole.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "dev";
constexpr float kFpsPeriod = 0.16f;
constexpr float kConsolePeriod = 0.25f;
}  // namespace

// Defined here because destroying console_ needs the complete LogConsole type, which the header
// only declares.
DeveloperFunctionController::DeveloperFunctionController() = default;
DeveloperFunctionController::~DeveloperFunctionController() = default;

void DeveloperFunctionController::Awake() {
    if (!ClaimInstance()) return;
    developerMode = requested_ || Preferences::GetInt(kDeveloperPreference, 0) == 1;
    if (developerMode) Log::Info(kTag, "Developer mode: switches and keyboard shortcuts are on");
}

void DeveloperFunctionController::OnDestroy() {
    ReleaseInstance();
}

void DeveloperFunctionController::Start() {
    // A duplicate that failed to claim the instance in Awake must not wire the button or start
    // routines.
    if (instance != this) return;
    if (devGoldAndGemButton) {
        devGoldAndGemClick_ = devGoldAndGemButton->onClick.AddListener(
            this, &DeveloperFunctionController::DevGetGoldAndGem);
    }
    if (devGoldAndGemButton) devGoldAndGemButton->gameObject->SetActive(false);
    fpsRoutine_ = StartRoutine(this, FpsRoutine());
    const bool console = developerMode && inGameDebug;
    if (inGameDebugObj) inGameDebugObj->SetActive(console);
    if (console) {
        // Must exist before ConsoleRoutine starts, which uses it unchecked.
        console_ = std::make_unique<LogConsole>(24);
        console_->SetVisible(true);
        consoleRoutine_ = StartRoutine(this, ConsoleRoutine());
    }
}

void DeveloperFunctionController::Update() {
    if (!developerMode || !trackFPS) return;
    const float dt = Time::unscaledDeltaTime();
    // A zero step keeps the last value. The result is truncated: 0.016 s gives 62.
    if (dt > 0) fps = static_cast<std::int32_t>(1.0f / dt);
}

Routine DeveloperFunctionController::FpsRoutine() {
    // Tested only once, so switching trackFPS on later does not start the counter.
    if (!developerMode || !trackFPS || !fpsText) co_return;
    GameObject* counter = fpsText->gameObject;
    counter->SetActive(!counter->activeSelf());
    while (true) {
        fpsText->SetTextFormat("%d FPS", static_cast<int>(fps));
        co_await SecondsRealtime{kFpsPeriod};
    }
}

Routine DeveloperFunctionController::ConsoleRoutine() {
    while (true) {
        console_->Refresh();
        if (inGameDebugText) inGameDebugText->SetText(console_->Text());
        co_await SecondsRealtime{kConsolePeriod};
    }
}

void DeveloperFunctionController::ToggleDevGoldAndGemButton(bool state, bool override) {
    if (!devGoldAndGemButton) return;
    // Without override, state is ignored: (true, false) still hides the button while giveResources
    // is off.
    const bool show = override ? state : giveResources;
    devGoldAndGemButton->gameObject->SetActive(show && developerMode);
}

void DeveloperFunctionController::DevGetGoldAndGem() {
    if (!developerMode) return;
    Player* player = Player::instance;
    if (!player) return;
    player->AddGold(goldAndGem.x);
    player->AddGem(static_cast<std::int32_t>(goldAndGem.y));
}

void DeveloperFunctionController::ResetPlayerData() {
    if (!developerMode) {
        Log::Info(kTag, "Preferences are only reset in developer mode");
        return;
    }
    Preferences::DeleteAll();
}

}  // namespace hf::game
