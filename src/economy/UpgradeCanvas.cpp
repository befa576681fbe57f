/*
 * Runs the screen between levels from start-up to exit. Initialize subscribes to the load, start
 * and wallet events; the load event builds the weapon and character cards, and the start event
 * fills them from the wallet, so the build has to come before the restore. ShowUpgrades slides
 * three parts in and gives the finish button the ending that fits the last result. LeaveUpgrades
 * slides them out, and the end of the container's slide despawns the squad, moves the level on and
 * closes the screen. A card's position in its list doubles as its weapon or character index, which
 * the save, the equipped lookups and the tutorials rely on.
 */
#include "economy/UpgradeCanvas.h"

#include <algorithm>
#include <string>

#include "economy/Player.h"
#include "economy/Util.h"
#include "economy/bottom/BottomUpgrade.h"
#include "economy/characters/CharacterSaveFit.h"
#include "economy/characters/CharacterUI.h"
#include "economy/prestige/PrestigeUI.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "economy/weapons/WeaponSaveFit.h"
#include "economy/weapons/WeaponUI.h"
#include "level/LevelManager.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/Const.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/storage/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/audio/AudioManager.h"
#include "services/devtools/DeveloperFunctionController.h"
#include "services/settings/SettingsPanel.h"
#include "services/store/StorePanel.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kDumpSection = "upgrade";

// Needs both the manager and a loaded record; the restore steps use the answer to choose between
// saved progress and a first launch.
bool HasSave() {
    return DataManager::instance && DataManager::instance->currentSaveData.has_value();
}
void Enable(Component* component, bool on) {
    if (component) component->SetEnabled(on);
}
// A missing rect counts as height 0, so parking it amounts to no offset.
float Height(const ui::RectTransform* rect) {
    return rect ? rect->rect().height : 0.0f;
}

}  // namespace

void UpgradeCanvas::Awake() {
    if (!ClaimInstance(Persist::AsBuilt)) return;
    // Only a root object is handed to DontDestroyOnLoad; under a parent the screen shares its
    // parent's lifetime.
    if (!gameObject->transform.parent()) SceneManager::DontDestroyOnLoad(gameObject);
    // The callback looks the instance up at dump time instead of capturing this, so it holds no
    // pointer to a destroyed screen.
    StateDump::Register(std::string(kDumpSection), [](nlohmann::ordered_json& j) {
        if (UpgradeCanvas::instance) UpgradeCanvas::instance->DumpTo(j);
    });
}

void UpgradeCanvas::OnDestroy() {
    // An object that does not hold the instance leaves here, so the live screen keeps its dump
    // section.
    if (!ReleaseInstance()) return;
    subscriptions_.clear();
    StateDump::Unregister(kDumpSection);
}

void UpgradeCanvas::Initialize() {
    if (initialized_) return;
    // Set before any wiring: a second pass would add every listener again, and one coin would then
    // be handled twice. It also means that a manager absent during this call is not subscribed to
    // later, so the game manager and the player have to exist first.
    initialized_ = true;
    if (GameManager::instance) {
        subscriptions_.push_back(GameManager::instance->onLoadEssentialEvent.Subscribe(
            this, &UpgradeCanvas::Instance_onLoadEssentialEvent));
        subscriptions_.push_back(GameManager::instance->onGameStartEvent.Subscribe(
            this, &UpgradeCanvas::Instance_onGameStartEvent));
    }
    if (Player::instance) {
        subscriptions_.push_back(Player::instance->onGoldChanged.Subscribe(
            this, &UpgradeCanvas::Instance_onGoldChanged));
        subscriptions_.push_back(
            Player::instance->onGemChanged.Subscribe(this, &UpgradeCanvas::Instance_onGemChanged));
    }

    if (prestige) prestige->Initialize();
    if (upgradeTabController) upgradeTabController->Initialize();
    if (bottomUpgrade) bottomUpgrade->Initilize();
    if (storePanel) storePanel->Initialize();
    if (settingsPanel) settingsPanel->Initialize();

    // Cached after the panels are initialized and before ParkMovingParts, which reads both rects.
    // They stay null when the part is missing, and each later use checks for that.
    finishButtonRectTransform =
        finishButton ? ui::RectTransform::Of(finishButton->gameObject) : nullptr;
    bottomUpgradeRectTransform =
        bottomUpgrade ? ui::RectTransform::Of(bottomUpgrade->gameObject) : nullptr;

    // The gold and gem buttons both lead to the store. The tab controller is read at click time,
    // not at wiring time.
    for (ui::Button* button : {coinButton, gemButton}) {
        if (!button) continue;
        button->onClick.AddListener([this] {
            if (upgradeTabController) upgradeTabController->OpenStore();
        });
    }

    ParkMovingParts();
}

