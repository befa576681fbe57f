/*
 * Keeps the progress of the tutorials and shows them on the overlay canvas. The load event copies
 * the saved flags into tutorialData, and CollectDones() gives them back as a list. DoTutorial()
 * shows one tutorial, hides the others and marks it done straight away; ToggleTutorialObject()
 * hides it again and closes the canvas once nothing is left. In between, LateUpdate() keeps the
 * visible pointer at its target or above the health bar. The target pointers are not owned, so a
 * target must live as long as its tutorial points at it.
 */
#include "services/tutorials/TutorialManager.h"

#include <algorithm>

#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/StateDump.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/devtools/DeveloperFunctionController.h"
#include "services/tutorials/TutorialAnimator.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "tutorial";
}

// The developer switch makes every tutorial count as done without touching the stored flag.
bool TutorialData::Done() const {
    return DeveloperFunctionController::NoTutorial() || done > 0;
}

void TutorialManager::Awake() {
    if (!ClaimInstance()) return;
    RegisterDump();
}

void TutorialManager::OnDestroy() {
    if (!ReleaseInstance()) return;
    loadSubscription_.Reset();
    StateDump::Unregister("tutorials");
}

void TutorialManager::Initialize() {
    // Repeated calls do not subscribe twice. If the game manager does not exist yet nothing is
    // remembered, so a later call can still succeed.
    if (loadSubscription_.active() || !GameManager::instance) return;
    loadSubscription_ = GameManager::instance->onLoadEssentialEvent.Subscribe(
        this, &TutorialManager::Instance_onLoadEssentialEvent);
}

void TutorialManager::Instance_onLoadEssentialEvent() {
    DataManager* data = DataManager::instance;
    if (!data || !data->currentSaveData) return;
    loadedDones_ = data->currentSaveData->tutorialData.tutorialDones;
    // A shorter list leaves the tutorials past its end not done.
    const std::size_t n = std::min(loadedDones_.size(), tutorialData.size());
    for (std::size_t i = 0; i < n; ++i) tutorialData[i].done = loadedDones_[i] ? 1 : 0;
}

std::vector<bool> TutorialManager::CollectDones() const {
    std::vector<bool> dones;
    dones.reserve(std::max(tutorialData.size(), loadedDones_.size()));
    for (const TutorialData& t : tutorialData) dones.push_back(t.Done());
    // Flags loaded for tutorials beyond the present table are carried over: with 7 tutorials and 9
    // loaded flags the result has 9 entries, the last two unchanged.
    for (std::size_t i = tutorialData.size(); i < loadedDones_.size(); ++i) {
        dones.push_back(loadedDones_[i]);
    }
    return dones;
}

TutorialData* TutorialManager::GetTutorialData(std::int32_t id) {
    for (TutorialData& t : tutorialData) {
        if (t.id == id) return &t;
    }
    return nullptr;
}

// An unknown id counts as done, so callers that start a tutorial only when it is not done leave it
// alone.
bool TutorialManager::IsDone(std::int32_t id) {
    const TutorialData* t = GetTutorialData(id);
    return !t || t->Done();
}

void TutorialManager::ShowCanvas(bool state) {
    if (tutorialCanvas && tutorialCanvas->enabled() != state) tutorialCanvas->SetEnabled(state);
}

void TutorialManager::DoTutorial(std::int32_t id, const Action& prepAction, Action completeAction) {
    if (DeveloperFunctionController::NoTutorial()) return;
    ShowCanvas(true);
    currentTutorial = GetTutorialData(id);
    if (!currentTutorial || currentTutorial->done > 0) {
        Log::Info(kTag, "Tutorial " + std::to_string(id) + " not found / is done.");
        return;
    }
    if (prepAction) prepAction();
    // Replaced even when the new action is empty, so the button cannot run the action of an
    // earlier tutorial.
    tutorialDoneAction = std::move(completeAction);
    if (tutorialBlackBG) tutorialBlackBG->SetActive(currentTutorial->enableBlackBG);
    for (const TutorialData& t : tutorialData) {
        for (GameObject* o : t.tutorialObject) {
            if (o) o->SetActive(t.id == id);
        }
    }
    if (tutorialButton) {
        if (ui::RectTransform* place = currentTutorial->tutButtonPlacement) {
            ui::RectTransform* rect = ui::RectTransform::Of(tutorialButton->gameObject);
            rect->SetSizeDelta(place->sizeDelta());
            rect->SetAnchoredPosition(place->anchoredPosition());
            tutorialButton->SetInteractable(true);
            tutorialButton->gameObject->SetActive(true);
        } else {
            tutorialButton->SetInteractable(false);
            tutorialButton->gameObject->SetActive(false);
        }
    }
    // Done means shown, not completed. IsDone() is true from this moment, while the lesson is
    // still on screen, so code that ends a lesson has to look at the ongoing flags instead.
    currentTutorial->done = 1;
    Log::Info(kTag, "Tutorial " + std::to_string(id) + " shown");
}

