#pragma once
// The owner of the game's screens. Every other part reaches the result screen, the upgrade
// screen and the currency display through here; it sets them up in a fixed order at start-up,
// and owns the full-screen transitions of scene loads (loading screen, circle wipe, white fade),
// the challenge-info panel, the rate-the-app prompt and the main menu.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/SceneSingleton.h"
#include "platform/tween/Tween.h"

namespace hf {
class GameObject;
}  // namespace hf
namespace hf::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
}  // namespace hf::ui

namespace hf::game {

class AwayCanvas;
class CurrencyCanvas;
class IngameFloatUICanvas;
class ResultCanvas;
class UpgradeCanvas;

class UIManager : public SceneSingleton<UIManager> {
  public:
    GameObject* loadingUI = nullptr;
    ui::RectTransform* circleTransitionUI = nullptr;
    ui::Image* whiteFadeTransitionUI = nullptr;
    GameObject* challengeInfoBG = nullptr;
    ui::RectTransform* challengeInfoUI = nullptr;
    ui::Button* closeChallengeInfoUIButton = nullptr;
    Color transparentColor{1, 1, 1, 0};
    CurrencyCanvas* currencyCanvas = nullptr;
    ui::Canvas* mainMenuCanvas = nullptr;
    ui::Button* playButton = nullptr;
    ResultCanvas* resultCanvas = nullptr;
    UpgradeCanvas* upgradeCanvas = nullptr;
    AwayCanvas* awayCanvas = nullptr;
    IngameFloatUICanvas* inGameFloatUICanvas = nullptr;
    // Sprite-sheet indices.
    int rewardButtonSprite = -1;
    int reviveButtonSprite = -1;
    std::int32_t rateAppPrestigeCountReq = 1;
    std::vector<std::int32_t> rateAppCurrentLevelReq;
    GameObject* rateAppUI = nullptr;
    ui::RectTransform* rateAppBG = nullptr;
    ui::Button* rateNowButton = nullptr;
    ui::Button* rateLaterButton = nullptr;
    // The store page. A preference of the same name overrides it, so the address can be changed
    // without a new build.
    std::string playstoreLink;

    // Singleton rule: the first one becomes `instance` and survives scene loads; a second
    // destroys itself.
    void Awake() override;
    void OnDestroy() override;

    // Start-up: the upgrade screen, the currency display, the away screen, the result screen and
    // the floating texts, in this order, then the rate-prompt buttons and the reward sprites.
    void Initialize();

    void ToggleLoadingUI(bool state);
    // true: the circle grows over the screen; false: it shrinks away and hides. `action` runs
    // when the animation ends. A new request stops the one under way (its action never runs).
    void ToggleCircleTransitionUI(bool state, Action action = nullptr);
    // true: fade to opaque white; false: fade to `transparentColor` and hide.
    void ToggleWhiteFadeTransitionUI(bool state, Action action = nullptr);

    // Wires the challenge-info close button: close the panel, then hide its background.
    void SetupCloseChallengeInfoButton();
    // What level flow does at the start of the first challenge level: wire the close button,
    // show the background and open the panel.
    void ShowChallengeInfo();

    // Whether the rate prompt should open now (after a won level listed in
    // `rateAppCurrentLevelReq`; with the override also for the first prestiges).
    bool ShowRateApp(bool prestigeCheckOverride) const;
    void ToggleRateAppUI(bool state);
    // The address the rate prompt opens: the preference "playstoreLink", else `playstoreLink`.
    std::string StoreLink() const;
    void RateNow();
    void RateLater();

    void ToggleMainMenu(bool state);
    // The play button: hide the menu and load the current level's scene behind the loading
    // screen.
    void SetupMainMenuButton();

    // Which screens are open, for the state dump.
    bool IsLoadingShown() const;
    bool IsCircleShown() const;
    bool IsWhiteFadeShown() const;
    bool IsChallengeInfoShown() const;
    bool IsRateAppShown() const;
    bool IsMainMenuShown() const;

    static constexpr float kTransitionSeconds = 0.5f;
    static constexpr float kCircleFullScale = 3000;

  private:
    void RegisterDump();
    void Play();

    Tween circleTween_;
    Tween fadeTween_;
    Action circleAction_;
    Action fadeAction_;
    Subscription rateNowClick_;
    Subscription rateLaterClick_;
    Subscription closeChallengeInfoClick_;
    Subscription playClick_;
};

}  // namespace hf::game