// Puts each part one full length away from its resting place at {0, 0}. With a container 600 high,
// a panel 200 high and a screen 1080 wide, they start at y 600, y -200 and x -1080. ShowUpgrades
// then only has to move everything to zero.
void UpgradeCanvas::ParkMovingParts() {
    if (container) container->SetAnchoredPosition({0, Height(container)});
    if (finishButtonRectTransform) {
        finishButtonRectTransform->SetAnchoredPosition({-static_cast<float>(Screen::width()), 0});
    }
    if (bottomUpgradeRectTransform) {
        bottomUpgradeRectTransform->SetAnchoredPosition({0, -Height(bottomUpgradeRectTransform)});
    }
}

void UpgradeCanvas::FitColumns() {
    const float scale = canvas ? canvas->scaleFactor() : 1.0f;
    // Guards the division below; the current layout stays until the canvas has a usable scale.
    if (scale <= 0) return;
    // The width is converted from pixels to canvas units first. 1920 pixels at scale 1.5 make 1280
    // units, which gives two columns; 1080 pixels at the same scale make 720, which gives one.
    const bool two = static_cast<float>(Screen::width()) / scale >= kTwoColumnWidth;
    twoColumns_ = two;
    // Only the horizontal anchors change (and the lists' foot), so the slides, which move
    // anchored positions, work the same in both layouts.
    const auto span = [](ui::RectTransform* r, float from, float to) {
        if (!r) return;
        // The vertical anchors are read back and passed through unchanged, so only the horizontal
        // span moves.
        r->SetAnchors({from, r->anchorMin().y}, {to, r->anchorMax().y});
    };
    const float split = two ? 0.5f : 1.0f;
    span(container, 0, split);
    for (ui::ScrollRect* list : {weaponUpgradeScrollRect, characterUpgradeScrollRect}) {
        if (!list) continue;
        auto* rect = ui::RectTransform::Of(list->gameObject);
        span(rect, 0, split);
        // In one column the list's foot sits at 225 + 80 + 15 = 320, clear of the finish button
        // and the bottom panel. In two columns those parts stand in the other half, so a margin of
        // 20 is enough.
        rect->SetOffsetMin({rect->offsetMin().x, two ? 20.0f : kListBottom});
    }
    span(bottomUpgradeRectTransform, two ? 0.5f : 0.0f, 1);
    // Equal from and to anchors make a point, not a stretch, so the button keeps its own width.
    // 0.75 is the middle of the right half, 0.5 the middle of the whole screen.
    const float middle = two ? 0.75f : 0.5f;
    span(finishButtonRectTransform, middle, middle);
}

