/*
 * Assembles the developer tools as one object that survives scene loads: the controller, the
 * shortcuts component and a child canvas holding a frame-rate label, a log panel and a
 * gold-and-gems button. The widgets are handed to the controller through its public pointers and
 * all start hidden. From then on the controller decides what shows: the label and the panel once
 * it starts, the button when ToggleDevGoldAndGemButton is called.
 */
#include "services/devtools/DeveloperCanvas.h"

#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/storage/Preferences.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/devtools/DeveloperFunctionController.h"
#include "services/devtools/DeveloperShortcuts.h"

namespace hf::game {

namespace {
constexpr int kSortingOrder = 60;
}

DeveloperFunctionController* BuildDeveloperTools() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("DeveloperFunctionController");
    auto* dev = root->AddComponent<DeveloperFunctionController>();
    root->AddComponent<DeveloperShortcuts>();
    // The switches as the developers use them; none acts outside developer mode. The tutorials
    // can be skipped with the "noTutorial" preference set to 1.
    dev->trackFPS = true;
    // This is the answer ToggleDevGoldAndGemButton falls back on when its caller does not override
    // it.
    dev->giveResources = true;
    dev->inGameDebug = Preferences::GetInt("inGameDebug", 0) == 1;
    dev->noTutorial = Preferences::GetInt("noTutorial", 0) == 1;

    ui::Canvas* canvas = screens::MakeCanvas("DeveloperCanvas", &root->transform, kSortingOrder);
    Transform* t = canvas->transform;

    ui::Text* fps = screens::MakeLabel("fpsText", t, {0, 0}, {220, 50}, 32, "");
    // Pinned to the top left corner, 20 units in from both edges.
    ui::RectTransform::Of(fps->gameObject)->Set({0, 1}, {0, 1}, {0, 1}, {20, -20}, {220, 50});
    fps->SetColor(Color(0.4f, 1, 0.4f, 1));
    fps->SetAlignment(ui::TextAnchor::UpperLeft);
    // Must start inactive: FpsRoutine flips the active state instead of setting it, so an active
    // label would be hidden there.
    fps->gameObject->SetActive(false);
    dev->fpsText = fps;

    ui::Image* console =
        screens::MakePanel("inGameDebugObj", t, {0, 0}, {1040, 520}, -1, Color(0, 0, 0, 0.7f));
    ui::RectTransform::Of(console->gameObject)
        ->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20}, {1040, 520});
    // The panel is wide, so it lets pointer input through to whatever lies beneath it.
    console->raycastTarget = false;
    ui::Text* lines =
        screens::MakeLabel("lines", &console->gameObject->transform, {0, 0}, {1010, 500}, 22, "");
    lines->SetAlignment(ui::TextAnchor::LowerLeft);
    lines->SetWrap(true);
    // Log lines may contain angle brackets, which have to appear as written instead of being read
    // as markup.
    lines->SetRichText(false);
    dev->inGameDebugObj = console->gameObject;
    dev->inGameDebugText = lines;
    console->gameObject->SetActive(false);

    ui::Button* give = screens::MakeButton("devGoldAndGemButton", t, {0, 0}, {300, 90},
                                           kSpriteButtonOrange, "DEV +GOLD +GEMS");
    ui::RectTransform::Of(give->gameObject)->Set({1, 1}, {1, 1}, {1, 1}, {-20, -120}, {300, 90});
    give->gameObject->SetActive(false);
    dev->devGoldAndGemButton = give;

    SceneManager::DontDestroyOnLoad(root);
    return dev;
}

}  // namespace hf::game
