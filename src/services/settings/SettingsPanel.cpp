/*
 * Runs the settings pop-up and ties its two toggles to the mute flags of AudioManager. Initialize
 * connects the buttons and toggles; Open copies the flags into the toggles, and later changes go
 * straight back to the audio manager, so the panel keeps no sound state of its own. A toggle that
 * is on means not muted, hence the negations. Missing widgets and a missing audio manager are
 * tolerated throughout.
 */
#include "services/settings/SettingsPanel.h"

#include <string>

#include "economy/Util.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/audio/AudioManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kDumpSection = "settings";

AudioManager* Audio() {
    return AudioManager::instance;
}

}  // namespace

void SettingsPanel::Awake() {
    // A second panel leaves the first in place and registers nothing; OnDestroy makes the same
    // test, so its end does not remove the first one's dump section.
    if (instance) return;
    instance = this;
    StateDump::Register(std::string(kDumpSection), [](nlohmann::ordered_json& j) {
        if (SettingsPanel::instance) SettingsPanel::instance->DumpTo(j);
    });
}

void SettingsPanel::OnDestroy() {
    if (instance != this) return;
    StateDump::Unregister(kDumpSection);
    instance = nullptr;
}

void SettingsPanel::Initialize() {
    // A repeated call would add every listener again, and one click would then run its handler
    // twice.
    if (initialized_) return;
    initialized_ = true;
    if (openSettingsButton) {
        openClick_ = openSettingsButton->onClick.AddListener(this, &SettingsPanel::Open);
    }
    if (closeSettingsUIButton) {
        closeClick_ = closeSettingsUIButton->onClick.AddListener(this, &SettingsPanel::Close);
    }
    if (bgmToggle) {
        bgmToggled_ = bgmToggle->onValueChanged.AddListener(this, &SettingsPanel::OnBgmToggle);
    }
    if (sfxToggle) {
        sfxToggled_ = sfxToggle->onValueChanged.AddListener(this, &SettingsPanel::OnSfxToggle);
    }
    if (versionText) {
        const std::int32_t build =
            GameManager::instance ? GameManager::instance->buildNumberAndroid : 0;
        // Version 1.2 with build 7 reads "v1.2(7)"; without a GameManager the build shows as 0.
        versionText->SetText("v" + Application::version() + "(" + std::to_string(build) + ")");
    }
}

void SettingsPanel::Open() {
    if (AudioManager* audio = Audio()) {
        // Set without notifying: showing the flags must not flip them or click.
        if (bgmToggle) bgmToggle->SetIsOnWithoutNotify(!audio->BgmMute());
        if (sfxToggle) sfxToggle->SetIsOnWithoutNotify(!audio->SfxMute());
        audio->PlayButtonOneSFX();
    }
    closing_ = false;
    if (settingsUI) settingsUI->SetActive(true);
    Util::DoOpenPanelAnimation(settingsBG);
}

void SettingsPanel::Close() {
    // The panel still counts as open while its closing animation plays, so closing_ is what keeps
    // a second click or a held back key from starting another close.
    if (closing_ || !IsOpen()) return;
    closing_ = true;
    if (Audio()) Audio()->PlayButtonOneSFX();
    Util::DOClosePanelAnimation(settingsBG, [this] {
        closing_ = false;
        if (settingsUI) settingsUI->SetActive(false);
    });
}

void SettingsPanel::OnBgmToggle(bool on) {
    if (AudioManager* audio = Audio()) {
        audio->SetBgmMute(!on);
        audio->PlayButtonOneSFX();
    }
}

void SettingsPanel::OnSfxToggle(bool on) {
    AudioManager* audio = Audio();
    if (!audio) return;
    // Switching effects off is silent, while switching them on lifts the mute first so that the
    // click can be heard.
    if (!on) {
        audio->SetSfxMute(true);
        return;
    }
    audio->SetSfxMute(false);
    audio->PlayButtonOneSFX();
}

void SettingsPanel::Update() {
    // The back key closes the pop-up as its close button does.
    if (IsOpen() && Input::GetKey(KeyCode::Escape)) Close();
}

bool SettingsPanel::IsOpen() const {
    // False as well when a parent is hidden, even if settingsUI itself is switched on.
    return settingsUI && settingsUI->activeInHierarchy();
}

void SettingsPanel::DumpTo(nlohmann::ordered_json& j) const {
    j["open"] = IsOpen();
    // Without an audio manager both sounds are reported as on.
    j["music"] = Audio() ? !Audio()->BgmMute() : true;
    j["effects"] = Audio() ? !Audio()->SfxMute() : true;
    j["version"] = versionText ? versionText->text() : "";
}

}  // namespace hf::game