void UpgradeCanvas::ShowUpgrades(bool prestige) {
    // Runs on every showing, before the slides start, because the window may have changed its
    // width since the last one.
    FitColumns();
    if (upgradeTabController) upgradeTabController->ResetScroll(choosenGunRect, choosenCharRect);

    if (container) {
        // A slide-out that is still running would go on moving the same rect against this tween,
        // so it is killed first. The two other parts below follow the same rule.
        containerTween_.Kill();
        containerTween_ =
            ui::DOAnchorPos(*container, {0, 0}, uiInAnimationSpeed).SetEase(uiInAnimationEase);
    }
    // Undoes the lock that LeaveUpgrades puts on the button.
    if (finishButton) finishButton->SetInteractable(true);
    if (finishButtonRectTransform) {
        finishTween_.Kill();
        finishTween_ = ui::DOAnchorPos(*finishButtonRectTransform, {0, 0}, uiInAnimationSpeed)
                           .SetEase(uiInAnimationEase);
    }
    if (bottomUpgradeRectTransform) {
        bottomTween_.Kill();
        bottomTween_ = ui::DOAnchorPos(*bottomUpgradeRectTransform, {0, 0}, uiInAnimationSpeed)
                           .SetEase(uiInAnimationEase);
    }
    // The bool parameter hides the field of the same name, so the panel has to be reached through
    // this.
    if (this->prestige) this->prestige->CheckPrestige();

    Enable(weaponUpgradeScrollRect, true);
    Enable(characterUpgradeScrollRect, true);
    Enable(canvas, true);

    if (!prestige && upgradeTabController) upgradeTabController->ChangeToGunTab();

    if (finishButton) {
        // The screen is shown many times over one life. Without the removal the endings would pile
        // up, and one press would leave through several of them.
        finishButton->onClick.RemoveAllListeners();
        // Read at showing time, so the button keeps the ending of the level just played. Without a
        // level manager the result counts as not won.
        const bool won = LevelManager::instance && LevelManager::instance->LastLevelWon();
        if (won) {
            finishButton->onClick.AddListener(this, &UpgradeCanvas::FinishWon);
        } else {
            finishButton->onClick.AddListener(this, &UpgradeCanvas::FinishOther);
        }
    }
    // Drops a wait left from an earlier showing; two of them could start the lessons twice.
    StopRoutine(tutorialWait_);
    if (UIManager::instance && UIManager::instance->IsRateAppShown()) {
        tutorialWait_ = StartRoutine(this, WeaponTutorialsAfterRatePrompt());
    } else {
        StartWeaponTutorials();
    }
    if (DeveloperFunctionController* dev = DeveloperFunctionController::instance) {
        dev->ToggleDevGoldAndGemButton(true, false);
    }
}

void UpgradeCanvas::CloseUpgrades() {
    // IsShown reads this flag, so a tutorial wait that outlives the screen finds it closed and
    // starts nothing.
    Enable(canvas, false);
    Enable(weaponUpgradeScrollRect, false);
    Enable(characterUpgradeScrollRect, false);
    if (upgradeTabController) upgradeTabController->ChangeToGunTab();
    if (DeveloperFunctionController* dev = DeveloperFunctionController::instance) {
        dev->ToggleDevGoldAndGemButton(false, true);
    }
    if (TutorialManager::instance) TutorialManager::instance->EndUpgradeScreenTutorials();
}

void UpgradeCanvas::FinishWon() {
    LeaveUpgrades(true);
}
void UpgradeCanvas::FinishOther() {
    LeaveUpgrades(false);
}

// Shared exit of both finish actions. The slides run side by side, but only the container's
// completion triggers the ending, so the level moves on once, after the cards are gone.
void UpgradeCanvas::LeaveUpgrades(bool won) {
    // Blocks a second press while the slide runs; it would restart the tweens and the exit steps.
    if (finishButton) finishButton->SetInteractable(false);
    if (AudioManager::instance) AudioManager::instance->FadeBGMVolume(1, 0.5f);

    if (bottomUpgradeRectTransform) {
        bottomTween_.Kill();
        bottomTween_ =
            ui::DOAnchorPos(*bottomUpgradeRectTransform, {0, -Height(bottomUpgradeRectTransform)},
                            uiOutAnimationSpeed)
                .SetEase(uiOutAnimationEase);
    }
    if (finishButtonRectTransform) {
        const float width = static_cast<float>(Screen::width());
        // The completion below captures this local pointer and the width by value, so the parking
        // spot matches the width used for the slide even if the window is resized meanwhile.
        ui::RectTransform* rect = finishButtonRectTransform;
        finishTween_.Kill();
        // Parked on the left once it has left on the right, ready to slide in again.
        finishTween_ = ui::DOAnchorPos(*rect, {width, 0}, uiOutAnimationSpeed)
                           .SetEase(uiOutAnimationEase)
                           .OnComplete([rect, width] {
                               rect->SetAnchoredPosition({-width, 0});
                           });
    }
    if (container) {
        containerTween_.Kill();
        containerTween_ = ui::DOAnchorPos(*container, {0, Height(container)}, uiOutAnimationSpeed)
                              .SetEase(uiOutAnimationEase)
                              .OnComplete([this, won] { won ? EndWon() : EndOther(); });
    } else {
        // With no container there is no slide to wait for, so the ending runs at once; otherwise
        // the player would be stuck on the screen.
        won ? EndWon() : EndOther();
    }

    if (PlayerController* soldier = PlayerController::instance) {
        soldier->Health(soldier->MaxHealth());
    }
    if (AudioManager::instance) AudioManager::instance->PlayPlayButtonSFX();
}

