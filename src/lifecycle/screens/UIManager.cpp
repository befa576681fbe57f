/*
 * Switches the full-screen panels on and off and runs their animations, prompts and button clicks.
 * The widgets are plain pointers set from outside; Initialize has to run after that, finds the
 * canvases still unset through their singletons, sets them up and adds the rate-prompt clicks.
 * Both transitions follow one pattern: a member tween drives the animation while a member action
 * waits for its end, so a new request replaces the pair. Play turns the current level into a map
 * index and hands it to the GameManager.
 */
#include "lifecycle/screens/UIManager.h"

#include <algorithm>

#include "combat/feedback/IngameFloatUICanvas.h"
#include "economy/CurrencyCanvas.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "level/LevelManager.h"
#include "level/result/ResultCanvas.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/AwayCanvas.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/core/Transform.h"
#include "platform/os/LinkOpener.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "screens";
constexpr std::string_view kStoreLinkPreference = "playstoreLink";

// Both overloads read a null pointer as not shown, so the visibility queries also work while the
// screens are not built.
bool ActiveSelf(const GameObject* object) {
    return object && object->activeSelf();
}
bool ActiveSelf(const Component* component) {
    return component && component->gameObject->activeSelf();
}
// A negative index means no sprite was chosen, and the button keeps the image it has. Both sprite
// fields start at -1.
void SetSprite(ui::Button* button, int sprite) {
    if (!button || sprite < 0) return;
    if (auto* image = button->gameObject->GetComponent<ui::Image>()) image->SetSprite(sprite);
}

}  // namespace

// A duplicate that cannot claim the instance stops here and does not register the dump again.
void UIManager::Awake() {
    if (!ClaimInstance()) return;
    RegisterDump();
}

// Without this check a duplicate destroying itself would unregister the dump of the manager still
// in use.
void UIManager::OnDestroy() {
    if (!ReleaseInstance()) return;
    StateDump::Unregister("screens");
}

void UIManager::Initialize() {
    // A canvas assigned beforehand wins; the singleton is the fallback for a null field. The
    // result canvas has no such lookup, so if it is not assigned by now its setup and its sprites
    // are skipped.
    if (!upgradeCanvas) upgradeCanvas = UpgradeCanvas::instance;
    if (!currencyCanvas) currencyCanvas = CurrencyCanvas::instance;
    if (!inGameFloatUICanvas) inGameFloatUICanvas = IngameFloatUICanvas::instance;
    if (upgradeCanvas) upgradeCanvas->Initialize();
    if (currencyCanvas) currencyCanvas->Initialize();
    if (!awayCanvas) awayCanvas = AwayCanvas::instance;
    if (awayCanvas) awayCanvas->Initialize();
    if (resultCanvas) resultCanvas->Initialize();
    if (inGameFloatUICanvas) inGameFloatUICanvas->Initialize();

    if (rateNowButton)
        rateNowClick_ = rateNowButton->onClick.AddListener(this, &UIManager::RateNow);
    if (rateLaterButton) {
        rateLaterClick_ = rateLaterButton->onClick.AddListener(this, &UIManager::RateLater);
    }
    if (resultCanvas) {
        SetSprite(resultCanvas->doubleAccumulatedGoldButton, rewardButtonSprite);
        SetSprite(resultCanvas->confirmReviveButton, reviveButtonSprite);
    }
    // The away screen's double button takes the reward sprite here as well.
}

void UIManager::ToggleLoadingUI(bool state) {
    if (loadingUI) loadingUI->SetActive(state);
}

