// The tutorial manager on its own canvas: which overlay shows, the once-only rule, the developer
// switch, the saved flags and the tutorial button.
#include <gtest/gtest.h>

#include <vector>

#include "lifecycle/DataManager.h"
#include "lifecycle/GameManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "services/devtools/DeveloperFunctionController.h"
#include "services/tutorials/TutorialAnimator.h"
#include "services/tutorials/TutorialCanvas.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

// Builds the tutorial manager alone, without the rest of the game. The engine is a member, so it
// exists before SetUp creates objects in it; the tutorials pointer only refers to the built
// manager and does not own it.
class TutorialManagerTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Log::ClearCapture();
        tutorials = BuildTutorialManager();
        // One frame lets the new component start before the singleton and its seven entries are
        // checked.
        engine.RunFrames(1);
        ASSERT_EQ(TutorialManager::instance, tutorials);
        ASSERT_EQ(tutorials->tutorialData.size(), 7u);
    }

    // Ids whose overlay objects show (with the canvas on).
    std::vector<int> Showing() const {
        std::vector<int> ids;
        if (!tutorials->tutorialCanvas->enabled()) return ids;
        for (const TutorialData& t : tutorials->tutorialData) {
            bool shown = false;
            for (const GameObject* o : t.tutorialObject) shown |= o->activeSelf();
            if (shown) ids.push_back(t.id);
        }
        return ids;
    }

    // Creates the developer component and writes its switches after a frame has run, so its own
    // start-up cannot overwrite them. The caller has to destroy the object before asking for
    // another one.
    DeveloperFunctionController* Developer(bool mode, bool noTutorial) {
        auto* dev = GameObject::Create("dev")->AddComponent<DeveloperFunctionController>();
        engine.RunFrames(1);
        dev->developerMode = mode;
        dev->noTutorial = noTutorial;
        return dev;
    }

    Engine engine;
    TutorialManager* tutorials = nullptr;
};

TEST_F(TutorialManagerTest, ShowsOnlyTheAskedTutorialOnceAndMarksItDoneAtOnce) {
    EXPECT_FALSE(tutorials->tutorialCanvas->enabled());
    int prepared = 0;
    // The preparation callback runs inside DoTutorial, before it returns, which is why the count
    // can be checked without running a frame.
    tutorials->DoTutorial(2, [&] { ++prepared; });
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(Showing(), std::vector<int>{2});
    EXPECT_TRUE(tutorials->tutorialBlackBG->activeSelf());  // tutorial 2 dims the screen
    // The tutorial counts as done from the moment it shows, not when the player finishes it, so
    // one that is interrupted will not come back.
    EXPECT_TRUE(tutorials->GetTutorialData(2)->Done());
    EXPECT_FALSE(tutorials->tutorialButton->gameObject->activeSelf());

    // Asked again: only the log line; the preparation does not run.
    tutorials->DoTutorial(2, [&] { ++prepared; });
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(Log::Contains("Tutorial 2 not found / is done."));
    // The ids here run from 0 to 6, so 9 is unknown. DoTutorial just logs it and GetTutorialData
    // gives null, which callers must expect, while IsDone answers true.
    tutorials->DoTutorial(9);
    EXPECT_TRUE(Log::Contains("Tutorial 9 not found / is done."));
    EXPECT_EQ(tutorials->GetTutorialData(9), nullptr);
    EXPECT_TRUE(tutorials->IsDone(9)) << "a missing tutorial never holds play up";

    // A new tutorial replaces the overlay; tutorial 0 leaves the scene undimmed.
    tutorials->DoTutorial(0);
    EXPECT_EQ(Showing(), std::vector<int>{0});
    EXPECT_FALSE(tutorials->tutorialBlackBG->activeSelf());
}

TEST_F(TutorialManagerTest, HidingTheLastOverlayTakesTheBackdropAndTheCanvasAway) {
    tutorials->DoTutorial(3);
    ASSERT_TRUE(tutorials->tutorialBlackBG->activeSelf());
    // No frame runs between hiding and the checks, so the backdrop and the canvas must go within
    // this call.
    tutorials->ToggleTutorialObject(3, false);
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(tutorials->tutorialBlackBG->activeSelf());
    EXPECT_FALSE(tutorials->tutorialCanvas->enabled());
}

TEST_F(TutorialManagerTest, TheDeveloperSwitchSkipsTutorialsOnlyInDeveloperMode) {
    struct Case {
        bool mode, noTutorial, skipped;
    };
    // Only the last case has both switches on and skips. In the first two tutorial 4 shows, so
    // index 4 alone is collected as done; in the last one all seven are.
    for (const Case& c :
         {Case{false, true, false}, Case{true, false, false}, Case{true, true, true}}) {
        // Clears the flags the previous case left, as a tutorial already marked done would not
        // show and would look skipped.
        for (TutorialData& t : tutorials->tutorialData) t.done = 0;
        DeveloperFunctionController* dev = Developer(c.mode, c.noTutorial);
        tutorials->DoTutorial(4);
        EXPECT_EQ(Showing().empty(), c.skipped) << c.mode << c.noTutorial;
        // With the switch on every tutorial is saved as done; the shown one is done either way.
        const std::vector<bool> dones = tutorials->CollectDones();
        ASSERT_EQ(dones.size(), 7u);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(dones[i], c.skipped || i == 4) << i << " mode " << c.mode;
        }
        // Hides the overlay so the next case does not find it still showing.
        tutorials->ToggleTutorialObject(4, false);
        GameObject::Destroy(dev->gameObject);
        // Gives the destruction a frame to finish before the next case creates its own developer
        // object.
        engine.RunFrames(1);
    }
}