// Ending after a win: the squad is removed before the level progresses, and the screen closes
// last.
void UpgradeCanvas::EndWon() {
    if (SquadManager::instance) SquadManager::instance->DespawnSquad();
    if (LevelManager* level = LevelManager::instance) {
        level->SetHoldText(true);
        level->Progress();
    }
    // Clears the prestige mark so that a later loss is not taken for the first exit after a
    // prestige.
    if (prestige) prestige->JustPrestiged(false);
    CloseUpgrades();
}

void UpgradeCanvas::EndOther() {
    if (SquadManager::instance) SquadManager::instance->DespawnSquad();
    // After a prestige the first level is already set up behind the screen: it starts again
    // instead of replaying the lost one.
    if (LevelManager* level = LevelManager::instance) {
        // The mark has to be read here, before it is cleared below. Set means restart the prepared
        // level, clear means the usual progress with the hold text.
        if (prestige && prestige->JustPrestiged()) {
            level->RestartLevel();
        } else {
            level->SetHoldText(true);
            level->Progress();
        }
    }
    if (prestige) prestige->JustPrestiged(false);
    CloseUpgrades();
}

Routine UpgradeCanvas::WeaponTutorialsAfterRatePrompt() {
    // A missing UIManager also ends the wait, which could otherwise last forever.
    co_await Until([] { return !UIManager::instance || !UIManager::instance->IsRateAppShown(); });
    // Left before the prompt was answered: the lessons belong to a screen that is gone.
    if (IsShown()) StartWeaponTutorials();
}

// Starts at most one lesson per call. While tutorial 2 is not done it takes the turn and returns,
// so tutorial 3 is first considered on a later call.
void UpgradeCanvas::StartWeaponTutorials() {
    TutorialManager* t = TutorialManager::instance;
    if (!t) return;
    if (!t->IsDone(2)) {
        t->tutThreeOngoing = true;
        // May be null when no cards were built; the callback checks it before pointing at the
        // button.
        WeaponUI* first = listOfWeaponUI.empty() ? nullptr : listOfWeaponUI[0];
        t->DoTutorial(2, [t, first] {
            if (first && first->upgradeButton) {
                t->PointAt(2, ui::RectTransform::Of(first->upgradeButton->gameObject));
            }
        });
        return;
    }
    // The size test guards the access to card 1 just below.
    if (listOfWeaponUI.size() < 2 || t->IsDone(3) || !Player::instance) return;
    WeaponUI* second = listOfWeaponUI[1];
    // Needs a locked card and enough gold. At a price of 500, 499 gold skips the lesson and 500
    // starts it.
    if (second->unlocked || Player::instance->Gold() < second->weaponData.unlockPrice) return;
    t->tutFourOngoing = true;
    UpgradeTabController* tabs = upgradeTabController;
    t->DoTutorial(3, [t, second, tabs] {
        // The second card may sit below the fold: the list scrolls it into view first.
        if (tabs && second->weaponUIRectTransform) {
            tabs->ResetScroll(second->weaponUIRectTransform, nullptr);
        }
        if (second->buyButton) t->PointAt(3, ui::RectTransform::Of(second->buyButton->gameObject));
    });
}

// Returns a card whenever the list has one. A missing wallet counts as index 0, and an index
// outside the list, such as 7 with 5 cards, falls back to card 0.
WeaponUI* UpgradeCanvas::GetEquippedWeaponUI() const {
    if (listOfWeaponUI.empty()) return nullptr;
    const std::int32_t index = Player::instance ? Player::instance->equippedWeaponIndex : 0;
    if (index < 0 || static_cast<std::size_t>(index) >= listOfWeaponUI.size()) {
        return listOfWeaponUI.front();
    }
    return listOfWeaponUI[static_cast<std::size_t>(index)];
}