void UIManager::ToggleCircleTransitionUI(bool state, Action action) {
    // With no circle to animate, the action still runs, at once and inside this call, so a caller
    // that continues its work there is not left waiting.
    if (!circleTransitionUI) {
        if (action) action();
        return;
    }
    // The old tween stops before its action is overwritten. Otherwise a grow 0.4 s into its 0.5 s
    // would end 0.1 s from now and run the new action 0.4 s early.
    circleTween_.Kill();
    circleAction_ = std::move(action);
    Transform& t = *circleTransitionUI->transform;
    if (state) {
        circleTransitionUI->gameObject->SetActive(true);
        circleTween_ = DOScale(t, kCircleFullScale, kTransitionSeconds).OnComplete([this] {
            // Moved to a local first: the action may start another transition, which assigns
            // circleAction_, and a callable must not be replaced while it runs.
            Action done = std::move(circleAction_);
            if (done) done();
        });
        return;
    }
    circleTween_ = DOScale(t, 1.0f, kTransitionSeconds).OnComplete([this] {
        // Hide before running the action. If the action asks for a new grow, that switches the
        // object on again, and hiding afterwards would undo it.
        if (circleTransitionUI) circleTransitionUI->gameObject->SetActive(false);
        Action done = std::move(circleAction_);
        if (done) done();
    });
}

void UIManager::ToggleWhiteFadeTransitionUI(bool state, Action action) {
    if (!whiteFadeTransitionUI) {
        if (action) action();
        return;
    }
    // The fade has its own tween and action, so a fade and a circle wipe can run together without
    // cancelling each other.
    fadeTween_.Kill();
    fadeAction_ = std::move(action);
    if (state) {
        whiteFadeTransitionUI->gameObject->SetActive(true);
        fadeTween_ = ui::DOColor(*whiteFadeTransitionUI, Color::White(), kTransitionSeconds)
                         .OnComplete([this] {
                             Action done = std::move(fadeAction_);
                             if (done) done();
                         });
        return;
    }
    fadeTween_ = ui::DOColor(*whiteFadeTransitionUI, transparentColor, kTransitionSeconds)
                     .OnComplete([this] {
                         if (whiteFadeTransitionUI) {
                             whiteFadeTransitionUI->gameObject->SetActive(false);
                         }
                         Action done = std::move(fadeAction_);
                         if (done) done();
                     });
}

void UIManager::SetupCloseChallengeInfoButton() {
    if (!closeChallengeInfoUIButton) return;
    // ShowChallengeInfo comes through here on every showing. Without the clearing, old listeners
    // would pile up and one click would start the close animation several times.
    closeChallengeInfoUIButton->onClick.RemoveAllListeners();
    closeChallengeInfoClick_ = closeChallengeInfoUIButton->onClick.AddListener([this] {
        Util::DOClosePanelAnimation(challengeInfoUI, [this] {
            if (challengeInfoBG) challengeInfoBG->SetActive(false);
        });
    });
}

void UIManager::ShowChallengeInfo() {
    SetupCloseChallengeInfoButton();
    if (challengeInfoBG) challengeInfoBG->SetActive(true);
    if (challengeInfoUI) {
        challengeInfoUI->gameObject->SetActive(true);
        Util::DoOpenPanelAnimation(challengeInfoUI);
    }
}

// A wallet that has rated or reached the end game blocks the prompt even with the override; a
// missing wallet does not block it.
bool UIManager::ShowRateApp(bool prestigeCheckOverride) const {
    const Player* wallet = Player::instance;
    if (wallet && (wallet->AppRated() || wallet->EndGame())) return false;
    const LevelManager* level = LevelManager::instance;
    bool levelPart = false;
    if (level) {
        const auto& req = rateAppCurrentLevelReq;
        // The current level must be in the list and the last level won: with 5 and 10 listed,
        // level 7 gives false even after a win. An empty list gives false.
        if (std::find(req.begin(), req.end(), level->currentLevel) != req.end()) {
            levelPart = level->LastLevelWon();
        }
    }
    if (!prestigeCheckOverride) return levelPart;
    const std::int32_t prestiges = wallet ? wallet->PrestigeCount() : 0;
    // The limit is inclusive: with the default of 1, prestige counts 0 and 1 pass, while at 2 the
    // level part decides alone.
    return levelPart || prestiges <= rateAppPrestigeCountReq;
}

void UIManager::ToggleRateAppUI(bool state) {
    if (state) {
        if (rateAppUI) rateAppUI->SetActive(true);
        Util::DoOpenPanelAnimation(rateAppBG);
        return;
    }
    // Without the panel there is no close animation to wait for, so the prompt is hidden directly.
    if (!rateAppBG) {
        if (rateAppUI) rateAppUI->SetActive(false);
        return;
    }
    Util::DOClosePanelAnimation(rateAppBG, [this] {
        if (rateAppUI) rateAppUI->SetActive(false);
    });
}

