/*
 * Switches the upgrade screen between the guns list and the squad list, opens the store over it,
 * and sets the scroll positions of the lists. A press handler changes the tab and then plays the
 * sound; the change itself goes through the bottom panel, the tab buttons, the two list objects
 * and then the canvas hook for that tab. Build makes the buttons and the badge, but the list
 * references come from the screen's builder, and Initialize has to follow both. Singletons and
 * references that may be missing are checked, so a part of the screen that does not exist is
 * skipped.
 */
#include "economy/upgrade/UpgradeTabController.h"

#include "content/sprites/SpriteArt.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/bottom/BottomUpgrade.h"
#include "level/LevelManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "services/audio/AudioManager.h"
#include "services/store/StorePanel.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

// Both helpers accept null, so a tab change works on a controller whose fields are only partly
// filled.
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetInteractable(ui::Button* button, bool on) {
    if (button) button->SetInteractable(on);
}
// The panel belongs to the canvas, so it is fetched through the canvas at each use; the result is
// null while there is no canvas.
BottomUpgrade* Bottom() {
    return UpgradeCanvas::instance ? UpgradeCanvas::instance->bottomUpgrade : nullptr;
}
void PlayTabSound() {
    if (AudioManager::instance) AudioManager::instance->PlayMenuTabSFX();
}

}  // namespace

void UpgradeTabController::Initialize() {
    // Called directly and not through GunsTabPressed, so the first opening makes no tab sound. It
    // also brings buttons, lists and badge into agreement before the first press.
    ChangeToGunTab();
    if (gunsTabButton) {
        gunsTabClick_ =
            gunsTabButton->onClick.AddListener(this, &UpgradeTabController::GunsTabPressed);
    }
    if (characterTabButton) {
        characterTabClick_ = characterTabButton->onClick.AddListener(
            this, &UpgradeTabController::CharacterTabPressed);
    }
    if (storeTabButton) {
        storeTabClick_ =
            storeTabButton->onClick.AddListener(this, &UpgradeTabController::StoreTabPressed);
    }
}

void UpgradeTabController::GunsTabPressed() {
    ChangeToGunTab();
    PlayTabSound();
}
void UpgradeTabController::CharacterTabPressed() {
    ChangeToCharacterTab();
    PlayTabSound();
}
void UpgradeTabController::StoreTabPressed() {
    OpenStore();
    PlayTabSound();
}

void UpgradeTabController::ChangeToGunTab() {
    if (BottomUpgrade* bottom = Bottom()) bottom->SwitchToGuns();
    // The open tab's button is switched off: it cannot be pressed again, and its disabled sprite
    // marks it as the open one.
    SetInteractable(gunsTabButton, false);
    SetInteractable(characterTabButton, true);
    Show(gunsTabGO, true);
    Show(characterTabGO, false);
    // Comes after the list is shown, because a weapon card's RefreshShineAnimation returns at once
    // while the card is inactive in the hierarchy.
    if (UpgradeCanvas::instance) UpgradeCanvas::instance->OnWeaponUIOpen();
    // The badge shows when EndGame() holds or when the level has reached minPrestigeLevel. With a
    // minimum of 30, level 29 hides it and level 30 shows it. A missing LevelManager counts as
    // level 0, a missing GameManager as a minimum of 0.
    const bool challenge = Player::instance && Player::instance->EndGame();
    const int level = LevelManager::instance ? LevelManager::instance->currentLevel : 0;
    const int minLevel =
        GameManager::instance ? GameManager::instance->gameData.minPrestigeLevel : 0;
    Show(prestigeAlert, challenge || level >= minLevel);
}

void UpgradeTabController::ChangeToCharacterTab() {
    if (BottomUpgrade* bottom = Bottom()) bottom->SwitchToSquad();
    // The badge is a child of the guns tab button, which stays visible on this tab, so hiding the
    // guns list would not hide it.
    Show(prestigeAlert, false);
    SetInteractable(gunsTabButton, true);
    SetInteractable(characterTabButton, false);
    Show(gunsTabGO, false);
    Show(characterTabGO, true);
    if (UpgradeCanvas::instance) UpgradeCanvas::instance->OnCharacterUIOpen();
    // The prestige unlock plays once the player has seen that prestige is ready; the finish
    // button waits for it.
    if (TutorialManager* t = TutorialManager::instance; t && t->IsDone(4) && !t->IsDone(5)) {
        // Once IsDone(5) holds, opening this tab leaves the finish button alone. This class only
        // switches the button off; turning it on again has to happen elsewhere.
        UpgradeCanvas* screen = UpgradeCanvas::instance;
        if (screen && screen->finishButton) screen->finishButton->SetInteractable(false);
        // The emblem lands on the guns tab, where the prestige panel it unlocks waits.
        if (!t->tutorialFiveTarget && gunsTabButton)
            t->tutorialFiveTarget = gunsTabButton->transform;
        // The guns button is only the default target: one that is already set is kept, and either
        // is in place before the tutorial starts.
        t->DoTutorial(5);
        t->DoTutorialFiveRoutine();
    }
}

