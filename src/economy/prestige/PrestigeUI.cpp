/*
 * Runs the prestige row of the upgrade screen, its confirmation pop-up, the reset of the run and
 * the scene that pays out the gems. CheckPrestige works out the reward and whether it is offered;
 * confirming copies that reward into loggedCalculatedPrestigeReward, resets the run, moves to the
 * first level and starts the scene. From there tween callbacks hand over to each other: the flight
 * starts the gem scatter, its end fades the landscape, and the last gem to reach the counter
 * credits the wallet. The player is paid only at that last step, so each path through the chain
 * has to lead there.
 */
#include "economy/prestige/PrestigeUI.h"

#include <algorithm>
#include <string>

#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/Util.h"
#include "economy/prestige/PrestigeReward.h"
#include "economy/upgrade/UpgradeTabController.h"
#include "economy/weapons/WeaponManager.h"
#include "economy/weapons/WeaponUI.h"
#include "level/LevelManager.h"
#include "lifecycle/Const.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "platform/storage/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"

namespace hf::game {
namespace {

constexpr std::string_view kTag = "prestige";
constexpr float kBounceScale = 1.08f;
constexpr float kBounceSeconds = 0.6f;
constexpr float kSceneFadeOutSeconds = 0.5f;
constexpr float kPlaneBob = 10;
constexpr float kPlaneBobSeconds = 0.9f;
// Heap of the landed gems, in scene units: places per bottom row, spacing, row rise, and the rise
// of each further layer when the rows are full.
constexpr int kPileBase = 9;
constexpr float kPileSpacing = 34;
constexpr float kPileRowRise = 22;
constexpr float kPileLayerRise = 12;
constexpr float kGemHop = 46;

AudioManager* Audio() {
    return AudioManager::instance;
}
void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// The fallback is white with zero alpha, so fading a white image to it changes only the opacity.
Color Transparent() {
    return UIManager::instance ? UIManager::instance->transparentColor : Color{1, 1, 1, 0};
}
// Composes a label into a buffer kept by the panel, so showing the upgrade screen after every level
// reuses its capacity instead of building new strings.
template <typename... Parts>
std::string_view Compose(std::string& buffer, const Parts&... parts) {
    // The returned view points into the buffer and goes stale at the next Compose on the same
    // buffer. No part may view that buffer either, because it is emptied before the parts are
    // read.
    buffer.clear();
    (buffer.append(parts), ...);
    return buffer;
}

}  // namespace

void PrestigeUI::Awake() {
    if (instance) return;
    instance = this;
    // The callback captures nothing and looks the instance up on each dump, so it never holds on
    // to a destroyed panel.
    StateDump::Register(std::string(kTag), [](nlohmann::ordered_json& j) {
        if (PrestigeUI::instance) PrestigeUI::instance->DumpTo(j);
    });
}

void PrestigeUI::OnDestroy() {
    // Only the panel that registered itself in Awake takes the registration down; a second panel
    // leaves it alone.
    if (instance == this) {
        StateDump::Unregister(kTag);
        instance = nullptr;
    }
    // The routine and the stored tweens work on this panel and its widgets, so they have to end
    // with it.
    scatterRoutine_.Stop();
    bounceTween_.Kill();
    planeTween_.Kill();
    planeBobTween_.Kill();
    flashTween_.Kill();
}

// Connects the buttons once; the flag keeps a repeated call from connecting them again.
// GameManager has to exist before the first call, because a later call returns early and would not
// fetch gameData. The pointer refers to data inside the manager and is not owned here.
void PrestigeUI::Initialize() {
    if (initialized_) return;
    initialized_ = true;
    if (prestigeGemButton) {
        prestigeGemClick_ = prestigeGemButton->onClick.AddListener([this] {
            OnClickGemButton();
            if (Audio()) Audio()->PlayButtonTwoSFX();
        });
    }
    if (confirmPrestigeButton) {
        confirmPrestigeClick_ = confirmPrestigeButton->onClick.AddListener([this] {
            OnClickConfirm();
            if (Audio()) Audio()->PlayConfirmPrestigeSFX();
        });
    }
    if (rejectPrestigeButton) {
        rejectPrestigeClick_ = rejectPrestigeButton->onClick.AddListener([this] {
            OnClickReject();
            if (Audio()) Audio()->PlayButtonOneSFX();
        });
    }
    if (GameManager::instance) gameData = &GameManager::instance->gameData;
}

// Recomputes the offer from the current level and must run again whenever that level or the
// challenge state changes. By the declared formula, a start of 10, a minimum of 20, level 25 and
// thresholds 20, 24 and 30 give k = 2 and a reward of 2 × (10 + 5 × 2) = 40. Without game data the
// minimum counts as 0 and the reward keeps its previous value.
void PrestigeUI::CheckPrestige() {
    const LevelManager* level = LevelManager::instance;
    const Player* wallet = Player::instance;
    const std::int32_t currentLevel = level ? level->currentLevel : 0;
    const bool challenge = wallet && wallet->endGame > 0;
    const std::size_t regular = level ? level->levelProgress.size() : 0;
    const std::int32_t minLevel = gameData ? gameData->minPrestigeLevel : 0;
    if (gameData) {
        calculatedPrestigeReward = PrestigeReward(PrestigeLevel(currentLevel, challenge, regular),
                                                  minLevel, gameData->startingPrestigeGemReward,
                                                  gameData->gemMultiplierIncreaseWhenLevelReached);
    }
    // The texts come before the state change, because SwapState replaces the gem label with LOCKED
    // on a row that is not offered.
    WriteTexts();

    // Has to be set before the calls below: SwapState reads it to tell a locked row from one that
    // a tutorial merely holds back.
    offered_ = challenge || currentLevel >= minLevel;
    // In the challenge levels the offer stands whatever the current level number is, and the
    // tutorial 5 hold further down does not apply.
    if (challenge) {
        OnAvailablePrestige();
    } else if (currentLevel < minLevel) {
        OnUnavailablePrestige();
    } else {
        OnAvailablePrestige();
        // Tutorial 5 holds the panel back until it ends; without tutorials it counts as done.
        if (TutorialManager::instance && !TutorialManager::instance->IsDone(5)) SwapState(false);
    }
}

void PrestigeUI::WriteTexts() {
    // A reward fits the short-string buffer, so this allocates nothing.
    const std::string reward = std::to_string(calculatedPrestigeReward);
    if (confirmPrestigeButtonText) confirmPrestigeButtonText->SetColor(prestigeBonusTextColor);
    if (prestigeButtonText) prestigeButtonText->SetColor(prestigeBonusTextColor);
    const std::string_view plus =
        Compose(plusLabel_, std::string_view("+"), reward, Const::GEM_SPRITE);
    if (gemValueText) gemValueText->SetText(plus);
    // The question goes into a buffer of its own, because plus still views plusLabel_ and is used
    // once more for the confirm button below.
    if (prestigePopupDescText) {
        prestigePopupDescText->SetText(Compose(
            popupLabel_,
            std::string_view("Reset Gold, Weapons and Level progress to get <color=#06ff00>"),
            reward, std::string_view("</color> Gems?")));
    }
    if (confirmPrestigeButtonText) confirmPrestigeButtonText->SetText(plus);
}

void PrestigeUI::OnAvailablePrestige() {
    SwapState(true);
    if (UpgradeCanvas* screen = UpgradeCanvas::instance; screen && screen->upgradeTabController) {
        Show(screen->upgradeTabController->prestigeAlert, true);
    }
    // Tutorial 4 introduces the panel the first time; without tutorials it counts as done.
    TutorialManager* tutorials = TutorialManager::instance;
    // Only the row is put back; the alert on the tab stays lit while the tutorial runs. Since
    // offered_ is already true, the held row keeps showing its reward instead of LOCKED.
    if (tutorials && !tutorials->IsDone(4)) {
        SwapState(false);
        UpgradeCanvas* screen = UpgradeCanvas::instance;
        UpgradeTabController* tabs = screen ? screen->upgradeTabController : nullptr;
        tutorials->DoTutorial(4, [tutorials, tabs] {
            if (tabs && tabs->characterTabButton) {
                tutorials->PointAt(4, ui::RectTransform::Of(tabs->characterTabButton->gameObject));
            }
        });
    }
}

void PrestigeUI::OnUnavailablePrestige() {
    SwapState(false);
    if (UpgradeCanvas* screen = UpgradeCanvas::instance; screen && screen->upgradeTabController) {
        Show(screen->upgradeTabController->prestigeAlert, false);
    }
}

// The one place that changes available_, which OnClickConfirm checks, together with the look of
// the row. It can be called twice in a row with different states, as the tutorial holds do, so
// each call first ends the bounce of the previous one.
void PrestigeUI::SwapState(bool state) {
    available_ = state;
    bounceTween_.Kill();
    if (state) {
        if (bounceAnim) {
            // A bounce killed halfway leaves an odd scale. Starting again from 1 keeps the endless
            // yoyo between 1 and 1.08 instead of letting it begin from the leftover size.
            bounceAnim->SetLocalScale({1, 1, 1});
            bounceTween_ = DOScale(*bounceAnim, kBounceScale, kBounceSeconds)
                               .SetEase(Ease::InOutSine)
                               .SetLoops(-1, LoopType::Yoyo);
        }
    } else {
        if (bounceAnim) bounceAnim->SetLocalScale({1, 1, 1});
        if (prestigeGemButton) {
            // A press animation may still be running on the button. It is completed first so that
            // it cannot write another scale after the reset.
            DOComplete(*prestigeGemButton->transform);
            prestigeGemButton->transform->SetLocalScale({1, 1, 1});
        }
    }
    if (backGroundIMG) backGroundIMG->SetSprite(state ? availableSprite : notAvailableSprite);
    const Color& color = state ? availableColor : notAvailableColor;
    if (headerText) headerText->SetColor(color);
    if (descText) {
        descText->SetColor(color);
        const std::int32_t minLevel = gameData ? gameData->minPrestigeLevel : 0;
        if (state) {
            descText->SetText(availableDes);
        } else {
            // Reaching the minimum level is enough, so the level to complete is the one before it:
            // a minimum of 20 reads "Complete level 19 to unlock."
            descText->SetText(Compose(descLabel_, std::string_view("Complete level "),
                                      std::to_string(minLevel - 1),
                                      std::string_view(" to unlock.")));
        }
    }
    if (prestigeGemButton) prestigeGemButton->SetInteractable(state);
    Show(shineOBJ, state);
    // Below the prestige level the row says what unlocks it and promises nothing: a reward and
    // two doubling badges on a row the player cannot use read as an offer. Held back by the
    // tutorials while it is already offered, it does show what it will pay.
    const bool locked = !state && !offered_;
    Show(bonusBadgeGo, !locked);
    Show(bonusGemBadgeGo, !locked);
    // Nothing in this method puts the amount back; WriteTexts does that at the start of the next
    // CheckPrestige.
    if (gemValueText && locked) gemValueText->SetText("LOCKED");
}

void PrestigeUI::OnClickGemButton() {
    // Both ways of closing the pop-up disable its buttons, so they have to be enabled again on
    // each opening.
    SetPopupButtons(true);
    Show(prestigePopUpPanel, true);
    Util::DoOpenPanelAnimation(prestigePopupUI);
}

void PrestigeUI::SetPopupButtons(bool interactable) {
    if (confirmPrestigeButton) confirmPrestigeButton->SetInteractable(interactable);
    if (rejectPrestigeButton) rejectPrestigeButton->SetInteractable(interactable);
}

void PrestigeUI::OnClickReject() {
    // The buttons go dead at once, while the panel object stays active until the closing animation
    // has finished and its callback hides it.
    SetPopupButtons(false);
    Util::DOClosePanelAnimation(prestigePopupUI, [this] { Show(prestigePopUpPanel, false); });
}

void PrestigeUI::OnClickConfirm() {
    // A second tap while the pop-up closes must not reset the run a second time.
    if (!available_ || !IsPopupShown()) return;
    SetPopupButtons(false);
    // Clears available_, and this is what turns away the second tap: the pop-up still counts as
    // shown until its closing callback runs.
    SwapState(false);
    // A CheckPrestige after the reset recalculates the reward from level 1, so the payout works
    // from this copy.
    loggedCalculatedPrestigeReward = calculatedPrestigeReward;
    ResetRun();
    // The move to the first level starts once the scene covers the screen: its white fade then
    // runs under the scene's sky instead of flashing over the upgrade screen.
    Util::DOClosePanelAnimation(prestigePopupUI, [this] {
        Show(prestigePopUpPanel, false);
        // The previous scene left these images faded out, so they are brought back to white before
        // the scene is shown again.
        for (ui::Image* image : prestigeSceneFadingUI) {
            if (image) ui::DOColor(*image, Color::White(), 0.1f);
        }
        Show(prestigeSceneUI, true);
        if (UpgradeCanvas::instance) UpgradeCanvas::instance->ShowUpgrades(true);
        MoveToFirstLevel();
    });
}

// Puts level, gold, weapons and weapon upgrades back to the start of a run. It adds no gems; the
// reward waits in loggedCalculatedPrestigeReward until the scene has played. The order matters:
// cards are reset first, then the wallet's weapon lists, and the first weapon is unlocked last.
void PrestigeUI::ResetRun() {
    Player* wallet = Player::instance;
    if (wallet) wallet->OnPlayerPrestige();
    if (AnalyticsManager::instance) AnalyticsManager::instance->Prestige();
    if (LevelManager* level = LevelManager::instance) {
        level->currentLevel = 1;
        level->currentSequence = 0;
    }
    if (wallet) wallet->Gold(0);

    if (WeaponManager::instance && wallet && SquadManager::instance) {
        if (SquadAndUI* squad =
                SquadManager::instance->GetSquadAndUI(wallet->equippedCharacterIndex);
            squad && squad->member) {
            WeaponManager::instance->EquipWeapon(0, squad->member);
        }
    }
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    // An empty list to bind to when there is no upgrade screen, so the loop and the emptiness
    // check below need no null test.
    const std::vector<WeaponUI*> none;
    const std::vector<WeaponUI*>& cards = screen ? screen->listOfWeaponUI : none;
    for (WeaponUI* card : cards) {
        card->SetUnequipped();
        card->ResetWeapon();
    }
    if (wallet) {
        wallet->weaponOwned.clear();
        // One zero per weapon in the game data, even if fewer cards exist; the number of cards
        // serves only when there is no game data. The stats are refreshed after this, so they are
        // worked out from the cleared counts.
        const std::size_t weapons = gameData ? gameData->fullWeaponList.size() : cards.size();
        wallet->weaponUpgradeCountList.assign(weapons, 0);
        wallet->RefreshWeaponStats();
    }
    // Comes after weaponOwned is cleared, so that whatever the unlock records in the wallet is not
    // wiped again.
    if (!cards.empty()) {
        cards.front()->UnlockWeapon();
        cards.front()->SetEquipped(true);
    }
    Log::Info(kTag, "Prestiged for " + std::to_string(loggedCalculatedPrestigeReward) + " gems");
}

// Leads to DoPrestigeScene by one of three routes: directly when there is no level record or no
// manager to load with, by rebuilding the level when its map is already active, or by loading the
// other map. A new route must end there too, or the gems are not paid.
void PrestigeUI::MoveToFirstLevel() {
    LevelManager* level = LevelManager::instance;
    const LevelManager::LevelProgress* record = level ? level->CurrentLevelRecord() : nullptr;
    UIManager* ui = UIManager::instance;
    if (!level || !record) {
        DoPrestigeScene();
        return;
    }
    level->currentSet = record->setIndex;
    level->currentAccumulatedGold = 0;
    const int setIndex = record->setIndex;
    // Captures only the panel and looks the UI manager up again when it runs, because a scene load
    // may lie between the two moments.
    auto fadeBack = [this] {
        if (UIManager::instance) {
            UIManager::instance->ToggleWhiteFadeTransitionUI(false, [this] { DoPrestigeScene(); });
        } else {
            DoPrestigeScene();
        }
    };
    if (SceneManager::GetActiveScene().buildIndex == record->mapIndex && level->connector) {
        // The set index and fadeBack are captured by value, as the white fade may call this after
        // the function has returned.
        auto setUp = [setIndex, fadeBack] {
            if (LevelManager::instance) LevelManager::instance->DoLevelSequence(setIndex, 0);
            fadeBack();
        };
        if (ui) {
            ui->ToggleWhiteFadeTransitionUI(true, setUp);
        } else {
            setUp();
        }
    } else if (GameManager::instance) {
        GameManager::instance->LoadIntoScene(record->mapIndex, 2, fadeBack);
    } else {
        DoPrestigeScene();
    }
}

void PrestigeUI::DoPrestigeScene() {
    if (Audio()) Audio()->FadeBGMVolume(0, 0.5f);
    justPrestiged = true;
    elapsed_ = 0;
    planeSoundFading_ = false;
    gemSpawnIndex = 0;
    sceneRunning_ = true;
    scatterStarted_ = false;
    // The cap limits only the gems drawn, not the payment. If it were 50, a reward of 80 would
    // drop 50 gems and still credit 80.
    gemsToDrop_ = std::min(loggedCalculatedPrestigeReward, kMostGemsShown);

    for (ui::Image* image : prestigeSceneFadingUI) {
        if (image) ui::DOColor(*image, availableColor, 0.1f);
    }
    readyToFlyGemPool.clear();
    if (prestigePlane) prestigePlane->SetAnchoredPosition({0, 0});
    planeBobTween_.Kill();
    // The bob moves the art inside the aircraft while the flight moves the aircraft object itself,
    // so the two tweens never write the same position.
    if (prestigePlaneArt) {
        prestigePlaneArt->SetAnchoredPosition({0, 0});
        planeBobTween_ = ui::DOAnchorPosY(*prestigePlaneArt, kPlaneBob, kPlaneBobSeconds)
                             .SetEase(Ease::InOutSine)
                             .SetLoops(-1, LoopType::Yoyo);
    }
    if (Audio()) Audio()->FadeSFXPlayer(Audio()->prestigePlaneSFX, true, 1, 0.5f);

    // Without an aircraft or a destination there is no flight to wait for, so the scene goes
    // straight to its fade. Gems not dropped by then are caught up in FlyReadyGem.
    if (!prestigePlane || !prestigePlaneDestination) {
        if (gemsToDrop_ > 0) scatterRoutine_ = StartRoutine(this, GemScatterRoutine(gemsToDrop_));
        EndPrestigeScene();
        return;
    }
    planeTween_.Kill();
    planeTween_ = DOLocalMove(*prestigePlane->transform, prestigePlaneDestination->localPosition(),
                              kPlaneFlightSeconds)
                      .SetEase(Ease::Linear)
                      .OnUpdate([this] {
                          elapsed_ += Time::deltaTime();
                          if (elapsed_ > kFirstGemAfter && !scatterStarted_) {
                              scatterStarted_ = true;
                              if (gemsToDrop_ > 0) {
                                  scatterRoutine_ =
                                      StartRoutine(this, GemScatterRoutine(gemsToDrop_));
                              }
                              // The clock starts again here, so the sound fade is timed from the
                              // first gem and not from take-off. With limits of 1 s for the gem
                              // and 2 s for the sound, the fade begins about 3 s into the flight.
                              elapsed_ = 0;
                          } else if (elapsed_ > kPlaneSoundFadeAfter && !planeSoundFading_) {
                              planeSoundFading_ = true;
                              if (Audio()) {
                                  Audio()->FadeSFXPlayer(Audio()->prestigePlaneSFX, false, 0, 2);
                              }
                          }
                      })
                      .OnComplete([this] { EndPrestigeScene(); });
}

// The count must be above 0 because it divides the scatter time; both callers check this before
// starting the routine.
Routine PrestigeUI::GemScatterRoutine(std::int32_t count) {
    // One gem every 4 / N seconds; when that is shorter than a frame, a frame drops every gem
    // that is due, so the N gems still take 4 s.
    const float step = kScatterSeconds / static_cast<float>(count);
    float clock = 0;
    while (gemSpawnIndex < count) {
        co_await NextFrame();
        // The clock keeps the total time, so fractions of a step are not lost. With 40 gems the
        // step is 0.1 s: a frame of 0.25 s makes 2 gems due, and a next frame of 0.2 s brings the
        // clock to 0.45 s and the total to 4, so two more drop.
        clock += Time::deltaTime();
        const auto due = std::min(count, static_cast<std::int32_t>(clock / step));
        while (gemSpawnIndex < due) SpawnGem(GemSpawnPosition());
    }
}

Vec3 PrestigeUI::GemSpawnPosition() const {
    return prestigePlaneGemSpawnPoint ? prestigePlaneGemSpawnPoint->position() : Vec3{0, 0, 0};
}

void PrestigeUI::SpawnGem(Vec3 spawnPos) {
    GameObject* gem = nullptr;
    // An inactive gem is free for reuse, because FlyReadyGem switches each gem off when it reaches
    // the counter. The pool grows only when no such gem is left.
    for (GameObject* pooled : gemPool) {
        if (!pooled->activeSelf()) {
            gem = pooled;
            break;
        }
    }
    if (!gem) {
        gem = prestigeGemPrefab ? Instantiate(prestigeGemPrefab, prestigeGemHolder) : nullptr;
        if (!gem) return;
        gemPool.push_back(gem);
    }
    gem->transform.SetPosition(spawnPos);
    gem->SetActive(true);
    // A reused gem may still carry tweens from its last trip, which would pull against the new
    // ones.
    DOKill(gem->transform);
    // The gem drifts aside as it leaves the hatch, falls to the ground with a bounce, then hops
    // onto the heap, so the reward piles up on the field before it flies to the counter.
    const Vec3 aside = GetRandomMoveToPos(spawnPos);
    const Vec3 heap = PileSlot(gemSpawnIndex);
    const float unit = SceneUnit();
    // The random drop of up to 24 units keeps the gems from landing on one straight line. Without
    // a pile object they land a quarter of the screen height below the hatch.
    const float ground = prestigeGemPile
                             ? prestigeGemPile->position().y - Random::Range(0.0f, 24.0f) * unit
                             : spawnPos.y - 0.25f * static_cast<float>(Screen::height());
    Transform* t = &gem->transform;
    // Sideways and downward moves are separate tweens, so the drift can ease out while the fall
    // bounces. The hop starts only when the fall is complete, since it moves the gem on both axes.
    DOMoveX(*t, aside.x, kGemScatterSeconds).SetEase(Ease::OutQuad);
    DOMoveY(*t, ground, kGemFallSeconds).SetEase(Ease::OutBounce).OnComplete([t, heap, unit] {
        DOJump(*t, heap, kGemHop * unit, 1, kGemGatherSeconds).SetEase(Ease::OutQuad);
    });
    // Counted up only now, because GetRandomMoveToPos and PileSlot read the index above to choose
    // this gem's side and its place on the heap.
    ++gemSpawnIndex;
    readyToFlyGemPool.push_back(gem);
    if (Audio()) Audio()->PlayPrestigeGemDropSFX();
}

// Turns scene units into world units for the moves made in world positions: at a holder scale of
// 2, a hop of 46 becomes 92. A scale of zero or less counts as 1, so the heap does not collapse or
// flip.
float PrestigeUI::SceneUnit() const {
    const float scale = prestigeGemHolder ? prestigeGemHolder->lossyScale().x : 1.0f;
    return scale > 0 ? scale : 1.0f;
}

Vec3 PrestigeUI::PileSlot(std::int32_t slot) const {
    const Vec3 base = prestigeGemPile ? prestigeGemPile->position() : GemSpawnPosition();
    // A layer is a triangle of 9 + 8 + ... + 1 = 45 places, so slot 45 starts the second layer.
    const std::int32_t perLayer = kPileBase * (kPileBase + 1) / 2;
    const std::int32_t layer = slot / perLayer;
    // The loop below takes whole rows off until the place fits. Slot 12 loses the 9 of the bottom
    // row and becomes place 3 of row 1, which holds 8. That gives x = (3 - 3.5 - 1/3) × 34, about
    // -28, and y = 22.
    std::int32_t place = slot % perLayer, row = 0;
    while (place >= kPileBase - row) place -= kPileBase - row++;
    const float across = static_cast<float>(kPileBase - row - 1);
    // Each layer shifts by a third of a place, so a taller heap does not stack gems exactly.
    const float x = (static_cast<float>(place) - across * 0.5f +
                     static_cast<float>(layer % 3) / 3.0f - 1.0f / 3.0f) *
                    kPileSpacing;
    const float y =
        static_cast<float>(row) * kPileRowRise + static_cast<float>(layer) * kPileLayerRise;
    const float unit = SceneUnit();
    return {base.x + x * unit, base.y + y * unit, base.z};
}

Vec3 PrestigeUI::GetRandomMoveToPos(Vec3 pos) const {
    const bool even = gemSpawnIndex % 2 == 0;
    const float limit = even ? leftRightXLimit.y : leftRightXLimit.x;
    // The sign is handled outside the random call so that its range always runs upward from 0: a
    // limit of -80 gives a shift between -80 and 0. Even gems use the y limit and odd ones the x
    // limit, which alternates the sides.
    const float shift = limit >= 0 ? Random::Range(0.0f, limit) : -Random::Range(0.0f, -limit);
    pos.x += shift * SceneUnit();
    return pos;
}

void PrestigeUI::EndPrestigeScene() {
    planeBobTween_.Kill();
    const std::size_t count = prestigeSceneFadingUI.size();
    // Must run exactly once per scene, because it starts the payout. It is therefore tied to the
    // last image alone, or called at once when the list is empty or its last entry is null.
    auto finish = [this] {
        Show(prestigeSceneUI, false);
        sceneRunning_ = false;
        FlyReadyGem();
    };
    if (count == 0) {
        finish();
        return;
    }
    // The landscape fades as one picture: the sky, the hills and the field together, so the
    // heap of gems never hangs over a half-gone ground.
    for (std::size_t i = 0; i < count; ++i) {
        ui::Image* image = prestigeSceneFadingUI[i];
        const bool last = i + 1 == count;
        if (!image) {
            if (last) finish();
            continue;
        }
        Tween fade = ui::DOColor(*image, Transparent(), kSceneFadeOutSeconds);
        if (last) fade.OnComplete(finish);
    }
}

void PrestigeUI::FlyReadyGem() {
    // Gems still due when the aircraft has gone drop at once, so every one shown flies.
    scatterRoutine_.Stop();
    while (gemSpawnIndex < gemsToDrop_) SpawnGem(GemSpawnPosition());
    // A scene that showed no gem (a reward of 0 or less) credits nothing.
    if (readyToFlyGemPool.empty()) {
        loggedCalculatedPrestigeReward = 0;
        return;
    }
    UpgradeCanvas* screen = UpgradeCanvas::instance;
    const Vec3 target =
        screen && screen->gemText ? screen->gemText->transform->position() : Vec3{0, 0, 0};
    const std::size_t count = readyToFlyGemPool.size();
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* gem = readyToFlyGemPool[i];
        const bool last = i + 1 == count;
        // Stops a fall or hop still under way, which would otherwise pull the gem off its course
        // to the counter.
        DOKill(gem->transform);
        DOMove(gem->transform, target, kGemFlySeconds)
            .SetEase(Ease::Linear)
            .OnComplete([this, gem, last] {
                gem->SetActive(false);
                // The whole reward is credited once, by the last gem. If 50 gems stand for a
                // reward of 80, the first 49 only disappear and the fiftieth adds all 80.
                if (!last) return;
                if (Player::instance) Player::instance->AddGem(loggedCalculatedPrestigeReward);
                if (Audio()) Audio()->PlayPrestigeGemFlySFX();
                loggedCalculatedPrestigeReward = 0;
                readyToFlyGemPool.clear();
                if (UIManager* ui = UIManager::instance; ui && ui->ShowRateApp(true)) {
                    ui->ToggleRateAppUI(true);
                }
            });
    }
}

