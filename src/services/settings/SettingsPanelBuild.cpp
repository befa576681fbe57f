/*
 * Builds the settings pop-up's object tree and stores the parts in the SettingsPanel fields that
 * its methods use. The component sits on a root that stays active, while the dimmed settingsUI
 * child is what gets shown and hidden. No listeners are added here: SettingsPanel::Initialize has
 * to be called afterwards.
 */
#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "services/settings/SettingsPanel.h"

namespace hf::game {
namespace {

using namespace screens;

constexpr Color kDim{0, 0, 0, 0.7f};
constexpr Color kInk{0.33f, 0.2f, 0.09f, 1};

// A row with its name on the left and a switch on the right; the switch shows the "on" picture
// over the "off" one while on.
ui::Toggle* SwitchRow(const char* name, const char* label, Transform* parent, float y) {
    // The label's object is named after the switch, such as "bgmToggleLabel".
    MakeLabel(std::string(name) + "Label", parent, {-75, y}, {220, 56}, 28, label)->SetColor(kInk);
    ui::Image* off = MakePanel(name, parent, {115, y}, {120, 60}, kSpriteSwitchOff);
    // The toggle sits on the "off" picture, which therefore stays visible and takes the touches.
    auto* toggle = off->gameObject->AddComponent<ui::Toggle>();
    toggle->SetTargetGraphic(off);
    ui::Image* on =
        MakePanel("on", &off->gameObject->transform, {0, 0}, {120, 60}, kSpriteSwitchOn);
    // The "on" picture covers the "off" one, so it must let touches through to the toggle beneath.
    on->raycastTarget = false;
    toggle->graphic = on;
    return toggle;
}

}  // namespace

SettingsPanel* SettingsPanel::Build(Transform* parent, ui::Button* openButton) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("settingsPanel", parent);
    ui::RectTransform::Of(root)->StretchToParent();
    auto* self = root->AddComponent<SettingsPanel>();
    self->openSettingsButton = openButton;

    ui::Image* dim = MakeFullScreenImage("settingsUI", &root->transform, kDim);
    self->settingsUI = dim->gameObject;
    ui::Image* frame =
        MakePanel("settingsBG", &dim->gameObject->transform, {0, 0}, {430, 400}, kSpritePanel);
    frame->SetType(ui::ImageType::Sliced);
    // The open and close animations are given only this frame, so the dimmed background does not
    // move with it.
    self->settingsBG = frame->rectTransform();
    Transform* f = &frame->gameObject->transform;
    MakeLabel("title", f, {0, 145}, {350, 56}, 38, "SETTINGS")->SetColor(kInk);
    self->bgmToggle = SwitchRow("bgmToggle", "MUSIC", f, 55);
    // The rows are 85 apart and the switches 60 high, which leaves 25 between them.
    self->sfxToggle = SwitchRow("sfxToggle", "SOUND FX", f, -30);
    self->closeSettingsUIButton =
        MakeButton("closeSettingsUIButton", f, {0, -100}, {180, 60}, kSpriteButtonGreen, "CLOSE");
    // Left empty here; Initialize writes the version and build number.
    self->versionText = MakeLabel("versionText", f, {0, -152}, {300, 26}, 16, "");
    self->versionText->SetColor({0.45f, 0.35f, 0.25f, 1});
    dim->gameObject->SetActive(false);
    return self;
}

}  // namespace hf::game