// Switching on affects the tutorial's objects only; the canvas, backdrop and button are set up by
// DoTutorial().
void TutorialManager::ToggleTutorialObject(std::int32_t tutorialId, bool state) {
    for (const TutorialData& t : tutorialData) {
        if (t.id != tutorialId) continue;
        for (GameObject* o : t.tutorialObject) {
            if (o) o->SetActive(state);
        }
    }
    if (state) return;
    // A finished tutorial takes its backdrop and, once nothing else shows, the canvas with it;
    // left up, the backdrop would dim the screen until the next tutorial.
    bool anyShown = false;
    for (const TutorialData& t : tutorialData) {
        for (const GameObject* o : t.tutorialObject) anyShown |= o && o->activeSelf();
    }
    if (anyShown) return;
    if (tutorialBlackBG) tutorialBlackBG->SetActive(false);
    if (tutorialButton) tutorialButton->gameObject->SetActive(false);
    ShowCanvas(false);
}

void TutorialManager::EndUpgradeScreenTutorials() {
    tutThreeOngoing = false;
    tutFourOngoing = false;
    for (std::int32_t id : {2, 3, 4}) ToggleTutorialObject(id, false);
}

void TutorialManager::OnSquadButtonShown(const ui::RectTransform* button) {
    // Once the lesson has been shown, later calls change neither the preparation nor the target.
    if (IsDone(6)) return;
    tutSixPrepped = true;
    if (TutorialData* t = GetTutorialData(6); t && button) t->pointTarget = button;
}

void TutorialManager::OnSquadButtonPressed() {
    // Presses outside the lesson stop here; during it the press hides the lesson and lifts the
    // input block set by SoldierTutorials::StartSquadLesson().
    if (!tutSixOngoing) return;
    tutSixOngoing = false;
    ToggleTutorialObject(6, false);
    if (PlayerController::instance && PlayerController::instance->inputController) {
        PlayerController::instance->inputController->blocked = false;
    }
}

void TutorialManager::OnTutorialButtonPressed() {
    if (tutorialDoneAction) tutorialDoneAction();
}

// Gives the target's centre in canvas units, measured from the bottom-left corner. A rectangle
// starting at x 200 and 100 wide has its centre at pixel 250, which is 125 at a scale of 2. On
// false, out is left as it was.
bool TutorialManager::CanvasPoint(const ui::RectTransform* target, Vec2& out) const {
    if (!target || !tutorialCanvas) return false;
    const float scale = tutorialCanvas->scaleFactor();
    if (scale <= 0) return false;
    const ui::Rect screen = target->screenRect();
    out = {(screen.x + screen.width * 0.5f) / scale, (screen.y + screen.height * 0.5f) / scale};
    return true;
}

void TutorialManager::PointAt(std::int32_t id, const ui::RectTransform* target) {
    TutorialData* t = GetTutorialData(id);
    if (!t || !t->pointer) return;
    t->pointTarget = target;
    // The pointer moves at once and does not wait for the next LateUpdate(). A null target clears
    // the old one and leaves the pointer where it stands.
    FollowTarget(*t);
}

void TutorialManager::FollowTarget(TutorialData& t) {
    Vec2 centre;
    if (!t.pointer || !CanvasPoint(t.pointTarget, centre)) return;
    // The finger hangs from the canvas's bottom-left corner with its pivot at the fingertip,
    // which sits a little below the target's centre.
    // A target at the screen's edge keeps the whole finger on screen.
    const float half = t.pointer->sizeDelta().x * 0.5f;
    // CanvasPoint() has succeeded by now, so the canvas exists and its scale is above zero.
    const float width = static_cast<float>(Screen::width()) / tutorialCanvas->scaleFactor();
    // A finger 150 wide on a canvas of 1080 keeps its centre between 75 and 1005. The inner max
    // stops the upper bound from falling below the lower one on a very narrow canvas, which
    // std::clamp does not allow.
    centre.x = std::clamp(centre.x, half, std::max(half, width - half));
    t.pointer->SetAnchors({0, 0}, {0, 0});
    t.pointer->SetAnchoredPosition(centre + Vec2{0, -20});
    if (!t.bubble) return;
    // The bubble sits under the finger, or over the target when there is no room below.
    const float fingerHeight = t.pointer->sizeDelta().y;
    const float bubbleHalf = t.bubble->sizeDelta().y * 0.5f;
    // With a finger 200 high and a bubble of 220, a target at 600 puts the bubble's centre at 270,
    // which fits. A target at 300 would give -30, so the bubble goes to 470, its lower edge 60
    // above the target's centre.
    float y = centre.y - 20 - fingerHeight - bubbleHalf;
    if (y - bubbleHalf < 0) y = centre.y + 60 + bubbleHalf;
    t.bubble->SetAnchors({0, 0}, {0, 0});
    t.bubble->SetAnchoredPosition({width * 0.5f, y});
}