TEST_F(TutorialManagerTest, SavedFlagsRestoreByPositionAndNothingTheSaveCarriedIsDropped) {
    auto* game = GameObject::Create("GameManager")->AddComponent<GameManager>();
    auto* data = GameObject::Create("DataManager")->AddComponent<DataManager>();
    engine.RunFrames(1);
    // SetUp built the tutorials before the game and data managers existed, so initialisation is
    // run here once both are in place; the cases below depend on the load event reaching the
    // tutorials.
    tutorials->Initialize();
    struct Case {
        std::vector<bool> saved;
        std::vector<bool> collected;
    };
    const Case cases[] = {
        // A shorter list leaves the rest not done.
        {{true, true}, {true, true, false, false, false, false, false}},
        // Flags of tutorials this game does not have are written back as they came.
        {{false, true, false, true, false, true, false, true, true},
         {false, true, false, true, false, true, false, true, true}},
    };
    for (const Case& c : cases) {
        // Resets the flags between cases, so the collected values come from the record being
        // loaded and not from the previous round.
        for (TutorialData& t : tutorials->tutorialData) t.done = 0;
        SaveData record;
        record.tutorialData.tutorialDones = c.saved;
        data->currentSaveData = record;
        game->RaiseLoadEssentialsEvent();
        EXPECT_EQ(tutorials->CollectDones(), c.collected);
        // The save path must give the same list as the manager. In the second case that means nine
        // flags from seven tutorials, with the last two carried through unchanged.
        EXPECT_EQ(DataManager::Collect().tutorialData.tutorialDones, c.collected);
    }
    // A tutorial restored as done does not show again.
    tutorials->DoTutorial(1);
    // The last case restored index 1 as true, which is what makes DoTutorial(1) refuse.
    EXPECT_TRUE(Showing().empty());
}

TEST_F(TutorialManagerTest, TheTutorialButtonTakesItsPlaceAndRunsTheCompletionAction) {
    int completed = 0;
    // The second argument, the preparation, is left empty; the third is kept and runs when the
    // button is pressed.
    tutorials->DoTutorial(6, {}, [&] { ++completed; });
    ui::Button* button = tutorials->tutorialButton;
    ASSERT_TRUE(button->gameObject->activeSelf());
    EXPECT_TRUE(button->interactable());
    const ui::RectTransform* place = tutorials->GetTutorialData(6)->tutButtonPlacement;
    ASSERT_NE(place, nullptr);
    // One button serves the tutorials, so it has to take over both position and size from the
    // placement of the tutorial that shows.
    EXPECT_EQ(ui::RectTransform::Of(button->gameObject)->anchoredPosition(),
              place->anchoredPosition());
    EXPECT_EQ(ui::RectTransform::Of(button->gameObject)->sizeDelta(), place->sizeDelta());
    button->onClick.Invoke();
    EXPECT_EQ(completed, 1);
}

TEST_F(TutorialManagerTest, TheFingerFollowsWhatItPointsAt) {
    GameObject* screen = GameObject::Create("screen");
    ui::RectTransform::Of(screen)->StretchToParent();
    screen->AddComponent<ui::Canvas>();
    GameObject* target = GameObject::Create("target", &screen->transform);
    ui::RectTransform* rect = ui::RectTransform::Of(target);
    rect->Set({0, 0}, {0, 0}, {0.5f, 0.5f}, {200, 300}, {100, 100});
    tutorials->DoTutorial(2);
    tutorials->PointAt(2, rect);
    const ui::RectTransform* finger = tutorials->GetTutorialData(2)->pointer;
    // Read straight after PointAt, so the finger must already be in place before a frame has run.
    const Vec2 first = finger->anchoredPosition();
    // Moves the target from x 200 to 400 at the same height: the finger has to go right and keep
    // its y.
    rect->SetAnchoredPosition({400, 300});
    // Moving the target does not move the finger by itself; the manager catches up during the next
    // frame.
    engine.RunFrames(1);
    const Vec2 moved = finger->anchoredPosition();
    EXPECT_GT(moved.x, first.x);
    EXPECT_FLOAT_EQ(moved.y, first.y);
}

TEST_F(TutorialManagerTest, LeavingTheUpgradeScreenTakesItsTutorialsAlongAndNoOther) {
    // Set by hand so there is an ongoing flag for EndUpgradeScreenTutorials to clear along with
    // the overlay.
    tutorials->tutThreeOngoing = true;
    tutorials->DoTutorial(2);
    tutorials->EndUpgradeScreenTutorials();
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(tutorials->tutThreeOngoing);
    EXPECT_FALSE(tutorials->tutorialCanvas->enabled());
    // The hold lesson belongs to the level and stays.
    tutorials->DoTutorial(0);
    tutorials->EndUpgradeScreenTutorials();
    EXPECT_EQ(Showing(), std::vector<int>{0});
}

}  // namespace
}  // namespace hf::game