// The store is a panel and not a third tab: buttons, lists and bottom panel stay as they are while
// it opens.
void UpgradeTabController::OpenStore() {
    StorePanel* store = UpgradeCanvas::instance ? UpgradeCanvas::instance->storePanel : nullptr;
    if (!store) return;
    store->OpenStore();
}

void UpgradeTabController::ResetScroll(ui::RectTransform* choosenGunRect,
                                       ui::RectTransform* choosenCharRect) {
    (void)choosenCharRect;  // the character list always starts at its top
    // With any of the three missing the guns list stays where it is, and the squad list below is
    // still reset.
    if (gunsContentScrollRectTransform && choosenGunRect && gunScrollRect) {
        // On the first opening after launch the cards have never been laid out: every card
        // still sits at the list's top, and the scroll would aim at the wrong place. Lay the
        // list out now, before reading where the card is.
        GameObject* list = gunsContentScrollRectTransform->gameObject;
        // Fit runs before Arrange so that the cards are placed in a list that already has its
        // final height.
        if (auto* fitter = list->GetComponent<ui::ContentSizeFitter>()) fitter->Fit();
        if (auto* layout = list->GetComponent<ui::VerticalLayoutGroup>()) layout->Arrange();
        const ui::RectTransform* viewport = gunScrollRect->viewport;
        const float viewportY = viewport ? viewport->transform->localPosition().y : 0.0f;
        const float cardY = choosenGunRect->transform->localPosition().y;
        Transform* content = gunsContentScrollRectTransform->transform;
        // Solves viewportY + contentY + cardY = -SCROLL_TOP_MARGIN for the content's y. With
        // viewportY 0 and a card at -600 the content goes to -125 + 600 = 475, and the card then
        // stands at 475 - 600 = -125.
        content->SetLocalPosition(
            {0, -SCROLL_TOP_MARGIN - (viewportY + cardY), content->localPosition().z});
        // A card near either end would pull the list past its edge; the view keeps it inside.
        gunScrollRect->MoveContent({0, 0});
    }
    if (charaterContentScrollRectTransform) {
        Transform* content = charaterContentScrollRectTransform->transform;
        content->SetLocalPosition({0, 0, content->localPosition().z});
        if (characterScrollRect) characterScrollRect->MoveContent({0, 0});
    }
}

// Unlike ResetScroll, this neither lays the cards out nor looks for the equipped one. The builder
// anchors both contents at their top edge, so {0, 0} is the top whatever the list's height.
void UpgradeTabController::SetAllScrollRectToTop() {
    if (gunsContentScrollRectTransform) gunsContentScrollRectTransform->SetAnchoredPosition({0, 0});
    if (charaterContentScrollRectTransform) {
        charaterContentScrollRectTransform->SetAnchoredPosition({0, 0});
    }
}

// Takes the parents into account, so the answer is false while an object above the list is
// switched off, even if the squad tab was the last one opened.
bool UpgradeTabController::IsCharacterTabShowing() const {
    return characterTabGO && characterTabGO->activeInHierarchy();
}

UpgradeTabController* UpgradeTabController::Build(Transform* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("upgradeTabController", parent);
    // The row runs along the parent's bottom edge: 10 above it, 80 high and 40 narrower than the
    // parent.
    ui::RectTransform::Of(root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 10}, {-40, 80});
    auto* self = root->AddComponent<UpgradeTabController>();

    auto tab = [&](const char* name, const char* label, float x) {
        GameObject* go = GameObject::Create(name, &root->transform);
        ui::RectTransform::Of(go)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {150, 70});
        auto* image = go->AddComponent<ui::Image>();
        image->SetSprite(kSpriteButtonBlue);
        image->SetType(ui::ImageType::Sliced);
        auto* button = go->AddComponent<ui::Button>();
        button->SetTargetGraphic(image);
        // The open tab shows as the disabled look.
        Util::SetDisabledSprite(button, kSpritePanelDark);
        GameObject* textGo = GameObject::Create("label", &go->transform);
        ui::RectTransform::Of(textGo)->StretchToParent();
        auto* text = textGo->AddComponent<ui::Text>();
        text->SetFontSize(26);
        text->SetAlignment(ui::TextAnchor::MiddleCenter);
        text->raycastTarget = false;
        text->SetText(label);
        return button;
    };
    // Buttons 150 wide at a step of 160 leave gaps of 10, and the three together reach from -235
    // to 235, so the row needs a width of 470.
    self->gunsTabButton = tab("gunsTabButton", "GUNS", -160);
    self->characterTabButton = tab("characterTabButton", "SQUAD", 0);
    self->storeTabButton = tab("storeTabButton", "STORE", 160);

    GameObject* alert =
        GameObject::Create("prestigeAlert", &self->gunsTabButton->gameObject->transform);
    ui::RectTransform::Of(alert)->Set({1, 1}, {1, 1}, {0.5f, 0.5f}, {-8, -8}, {28, 28});
    auto* badge = alert->AddComponent<ui::Image>();
    badge->SetSprite(kSpriteCircle);
    badge->SetColor(Color::Red());
    badge->raycastTarget = false;
    // Stays hidden until ChangeToGunTab has compared the level with the minimum.
    alert->SetActive(false);
    self->prestigeAlert = alert;
    return self;
}

}  // namespace hf::game