bool TutorialManager::CanvasTop(const ui::RectTransform* target, float& out) const {
    if (!target || !tutorialCanvas) return false;
    const float scale = tutorialCanvas->scaleFactor();
    if (scale <= 0) return false;
    out = target->screenRect().yMax() / scale;
    return true;
}

void TutorialManager::KeepClearOfHealthBar(TutorialData& t) {
    constexpr float kGap = 24;
    const LevelManager* level = LevelManager::instance;
    const ui::Image* fill = level ? level->playerHealthFill : nullptr;
    const Transform* bar = fill ? fill->transform->parent() : nullptr;
    float barTop = 0;
    // Without a level or a measurable bar, the pointer and bubble stay where they are.
    if (!bar || !CanvasTop(bar->gameObject->GetComponent<ui::RectTransform>(), barTop)) return;
    // The level's HUD and this canvas are fitted to the screen differently (the HUD matches a
    // slim phone's width and a tablet's height), so a place fixed from the centre falls on the
    // bar on some screens and off the bottom edge on others.
    const float halfHeight =
        static_cast<float>(Screen::height()) / tutorialCanvas->scaleFactor() * 0.5f;
    // The finger's pivot is its tip, at the top of its rectangle.
    const float fingerHeight = t.pointer->sizeDelta().y;
    // The bar's top is measured from the bottom edge and the tip from the centre, hence the
    // subtraction. On a canvas 1920 high with the bar's top at 300, the tip needs 300 + 24 + 200 -
    // 960 = -436, which is above the authored -480 and wins; with the top at 200 the result is
    // -536 and -480 stays.
    const float tipY = std::max(t.pointerHome.y, barTop + kGap + fingerHeight - halfHeight);
    t.pointer->SetAnchoredPosition({t.pointerHome.x, tipY});
    if (!t.bubble) return;
    const float bubbleHalf = t.bubble->sizeDelta().y * 0.5f;
    // The bubble rises only when the raised finger would come closer than the gap: a tip at -436
    // needs -302, so a bubble at -180 does not move.
    const float bubbleY = std::max(t.bubbleHome.y, tipY + kGap + bubbleHalf);
    t.bubble->SetAnchoredPosition({t.bubbleHome.x, bubbleY});
}

void TutorialManager::LateUpdate() {
    if (!tutorialCanvas || !tutorialCanvas->enabled()) return;
    for (TutorialData& t : tutorialData) {
        if (!t.pointer || !t.pointer->gameObject->activeInHierarchy()) continue;
        // Placed anew each frame, since targets and the screen's size can change. A target takes
        // precedence over the health bar rule.
        if (t.pointTarget) {
            FollowTarget(t);
        } else if (t.clearOfHealthBar) {
            KeepClearOfHealthBar(t);
        }
    }
}

void TutorialManager::RegisterDump() {
    StateDump::Register("tutorials", [](nlohmann::ordered_json& j) {
        TutorialManager* m = TutorialManager::instance;
        if (!m) return;
        j["canvas"] = m->tutorialCanvas && m->tutorialCanvas->enabled();
        nlohmann::ordered_json showing = nlohmann::ordered_json::array();
        nlohmann::ordered_json done = nlohmann::ordered_json::array();
        for (const TutorialData& t : m->tutorialData) {
            bool shown = false;
            for (const GameObject* o : t.tutorialObject) shown |= o && o->activeSelf();
            // An object can be active while the canvas is off, so a tutorial is listed as showing
            // only when both are on. This reads back j["canvas"], which has to be written before
            // the loop.
            if (shown && j["canvas"].get<bool>()) showing.push_back(t.id);
            done.push_back(t.Done());
        }
        j["showing"] = std::move(showing);
        j["done"] = std::move(done);
        j["tutOneOngoing"] = m->tutOneOngoing;
        j["tutTwoOngoing"] = m->tutTwoOngoing;
        j["tutSixOngoing"] = m->tutSixOngoing;
    });
}

}  // namespace hf::game
