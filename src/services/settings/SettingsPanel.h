#pragma once
// The settings pop-up of the upgrade screen: a music switch and a sound-effects switch bound to
// the audio manager's mute flags (which the save file keeps), and the game's version.
#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class RectTransform;
class Text;
class Toggle;
}  // namespace hf::ui

namespace hf::game {

class SettingsPanel : public Component {
  public:
    static inline SettingsPanel* instance = nullptr;

    GameObject* settingsUI = nullptr;
    ui::RectTransform* settingsBG = nullptr;
    ui::Toggle* bgmToggle = nullptr;
    ui::Toggle* sfxToggle = nullptr;
    ui::Button* openSettingsButton = nullptr;
    ui::Button* closeSettingsUIButton = nullptr;
    ui::Text* versionText = nullptr;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize();
    void Open();
    void Close();
    void OnBgmToggle(bool on);
    void OnSfxToggle(bool on);

    bool IsOpen() const;
    // The "settings" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

    // The pop-up "settingsUI" (hidden) under `parent`; `openButton` is the screen's gear button.
    static SettingsPanel* Build(Transform* parent, ui::Button* openButton);

  private:
    bool initialized_ = false;
    bool closing_ = false;
    Subscription openClick_;
    Subscription closeClick_;
    Subscription bgmToggled_;
    Subscription sfxToggled_;
};

}  // namespace hf::game
