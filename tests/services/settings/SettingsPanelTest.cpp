/*
 * Drives the settings pop-up in a booted game by clicking scripted UI paths, then reads the
 * outcome from the panel and the audio manager. Boot, Run, Click and Quit come from the base
 * fixture, and OpenSettings needs a Boot first because it goes through the canvas singleton. A
 * switch that is on means the sound is audible, so its state is the inverse of the matching mute
 * flag.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/UpgradeCanvas.h"
#include "economy/prestige/BootedGame.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/audio/AudioManager.h"
#include "services/settings/SettingsPanel.h"

namespace hf::game {
namespace {

constexpr const char* kMusic = "UpgradeCanvas/settingsPanel/settingsUI/settingsBG/bgmToggle";
constexpr const char* kEffects = "UpgradeCanvas/settingsPanel/settingsUI/settingsBG/sfxToggle";

class SettingsPanelTest : public testing::BootedGame {
  protected:
    // Looked up on each call, so a test that quits and boots again never holds a panel from the
    // earlier run.
    static SettingsPanel* Panel() { return UpgradeCanvas::instance->settingsPanel; }
    static AudioManager* Audio() { return AudioManager::instance; }
    void OpenSettings() {
        UpgradeCanvas::instance->ShowUpgrades(false);
        Run(1);
        Click("UpgradeCanvas/container/settingsButton");
        Run(0.5);
        ASSERT_TRUE(Panel()->IsOpen());
    }
};

TEST_F(SettingsPanelTest, TheSwitchesSetTheMuteFlagsAndSurviveARestart) {
    Boot();
    OpenSettings();
    EXPECT_TRUE(Panel()->bgmToggle->isOn());
    EXPECT_TRUE(Panel()->sfxToggle->isOn());
    EXPECT_EQ(Panel()->versionText->text(),
              "v" + Application::version() + "(" +
                  std::to_string(GameManager::instance->buildNumberAndroid) + ")");
    Click(kMusic);
    Click(kEffects);
    EXPECT_TRUE(Audio()->BgmMute());
    EXPECT_TRUE(Audio()->SfxMute());
    Click("UpgradeCanvas/settingsPanel/settingsUI/settingsBG/closeSettingsUIButton");
    Run(1);
    EXPECT_FALSE(Panel()->IsOpen());
    Quit();

    Boot();
    EXPECT_TRUE(Audio()->BgmMute());
    EXPECT_TRUE(Audio()->SfxMute());
    OpenSettings();
    EXPECT_FALSE(Panel()->bgmToggle->isOn()) << "the switches show the saved flags";
    EXPECT_FALSE(Panel()->sfxToggle->isOn());
    // Only effects are switched back; music staying muted shows that the two flags move
    // independently.
    Click(kEffects);
    EXPECT_FALSE(Audio()->SfxMute());
    EXPECT_TRUE(Audio()->BgmMute());
}

TEST_F(SettingsPanelTest, TheBackKeyClosesThePopUp) {
    Boot();
    OpenSettings();
    // Press and release are queued 0.1 seconds apart, so the game runs with the key held in
    // between.
    Input::QueueKey(KeyCode::Escape, true);
    Run(0.1);
    Input::QueueKey(KeyCode::Escape, false);
    Run(1);
    EXPECT_FALSE(Panel()->IsOpen());
}

}  // namespace
}  // namespace hf::game