WeaponUI* UpgradeCanvas::GetPreviousWeaponUI() const {
    if (listOfWeaponUI.empty()) return nullptr;
    const std::int32_t equipped = Player::instance ? Player::instance->equippedWeaponIndex : 0;
    const std::int32_t last = static_cast<std::int32_t>(listOfWeaponUI.size()) - 1;
    // Walks down from the card below the equipped one. With weapon 3 equipped, card 2 locked and
    // card 1 owned, the result is card 1. With weapon 0 the loop starts at -1 and is skipped,
    // which leaves card 0. The min keeps a too large index inside the list.
    for (std::int32_t i = std::min(equipped - 1, last); i >= 0; --i) {
        WeaponUI* card = listOfWeaponUI[static_cast<std::size_t>(i)];
        if (card && card->GetUnlocked()) return card;
    }
    return listOfWeaponUI.front();
}

void UpgradeCanvas::OnWeaponUIOpen() {
    for (WeaponUI* card : listOfWeaponUI) card->RefreshShineAnimation();
}

void UpgradeCanvas::OnCharacterUIOpen() {
    for (CharacterUI* card : listOfCharacterUI) card->RefreshShineAnimation();
}

// The old card loses its highlight before the new one gains it, so choosing the selected card
// again still ends highlighted. A null argument leaves the selection as it is.
void UpgradeCanvas::SetHighlightCharacterUI(CharacterUI* newSelectedUI) {
    if (!newSelectedUI) return;
    if (selectedUI) selectedUI->ResetHighlight();
    selectedUI = newSelectedUI;
    selectedUI->SetHighlight();
}

void UpgradeCanvas::Instance_onLoadEssentialEvent() {
    if (!GameManager::instance) return;
    BuildWeaponCards(GameManager::instance->gameData.fullWeaponList, HasSave());
    // The cards get plain pointers to rules that the game manager's list owns, so those rules must
    // outlive the cards. The vector itself is just a temporary view.
    std::vector<BaseUpgradeClass*> rules;
    for (const auto& rule : GameManager::instance->baseUpgradesList) rules.push_back(rule.get());
    BuildCharacterCards(rules);
}

void UpgradeCanvas::Instance_onGameStartEvent() {
    // Taken once, so weapons and characters are restored under the same answer.
    const bool hasSave = HasSave();
    RestoreWeaponCards(hasSave);
    RestoreCharacterCards(hasSave);
    // Writes the labels directly, so they show the wallet's amounts without waiting for the next
    // change event.
    WriteWalletLabels();
}

void UpgradeCanvas::Instance_onGoldChanged(float gold) {
    // Formatted in place: gold changes with every coin picked up in a fight.
    if (goldText) {
        // The sprite text is passed as a length and a pointer, so it needs no terminating zero.
        goldText->SetTextFormat("%s%.*s", Util::ChangeBigNumberToString(gold).c_str(),
                                static_cast<int>(Const::GOLD_SPRITE.size()),
                                Const::GOLD_SPRITE.data());
    }
}

void UpgradeCanvas::Instance_onGemChanged(std::int32_t gem) {
    if (gemText) {
        gemText->SetTextFormat("%d%.*s", static_cast<int>(gem),
                               static_cast<int>(Const::GEM_SPRITE.size()),
                               Const::GEM_SPRITE.data());
    }
}

void UpgradeCanvas::WriteWalletLabels() {
    if (!Player::instance) return;
    Instance_onGoldChanged(Player::instance->Gold());
    Instance_onGemChanged(Player::instance->Gem());
}

void UpgradeCanvas::BuildWeaponCards(const std::vector<WeaponData>& weapons, bool hasSave) {
    // Cards from an earlier load broadcast stay, along with the progress they show.
    if (!listOfWeaponUI.empty()) return;
    Transform* parent = upgradeScrollRectContent ? upgradeScrollRectContent->transform : transform;
    listOfWeaponUI.reserve(weapons.size());
    for (std::size_t i = 0; i < weapons.size(); ++i) {
        // With no template set, the card is built in code; the checks below cover both ways.
        GameObject* go = weaponUIPrefab ? Instantiate(weaponUIPrefab, parent)
                                        : WeaponUI::Build(parent)->gameObject;
        WeaponUI* card = go ? go->GetComponent<WeaponUI>() : nullptr;
        if (!card) {
            // The index of every later card must still match its weapon, so stop here.
            Log::Error("weapons", "the weapon card template made no card");
            return;
        }
        go->name = "weaponUI_" + std::to_string(i);
        listOfWeaponUI.push_back(card);
        card->PopulateData(weapons[i], i == 0, 0, static_cast<std::int32_t>(i));
    }
    // With a save the equipping waits for RestoreWeaponCards, which knows the saved index.
    if (!hasSave && !listOfWeaponUI.empty()) listOfWeaponUI.front()->SetEquipped(false);
}