void PrestigeUI::FlashBG() {
    if (!flashIMG) return;
    flashTween_.Kill(true);
    flashIMG->SetColor(Color::White());
    ui::Image* image = flashIMG;
    // Going from white to white changes nothing visible, so this tween is a hold of half a second.
    // The fade that follows is kept in the same handle, so OnDestroy can kill whichever is
    // running.
    flashTween_ = ui::DOColor(*image, Color::White(), 0.5f).OnComplete([this, image] {
        flashTween_ = ui::DOColor(*image, Transparent(), 1.5f);
    });
}

bool PrestigeUI::IsPopupShown() const {
    return prestigePopUpPanel && prestigePopUpPanel->activeSelf();
}

bool PrestigeUI::IsSceneRunning() const {
    // Still true after the landscape has gone: the pool of flying gems is emptied only when the
    // last one has been credited.
    return sceneRunning_ || !readyToFlyGemPool.empty();
}

void PrestigeUI::DumpTo(nlohmann::ordered_json& j) const {
    j["available"] = available_;
    // The level qualifies; a tutorial may still hold the button back.
    j["offered"] = offered_;
    j["reward"] = calculatedPrestigeReward;
    j["popup"] = IsPopupShown();
    j["scene"] = IsSceneRunning();
    j["gemsDropped"] = gemSpawnIndex;
    // Not zero from the confirmation until the last gem lands, unless the reward itself was 0.
    j["rewardWaiting"] = loggedCalculatedPrestigeReward;
    j["justPrestiged"] = justPrestiged;
}

}  // namespace hf::game
