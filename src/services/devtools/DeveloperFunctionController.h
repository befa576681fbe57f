#pragma once
// Switches for testing the game: skip every tutorial, show a frame-rate counter, show the in-game
// log console, offer a gold-and-gems button on the upgrade screen. All of them, and the keyboard
// shortcuts of DeveloperShortcuts, act only in developer mode (the --dev option or the
// "developer" preference set to 1): some rewrite the wallet or delete the save, and a desktop
// player always has a keyboard.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace hf {
class LogConsole;
}
namespace hf::ui {
class Button;
class Text;
}  // namespace hf::ui

namespace hf::game {

class DeveloperFunctionController : public SceneSingleton<DeveloperFunctionController> {
  public:
    bool inGameDebug = false;
    bool trackFPS = false;
    bool giveResources = false;
    bool noTutorial = false;
    Vec2 goldAndGem{100000, 1000};
    ui::Button* devGoldAndGemButton = nullptr;
    ui::Text* fpsText = nullptr;
    GameObject* inGameDebugObj = nullptr;
    // The console's text, refreshed from the log while it shows.
    ui::Text* inGameDebugText = nullptr;
    std::int32_t fps = 0;
    // Read at creation from the command line and the "developer" preference.
    bool developerMode = false;

    // Set by the program's --dev option before the game starts.
    static void SetDeveloperModeRequested(bool on) { requested_ = on; }
    static constexpr const char* kDeveloperPreference = "developer";

    // Developer mode of the running game; false without the controller.
    static bool DeveloperMode() { return instance && instance->developerMode; }
    // The tutorial switch, read by the tutorials: on only in developer mode.
    static bool NoTutorial() { return DeveloperMode() && instance->noTutorial; }

    DeveloperFunctionController();
    ~DeveloperFunctionController() override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void ToggleDevGoldAndGemButton(bool state, bool override);
    void DevGetGoldAndGem();
    // Deletes every key-value preference of the game.
    void ResetPlayerData();

  private:
    Routine FpsRoutine();
    Routine ConsoleRoutine();

    static inline bool requested_ = false;
    std::unique_ptr<LogConsole> console_;
    RoutineHandle fpsRoutine_;
    RoutineHandle consoleRoutine_;
    Subscription devGoldAndGemClick_;
};

}  // namespace hf::game