// Applies the wallet to existing cards in a fixed order: fit, unlock, levels, equip.
void UpgradeCanvas::RestoreWeaponCards(bool hasSave) {
    Player* player = Player::instance;
    if (!hasSave || !player || listOfWeaponUI.empty()) return;
    // Must come first: the loops below use the wallet's indices and level count on the card list
    // with no bounds check of their own.
    FitWeaponSaveToContent(*player, listOfWeaponUI.size());
    for (std::int32_t index : player->weaponOwned) {
        listOfWeaponUI[static_cast<std::size_t>(index)]->UnlockWeapon();
    }
    const std::vector<std::int32_t>& levels = player->weaponUpgradeCountList;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        listOfWeaponUI[i]->UpdateUpgradeWeapon(levels[i]);
    }
    // Comes after the unlocks and levels, so the equipped card already has its saved level.
    listOfWeaponUI[static_cast<std::size_t>(player->equippedWeaponIndex)]->SetEquipped(false);
}

void UpgradeCanvas::BuildCharacterCards(const std::vector<BaseUpgradeClass*>& rules) {
    if (!listOfCharacterUI.empty()) return;
    Transform* parent =
        characterScrollRectContent ? characterScrollRectContent->transform : transform;
    listOfCharacterUI.reserve(rules.size());
    for (std::size_t i = 0; i < rules.size(); ++i) {
        GameObject* go = characterUIPrefab ? Instantiate(characterUIPrefab, parent)
                                           : CharacterUI::Build(parent)->gameObject;
        CharacterUI* card = go ? go->GetComponent<CharacterUI>() : nullptr;
        if (!card) {
            // Card i must stay character i (and squad member i), so stop here.
            Log::Error("characters", "the character card template made no card");
            return;
        }
        go->name = "characterUI_" + std::to_string(i);
        listOfCharacterUI.push_back(card);
        // Even card 0 starts locked; RestoreCharacterCards decides what is unlocked.
        card->PopulateData(rules[i], false, static_cast<std::int32_t>(i));
    }
}

// Brings the cards in line with the wallet and makes sure that one character is selected. Without
// a save it takes the short path: character 0 is unlocked, equipped and highlighted.
void UpgradeCanvas::RestoreCharacterCards(bool hasSave) {
    Player* player = Player::instance;
    if (!player || listOfCharacterUI.empty()) return;
    CharacterUI* first = listOfCharacterUI.front();
    if (!hasSave) {
        first->UnlockAsFirstUpgrade();
        player->equippedCharacterIndex = 0;
        SetHighlightCharacterUI(first);
        return;
    }

    std::vector<BaseUpgradeClass*> rules;
    // Collected from the cards, so rule i belongs to card i when the wallet is fitted.
    for (CharacterUI* card : listOfCharacterUI) rules.push_back(card->GetUpgradeClass());
    FitCharacterSaveToContent(*player, rules);
    for (std::int32_t index : player->characterUpgradesUnlockedList) {
        listOfCharacterUI[static_cast<std::size_t>(index)]->LoadUnlockUpgrade();
    }
    if (player->characterUpgradesUnlockedList.empty()) {
        // Character 0 is free from the first launch on; a save without it would leave nobody to
        // play.
        Log::Info("characters", "no unlocked character in the save: character 0 unlocked");
        // The unlock may write its own count for character 0, so the saved one is kept aside and
        // put back. A saved count of 7 is still 7 when the loop below applies it.
        const std::int32_t savedCount = player->characterUpgradesCountList.front();
        first->UnlockAsFirstUpgrade();
        player->characterUpgradesCountList.front() = savedCount;
    }
    const std::vector<std::int32_t>& counts = player->characterUpgradesCountList;
    for (std::size_t j = 0; j < counts.size() && j < listOfCharacterUI.size(); ++j) {
        listOfCharacterUI[j]->UpdateUpgrade(counts[j]);
    }

    std::int32_t equipped = player->equippedCharacterIndex;
    // The saved choice has to lie inside the list and be unlocked, and the range is tested before
    // the card is read. With 5 cards, index 6 fails on range, while index 3 fails if that card is
    // locked.
    const bool valid = equipped >= 0 &&
                       static_cast<std::size_t>(equipped) < listOfCharacterUI.size() &&
                       listOfCharacterUI[static_cast<std::size_t>(equipped)]->GetUnlocked();
    if (!valid) {
        // Takes the first unlocked character, or character 0 when the list is still empty. The
        // choice is written back to the wallet, so the wallet and the highlight agree.
        const std::int32_t fallback = player->characterUpgradesUnlockedList.empty()
                                          ? 0
                                          : player->characterUpgradesUnlockedList.front();
        Log::Info("characters", "equipped character " + std::to_string(equipped) +
                                    " is not unlocked: character " + std::to_string(fallback) +
                                    " selected");
        equipped = fallback;
        player->equippedCharacterIndex = fallback;
    }
    SetHighlightCharacterUI(listOfCharacterUI[static_cast<std::size_t>(equipped)]);
}

