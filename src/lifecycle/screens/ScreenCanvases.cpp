/*
 * Builds the game's overlay screens in code and hands their parts to a new UIManager.
 * BuildScreenCanvases creates the manager's root object, sets its plain settings, then lets one
 * builder per screen add a canvas under that root and store the pointers the manager needs. Every
 * builder leaves its screen hidden. The result and away canvases and the ads manager are built
 * afterwards, outside that root. Settings come before the builders because BuildTransitions reads
 * one of them, and the play button is set up only after BuildMainMenu has created it.
 */
#include "lifecycle/screens/ScreenCanvases.h"

#include "content/sprites/SpriteArt.h"
#include "economy/CurrencyCanvas.h"
#include "economy/UpgradeCanvas.h"
#include "level/result/ResultCanvas.h"
#include "lifecycle/screens/AwayCanvas.h"
#include "lifecycle/screens/LoadingScreenUI.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/reward/AdsManager.h"

namespace hf::game {
namespace {

using namespace screens;

// Drawing order: the loading screen covers everything, the transitions cover the screens.
constexpr int kMainMenuOrder = 30;
constexpr int kChallengeOrder = 40;
// Above the challenge panel, so the rating prompt is the one on top if both are open.
constexpr int kRateAppOrder = 50;
constexpr int kTransitionOrder = 95;
constexpr int kLoadingOrder = 100;

// Black at 0.7 alpha, which leaves about 30 percent of the picture behind a pop-up visible.
constexpr Color kDim{0, 0, 0, 0.7f};
// Text on the cream panels: white labels vanished into them.
constexpr Color kPanelTitle{0.45f, 0.22f, 0.05f, 1};
constexpr Color kPanelText{0.15f, 0.12f, 0.1f, 1};

// A pop-up's title and body on a cream panel of `width`: dark, and the title small enough to
// stay inside the panel's frame.
void PanelTexts(Transform* panel, float width, float titleY, std::string_view title, float textY,
                float textHeight, std::string_view body) {
    // The boxes are narrower than the panel by a fixed amount: a 920 panel gets an 820 title and
    // an 800 body, which leaves margins of 50 and 60 on each side.
    ui::Text* head = MakeLabel("title", panel, {0, titleY}, {width - 100, 100}, 58, title);
    head->SetBold(true);
    head->SetColor(kPanelTitle);
    ui::Text* text = MakeLabel("text", panel, {0, textY}, {width - 120, textHeight}, 44, body);
    text->SetWrap(true);
    text->SetColor(kPanelText);
}
constexpr Color kNight{0.07f, 0.09f, 0.12f, 1};

// Authored settings of the screen manager.
constexpr const char* kStorePage = "https://play.google.com/store/apps/details?id=com.holdfire";
// The array is copied from begin to end into the manager, so adding or removing a level here needs
// no other edit in the builder.
constexpr int kRateAfterLevels[] = {3, 8, 15};
constexpr int kRatePrestigeCount = 1;

void BuildLoadingScreen(UIManager& ui, Transform* root) {
    ui::Canvas* canvas = MakeCanvas("loadingUI", root, kLoadingOrder);
    Transform* at = canvas->transform;
    MakeFullScreenImage("background", at, kNight);
    MakeLabel("title", at, {0, 260}, {1000, 200}, 150, "HOLDFIRE")->SetBold(true);
    MakePanel("progressBack", at, {0, -300}, {760, 60}, kSpritePanelDark);
    // Same centre as the bar behind it but 20 narrower and 16 lower, so a rim of 10 shows at the
    // ends and 8 above and below.
    ui::Image* fill = MakePanel("progressFill", at, {0, -300}, {740, 44}, kSpriteWhiteSquare,
                                {0.98f, 0.75f, 0.2f, 1});
    // As a filled image the bar keeps its 740 width and shows a share of it: a fill amount of 0.5
    // draws 370. LoadingScreenUI drives that amount.
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    fill->SetFillAmount(0);
    MakeLabel("loadingText", at, {0, -390}, {760, 70}, 44, "Loading...");
    // The component sits on the object that is switched on and off, so each showing runs its
    // OnEnable, which empties the bar.
    auto* progress = canvas->gameObject->AddComponent<LoadingScreenUI>();
    progress->progressFill = fill;
    ui.loadingUI = canvas->gameObject;
    canvas->gameObject->SetActive(false);
}

void BuildTransitions(UIManager& ui, Transform* root) {
    ui::Canvas* canvas = MakeCanvas("transitionCanvas", root, kTransitionOrder);
    Transform* at = canvas->transform;
    // A one-unit circle scaled up until it covers the screen.
    ui::Image* circle =
        MakePanel("circleTransitionUI", at, {0, 0}, {1, 1}, kSpriteCircle, Color::Black());
    // The rect is 1 by 1, so the scale equals the diameter: a scale of 2500 gives a circle 2500
    // units across.
    ui.circleTransitionUI = circle->rectTransform();
    circle->gameObject->SetActive(false);

    // Starts in the manager's transparentColor, white with zero alpha, so a fade begins invisible.
    // That field must be set before this builder runs.
    ui::Image* white = MakeFullScreenImage("whiteFadeTransitionUI", at, ui.transparentColor);
    ui.whiteFadeTransitionUI = white;
    white->gameObject->SetActive(false);
}

void BuildChallengeInfo(UIManager& ui, Transform* root) {
    ui::Canvas* canvas = MakeCanvas("challengeInfoBG", root, kChallengeOrder);
    Transform* at = canvas->transform;
    MakeFullScreenImage("dim", at, kDim);
    ui::Image* panel = MakePanel("challengeInfoUI", at, {0, 0}, {920, 760}, kSpritePanel);
    Transform* p = panel->transform;
    PanelTexts(p, 920, 265, "CHALLENGE LEVELS", 40, 300,
               "Every regular level is beaten. From here on the levels never end, and the enemies "
               "grow stronger with each one.");
    ui.closeChallengeInfoUIButton = MakeButton("closeChallengeInfoUIButton", p, {0, -260},
                                               {400, 120}, kSpriteButtonGreen, "LET'S GO");
    // The manager gets two handles: the whole canvas to switch the pop-up on and off, and the
    // panel alone, so that it can be animated without moving the dim layer.
    ui.challengeInfoBG = canvas->gameObject;
    ui.challengeInfoUI = panel->rectTransform();
    canvas->gameObject->SetActive(false);
}

void BuildRatePrompt(UIManager& ui, Transform* root) {
    ui::Canvas* canvas = MakeCanvas("rateAppUI", root, kRateAppOrder);
    Transform* at = canvas->transform;
    MakeFullScreenImage("dim", at, kDim);
    ui::Image* panel = MakePanel("rateAppBG", at, {0, 0}, {900, 700}, kSpritePanel);
    Transform* p = panel->transform;
    PanelTexts(p, 900, 240, "ENJOYING HOLDFIRE?", 80, 160, "A rating helps the squad a lot.");
    // Measured from their centres, the two buttons span -30 to -160 and -185 to -295, which keeps
    // them apart and above the panel's lower edge at -350.
    ui.rateNowButton =
        MakeButton("rateNowButton", p, {0, -95}, {480, 130}, kSpriteButtonGreen, "RATE NOW");
    ui.rateLaterButton =
        MakeButton("rateLaterButton", p, {0, -240}, {400, 110}, kSpriteButtonBlue, "LATER");
    ui.rateAppUI = canvas->gameObject;
    ui.rateAppBG = panel->rectTransform();
    canvas->gameObject->SetActive(false);
}

void BuildMainMenu(UIManager& ui, Transform* root) {
    ui::Canvas* canvas = MakeCanvas("mainMenuCanvas", root, kMainMenuOrder);
    Transform* at = canvas->transform;
    MakeFullScreenImage("background", at, kNight);
    MakeLabel("title", at, {0, 380}, {1000, 200}, 150, "HOLDFIRE")->SetBold(true);
    ui.playButton = MakeButton("playButton", at, {0, -300}, {520, 160}, kSpriteButtonGreen, "PLAY");
    // The manager holds the Canvas itself here, not its object: the menu is hidden by disabling
    // the canvas, while its object stays active, unlike the pop-ups.
    ui.mainMenuCanvas = canvas;
    // The game goes straight into its level; the menu is kept for builds that open on it.
    canvas->SetEnabled(false);
}

}  // namespace

UIManager* BuildScreenCanvases() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("UIManager");
    auto* ui = root->AddComponent<UIManager>();
    ui->transparentColor = {1, 1, 1, 0};
    ui->rewardButtonSprite = kSpriteRewardButton;
    ui->reviveButtonSprite = kSpriteReviveButton;
    ui->rateAppPrestigeCountReq = kRatePrestigeCount;
    ui->rateAppCurrentLevelReq.assign(std::begin(kRateAfterLevels), std::end(kRateAfterLevels));
    ui->playstoreLink = kStorePage;

    Transform* at = &root->transform;
    BuildMainMenu(*ui, at);
    BuildChallengeInfo(*ui, at);
    BuildRatePrompt(*ui, at);
    BuildTransitions(*ui, at);
    BuildLoadingScreen(*ui, at);
    ui->SetupMainMenuButton();

    ResultCanvas* result = ResultCanvas::Build();
    // Marked here by hand because this canvas is not under the manager's root; AwayCanvas does the
    // same for itself in Awake when it has no parent.
    SceneManager::DontDestroyOnLoad(result->gameObject);
    // AwayCanvas reaches the revive countdown through this pointer, and while it is null there is
    // nothing for that panel to pause or resume.
    ui->resultCanvas = result;
    // Both instances are read once, at this moment, so these canvases have to exist before this
    // function is called or the manager keeps null pointers.
    ui->currencyCanvas = CurrencyCanvas::instance;
    ui->upgradeCanvas = UpgradeCanvas::instance;
    ui->awayCanvas = AwayCanvas::Build();

    // AwayCanvas looks the ads manager up when its tenfold button is clicked, and grants the
    // reward directly if there is none.
    AdsManager::Build();
    return ui;
}

}  // namespace hf::game
