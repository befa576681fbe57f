#pragma once
// Seven one-time tutorials, each a set of overlay objects on the tutorial canvas: hold to shoot,
// let go when an enemy is about to fire, upgrade a weapon, buy the second weapon, prestige is
// ready, the prestige unlock and calling the squad. Other managers decide when a tutorial is due
// and call DoTutorial; a tutorial is marked done the moment it shows, and the done flags travel
// in the save file. Tutorials 0, 1 and 5 run timed routines of their own.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"

namespace hf::ui {
class Button;
class Canvas;
class RectTransform;
}  // namespace hf::ui

namespace hf::game {

class TutorialAnimator;

struct TutorialData {
    std::string devDescription;
    std::int32_t id = 0;
    std::int32_t done = 0;
    bool enableBlackBG = true;
    // When set, the tutorial button takes this rectangle's size and anchored position.
    ui::RectTransform* tutButtonPlacement = nullptr;
    std::vector<GameObject*> tutorialObject;
    // The pointing finger of this tutorial, placed over its target by PointAt (may be none).
    ui::RectTransform* pointer = nullptr;
    // What the finger follows while the tutorial shows (a card button sliding in, say).
    const ui::RectTransform* pointTarget = nullptr;
    // The speech bubble, kept next to the finger while it follows a target (may be none).
    ui::RectTransform* bubble = nullptr;
    // The level's lessons keep their finger and bubble above the soldier's health bar: where
    // they were authored, from the screen's centre, and raised from there when the bar would
    // be covered.
    bool clearOfHealthBar = false;
    Vec2 pointerHome{};
    Vec2 bubbleHome{};

    // True once shown, or always while the developer switch turns tutorials off.
    bool Done() const;
};

class TutorialManager : public SceneSingleton<TutorialManager> {
  public:
    using Action = std::function<void()>;

    ui::Canvas* tutorialCanvas = nullptr;
    GameObject* tutorialBlackBG = nullptr;
    ui::Button* tutorialButton = nullptr;
    Subscription tutorialButtonClick;  // the manager's own press of tutorialButton
    bool tutOneOngoing = false;
    bool tutTwoPrepped = false;
    bool tutTwoOngoing = false;
    bool tutThreeOngoing = false;
    bool tutFourOngoing = false;
    bool tutSixPrepped = false;
    bool tutSixOngoing = false;
    std::vector<TutorialData> tutorialData;
    TutorialAnimator* tutorialOneBubbleAnim = nullptr;
    TutorialAnimator* tutorialOneFingerAnim = nullptr;
    TutorialAnimator* tutorialTwoBubbleAnim = nullptr;
    TutorialAnimator* tutorialTwoFingerAnim = nullptr;
    TutorialAnimator* tutorialFiveHeaderAnim = nullptr;
    GameObject* tutorialFiveParticleGO = nullptr;
    GameObject* tutorialFivePrestigeGO = nullptr;
    Transform* tutorialFiveTarget = nullptr;
    TutorialData* currentTutorial = nullptr;
    RoutineHandle tutorialRoutine;
    Action tutorialDoneAction;

    // Seconds without a touch before the idle reminder shows the hold hint again.
    static constexpr int kIdleReminderSeconds = 7;

    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void Initialize();
    void Instance_onLoadEssentialEvent();
    // Each tutorial's Done flag in list order, then any further flags the loaded save carried
    // (a save written by a game with more tutorials keeps them).
    std::vector<bool> CollectDones() const;

    TutorialData* GetTutorialData(std::int32_t id);
    std::vector<TutorialData>& GetTutorialDataArray() { return tutorialData; }
    // Done for a tutorial that does not exist, so a missing one never holds play up.
    bool IsDone(std::int32_t id);

    void DoTutorial(std::int32_t id, const Action& prepAction = {}, Action completeAction = {});
    void ToggleTutorialObject(std::int32_t tutorialId, bool state);
    void OnTutorialButtonPressed();
    // The squad's side of tutorial 6. The roster calls the first whenever it shows a call
    // button (the finger will point at `button`); a call button's press calls the second.
    void OnSquadButtonShown(const ui::RectTransform* button);
    void OnSquadButtonPressed();
    // The upgrade screen closed: the tutorials that point into it (2, 3, 4) leave with it, or
    // they would dim the level that follows.
    void EndUpgradeScreenTutorials();
    // Puts tutorial `id`'s finger over `target` (a rectangle on any overlay canvas) and keeps it
    // there while the tutorial shows.
    void PointAt(std::int32_t id, const ui::RectTransform* target);

    void DoTutorialOneRoutine();
    void DoTutorialTwoRoutine();
    void DoTutorialFiveRoutine();

  private:
    Routine TutorialOneRoutine();
    Routine TutorialTwoRoutine();
    Routine TutorialFiveRoutine();
    // The idle reminder shared by tutorials 0 and 1: after kIdleReminderSeconds checks without a
    // touch (and with input free) tutorial 0's overlay shows again and a new tutorial 0 routine
    // starts, which ends this loop.
    Routine IdleReminder(bool whileTutorialOneDone);
    void ShowCanvas(bool state);
    void FollowTarget(TutorialData& t);
    void KeepClearOfHealthBar(TutorialData& t);
    // The centre of `target` in this canvas's units, from its bottom-left corner.
    bool CanvasPoint(const ui::RectTransform* target, Vec2& out) const;
    // The top edge of `target` in the same units.
    bool CanvasTop(const ui::RectTransform* target, float& out) const;
    void RegisterDump();

    Subscription loadSubscription_;
    std::vector<bool> loadedDones_;
};

}  // namespace hf::game