bool UpgradeCanvas::IsShown() const {
    // Stays true during the slide-out, because CloseUpgrades disables the canvas only at the end.
    return canvas && canvas->enabled();
}

bool UpgradeCanvas::IsCharacterTabShowing() const {
    return canvas && canvas->isVisible() && upgradeTabController &&
           upgradeTabController->IsCharacterTabShowing();
}

// Reads state without changing it. The tab is reported even while the screen is closed, and the
// bottom section is left out when there is no panel.
void UpgradeCanvas::DumpTo(nlohmann::ordered_json& j) const {
    j["open"] = IsShown();
    const bool characters = upgradeTabController && upgradeTabController->IsCharacterTabShowing();
    j["tab"] = characters ? "characters" : "guns";
    nlohmann::ordered_json weapons = nlohmann::ordered_json::array();
    for (const WeaponUI* card : listOfWeaponUI) {
        nlohmann::ordered_json w;
        w["index"] = card->weaponIndex;
        w["locked"] = !card->GetUnlocked();
        w["level"] = card->upgradeCount;
        // The damage the card shows (its level's damage per shot; a locked card shows level 0).
        w["damage"] = FloatToJson(card->currentDamageAmt);
        // One field with two meanings: the next upgrade's cost for an owned weapon, the unlock
        // price for a locked one. The characters below follow the same pattern.
        w["price"] =
            FloatToJson(card->GetUnlocked() ? card->currentUpgradeGoldAmt : card->UnlockPrice());
        w["equipped"] =
            Player::instance && Player::instance->equippedWeaponIndex == card->weaponIndex;
        weapons.push_back(std::move(w));
    }
    j["weapons"] = std::move(weapons);
    nlohmann::ordered_json chars = nlohmann::ordered_json::array();
    for (const CharacterUI* card : listOfCharacterUI) {
        nlohmann::ordered_json c;
        c["index"] = card->upgradeIndex;
        c["locked"] = !card->GetUnlocked();
        c["level"] = card->upgradeClass ? card->upgradeClass->upgradeCount : 0;
        c["price"] = card->GetUnlocked() ? card->NextUpgradePrice() : card->UnlockPrice();
        // Compares card pointers, so it reports the highlighted card, not the index stored in the
        // wallet.
        c["selected"] = card == selectedUI;
        chars.push_back(std::move(c));
    }
    j["characters"] = std::move(chars);
    if (bottomUpgrade) {
        nlohmann::ordered_json b;
        b["goldDropPrice"] = FloatToJson(bottomUpgrade->currentGoldUpgradeCost);
        b["offlineIncomePrice"] = FloatToJson(bottomUpgrade->currentOfflineUpgradeCost);
        b["hpPrice"] = bottomUpgrade->currentHPUpgradeCost;
        b["hpMaxed"] = Player::instance ? Player::instance->hpClass.isMaxedOut() : false;
        j["bottom"] = std::move(b);
    }
}

}  // namespace hf::game