std::string UIManager::StoreLink() const {
    return Preferences::GetString(kStoreLinkPreference, playstoreLink);
}

void UIManager::RateNow() {
    if (Player::instance) Player::instance->AppRated(1);
    const std::string link = StoreLink();
    // Only a web address goes to the opener, as one argument and never through a shell; a bad
    // setting is reported and the prompt still closes.
    const std::string problem = LinkOpener::Check(link);
    if (!problem.empty()) {
        Log::Info(kTag, "Store page not opened: " + problem);
    } else {
        LinkOpener::Open(link);
    }
    ToggleRateAppUI(false);
    if (AudioManager::instance) AudioManager::instance->PlayButtonTwoSFX();
}

void UIManager::RateLater() {
    ToggleRateAppUI(false);
    if (AudioManager::instance) AudioManager::instance->PlayButtonOneSFX();
}

void UIManager::ToggleMainMenu(bool state) {
    // This switches the canvas component and leaves its object active, which is why
    // IsMainMenuShown asks about both.
    if (mainMenuCanvas) mainMenuCanvas->SetEnabled(state);
}

void UIManager::SetupMainMenuButton() {
    if (!playButton) return;
    playButton->onClick.RemoveAllListeners();
    playClick_ = playButton->onClick.AddListener(this, &UIManager::Play);
}

void UIManager::Play() {
    ToggleMainMenu(false);
    const LevelManager* level = LevelManager::instance;
    if (!level || !GameManager::instance) {
        Log::Info(kTag, "Play refused: the game is not running");
        return;
    }
    const auto& list = level->levelProgress;
    // With 3 entries, levels 0 to 2 are playable and 3 is refused, which keeps the indexing below
    // inside the list.
    if (level->currentLevel < 0 || static_cast<std::size_t>(level->currentLevel) >= list.size()) {
        Log::Info(kTag, "Play refused: no level " + std::to_string(level->currentLevel));
        return;
    }
    const int mapIndex = list[static_cast<std::size_t>(level->currentLevel)].mapIndex;
    GameManager::instance->LoadIntoScene(mapIndex, 0, nullptr);
}

bool UIManager::IsLoadingShown() const {
    return ActiveSelf(loadingUI);
}
bool UIManager::IsCircleShown() const {
    return ActiveSelf(circleTransitionUI);
}
bool UIManager::IsWhiteFadeShown() const {
    return ActiveSelf(whiteFadeTransitionUI);
}
bool UIManager::IsChallengeInfoShown() const {
    return ActiveSelf(challengeInfoBG);
}
bool UIManager::IsRateAppShown() const {
    return ActiveSelf(rateAppUI);
}
bool UIManager::IsMainMenuShown() const {
    return mainMenuCanvas && mainMenuCanvas->enabled() && ActiveSelf(mainMenuCanvas);
}

void UIManager::RegisterDump() {
    // The callback captures nothing and looks the instance up on each dump, so it holds no pointer
    // to a destroyed manager.
    StateDump::Register("screens", [](nlohmann::ordered_json& j) {
        const UIManager* ui = UIManager::instance;
        if (!ui) return;
        j["loading"] = ui->IsLoadingShown();
        j["circleWipe"] = ui->IsCircleShown();
        j["whiteFade"] = ui->IsWhiteFadeShown();
        j["challengeInfo"] = ui->IsChallengeInfoShown();
        j["rateApp"] = ui->IsRateAppShown();
        j["mainMenu"] = ui->IsMainMenuShown();
        const ResultCanvas* result = ui->resultCanvas;
        // A missing result canvas writes false for its flags instead of leaving the keys out.
        j["result"] = result && result->IsOpen();
        j["revive"] = result && result->IsReviveShown();
        j["reviving"] = result && result->reviving;
        j["prestigeReminder"] = result && result->IsPrestigeReminderShown();
    });
}

}  // namespace hf::game
