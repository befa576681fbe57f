// The tutorials in the real game from a fresh data folder, as a player meets them.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempPath.h"
#include "level/LevelManager.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/GameBoot.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/DataFolder.h"
#include "platform/storage/Json.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/Storage.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiScripting.h"
#include "services/tutorials/TutorialAnimator.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

namespace fs = std::filesystem;

class TutorialGameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = hf::test::TempPath("hf-tutorial");
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        DataFolder::SetOverride(dir_);
        Log::ClearCapture();
    }
    void TearDown() override {
        engine_.reset();
        // RegisterGame filled the process-wide template list; the next test starts from none.
        Templates::Clear();
        DataFolder::ClearOverride();
        fs::remove_all(dir_);
    }

    // Starts the game and waits until the soldier has run into cover at the first stage.
    void Launch() {
        // Assigning the new engine directly would construct it before the old one is destroyed;
        // the reset keeps two engines from existing at once.
        engine_.reset();
        engine_ = std::make_unique<Engine>();
        std::vector<std::string> problems;
        ASSERT_TRUE(RegisterGame({}, problems)) << (problems.empty() ? "" : problems[0]);
        StartGame();
        ASSERT_TRUE(RunUntil(
            [] { return LevelManager::instance && LevelManager::instance->connector; }, 10));
        // The connector only shows that the stage exists; these three seconds give the soldier
        // time to reach cover.
        engine_->RunFor(3.0);
        ASSERT_NE(TutorialManager::instance, nullptr);
    }
    // Steps simulated time at 60 frames a second, so a limit of 10 means about 600 steps, not ten
    // seconds of waiting. The condition is tested before each step, so one that already holds
    // costs no frame, and once more after the last step.
    template <class F>
    bool RunUntil(F done, double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60.0) {
            if (done()) return true;
            engine_->Step(1.0f / 60.0f);
        }
        return done();
    }
    // Returns the ids of the tutorials with at least one active overlay object, in list order. A
    // disabled canvas gives an empty list whatever its objects say, because nothing on it can be
    // seen.
    static std::vector<int> Showing() {
        TutorialManager* m = TutorialManager::instance;
        std::vector<int> ids;
        if (!m->tutorialCanvas->enabled()) return ids;
        for (const TutorialData& t : m->tutorialData) {
            bool shown = false;
            for (const GameObject* o : t.tutorialObject) shown |= o->activeSelf();
            if (shown) ids.push_back(t.id);
        }
        return ids;
    }
    static InputController* Input() { return PlayerController::instance->inputController; }
    static int NoTouchSounds() {
        // The cast is unchecked and holds only while the game plays through the null backend. The
        // count is a running total, so callers compare a value from before with one from after.
        return static_cast<NullAudioBackend&>(AudioSystem::Get().backend())
            .CountPlayed("noTouchSFX");
    }
    // The save the game writes when it loses focus, parsed.
    Json SavedOnLeaving() {
        // Losing focus triggers the save, and focus is given back at once so the game can go on. A
        // missing file fails the test but still returns an empty Json, as ASSERT cannot be used in
        // a function that returns a value.
        Application::SetFocus(false);
        Application::SetFocus(true);
        auto text = Storage::ReadText("/PlayerSave");
        EXPECT_TRUE(text.has_value());
        return text ? Json::parse(*text) : Json{};
    }

    fs::path dir_;
    std::unique_ptr<Engine> engine_;
};

TEST_F(TutorialGameTest,
       AFreshGameTeachesHoldingThenAnswersATouchWhileAnEnemyFiresWithTheNoTouchSound) {
    Launch();
    TutorialManager* m = TutorialManager::instance;
    EXPECT_EQ(Showing(), std::vector<int>{0});
    EXPECT_TRUE(m->tutOneOngoing);
    EXPECT_FALSE(LevelManager::instance->holdToShootFingerAnim->activeSelf())
        << "the tutorial's finger replaces the hold hint";

    std::string error;
    ASSERT_TRUE(ui::UiScripting::Hold(error)) << error;
    engine_->RunFor(0.5);
    EXPECT_FALSE(m->tutOneOngoing);
    EXPECT_TRUE(Showing().empty());

    // Holding wears the first enemies down until one is staged to fire: tutorial 1 sends the
    // soldier to cover and keeps him there.
    ASSERT_TRUE(RunUntil([&] { return m->tutTwoOngoing; }, 60));
    EXPECT_EQ(Showing(), std::vector<int>{1});
    EXPECT_TRUE(Input()->blocked);
    ASSERT_TRUE(ui::UiScripting::Release(error)) << error;
    engine_->RunFor(0.1);

    const int before = NoTouchSounds();
    ASSERT_TRUE(ui::UiScripting::Hold(error)) << error;
    engine_->RunFor(0.1);
    EXPECT_GT(NoTouchSounds(), before) << "a touch during tutorial 1 is answered";
    EXPECT_EQ(m->tutorialTwoBubbleAnim->currentState(), TutorialAnimator::kBubbleBounce);
    EXPECT_TRUE(Input()->blocked) << "and changes nothing else";
    EXPECT_TRUE(PlayerController::instance->Health() > 0);
    ASSERT_TRUE(ui::UiScripting::Release(error)) << error;

    // The shot passes, the tutorial lets go and the surface takes touches again.
    ASSERT_TRUE(RunUntil([&] { return !m->tutTwoOngoing && !Input()->blocked; }, 30));
    EXPECT_TRUE(Showing().empty());
    EXPECT_TRUE(m->IsDone(0));
    EXPECT_TRUE(m->IsDone(1));
    EXPECT_GE(PlayerController::instance->Health(), 1);

    // Left alone, the idle reminder brings the hold lesson back: bubble and finger both, though
    // the finger was put away when the lesson first ended.
    ASSERT_TRUE(
        RunUntil([&] { return m->tutOneOngoing; }, TutorialManager::kIdleReminderSeconds + 3));
    EXPECT_EQ(Showing(), std::vector<int>{0});
    EXPECT_TRUE(m->tutorialOneBubbleAnim->gameObject->activeInHierarchy());
    EXPECT_TRUE(m->tutorialOneFingerAnim->gameObject->activeInHierarchy());
}

// The hold lesson's finger points at the play area on phones, tablets and a desktop window: on
// screen, clear of the soldier's health bar and of its own bubble.
TEST_F(TutorialGameTest, TheHoldLessonsFingerStaysOnScreenAndOffTheHealthBar) {
    Launch();
    TutorialManager* m = TutorialManager::instance;
    ASSERT_EQ(Showing(), std::vector<int>{0});
    const auto* bar = ui::RectTransform::Of(
        LevelManager::instance->playerHealthFill->transform->parent()->gameObject);
    const auto* finger = ui::RectTransform::Of(m->tutorialOneFingerAnim->gameObject);
    const auto* bubble = ui::RectTransform::Of(m->tutorialOneBubbleAnim->gameObject);
    for (const Vec2 size :
         {Vec2{540, 960}, Vec2{1080, 2340}, Vec2{1536, 2048}, Vec2{1920, 1080}, Vec2{768, 1024}}) {
        Screen::SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        engine_->RunFor(0.1);
        const std::string at = std::to_string(int(size.x)) + "x" + std::to_string(int(size.y));
        const ui::Rect f = finger->screenRect();
        EXPECT_GE(f.yMin(), bar->screenRect().yMax()) << at;
        EXPECT_GE(f.yMin(), 0) << at;
        EXPECT_LE(f.yMax(), size.y) << at;
        EXPECT_GE(bubble->screenRect().yMin(), f.yMax()) << at;
    }
    Screen::SetSize(540, 960);
}

TEST_F(TutorialGameTest, ATutorialShownOnceStaysDoneAcrossARestart) {
    Launch();
    ASSERT_EQ(Showing(), std::vector<int>{0});
    std::string error;
    ASSERT_TRUE(ui::UiScripting::Hold(error)) << error;
    engine_->RunFor(0.5);
    const Json saved = SavedOnLeaving();
    ASSERT_EQ(saved["tutorialData"]["tutorialDones"].size(), 7u);
    EXPECT_TRUE(saved["tutorialData"]["tutorialDones"][0].get<bool>());

    // Drops the first launch's log lines, so the check for a missing "Tutorial 0 shown" speaks for
    // the second launch alone.
    Log::ClearCapture();
    Launch();
    EXPECT_TRUE(TutorialManager::instance->IsDone(0));
    EXPECT_FALSE(TutorialManager::instance->tutOneOngoing);
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(Log::Contains("Tutorial 0 shown"));
}

TEST_F(TutorialGameTest, WithTheDeveloperSwitchNoneShowsAndTheSaveRecordsAllDone) {
    // Both preferences are needed, as noTutorial has no effect outside developer mode, and they
    // are set before Launch so the game starts with them.
    Preferences::SetInt("developer", 1);
    Preferences::SetInt("noTutorial", 1);
    Launch();
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(TutorialManager::instance->tutOneOngoing);
    const Json saved = SavedOnLeaving();
    EXPECT_EQ(saved["tutorialData"]["tutorialDones"],
              Json::parse("[true,true,true,true,true,true,true]"));
}

// The squad lesson after a first prestige, through the calls the squad roster and its call
// buttons make.
TEST_F(TutorialGameTest, AfterAPrestigeTheSquadLessonWaitsForACallButtonAndEndsWithItsPress) {
    // The flags are matched by position: the first six are true and the last is false, so tutorial
    // 6 is the only one left to show.
    ASSERT_TRUE(Storage::Write(
        "/PlayerSave",
        R"({"playerData":{"playerPrestigeCount":1,"weaponOwnedList":[0],)"
        R"("characterUpgradeUnlockedList":[0,1]},)"
        R"("tutorialData":{"tutorialDones":[true,true,true,true,true,true,false]}})"));
    // Starts the game by hand because Launch would also run the three seconds to cover, and the
    // button has to appear before that.
    engine_ = std::make_unique<Engine>();
    std::vector<std::string> problems;
    ASSERT_TRUE(RegisterGame({}, problems));
    StartGame();
    ASSERT_TRUE(
        RunUntil([] { return LevelManager::instance && LevelManager::instance->connector; }, 10));
    TutorialManager* m = TutorialManager::instance;
    // A call button shows before the soldier reaches cover.
    GameObject* button = GameObject::Create("squadButton");
    // The call only arms the lesson. It becomes visible in the three seconds that follow, when the
    // prepared flag gives way to the ongoing one.
    m->OnSquadButtonShown(ui::RectTransform::Of(button));
    EXPECT_TRUE(m->tutSixPrepped);
    engine_->RunFor(3.0);
    ASSERT_EQ(Showing(), std::vector<int>{6});
    EXPECT_TRUE(m->tutSixOngoing);
    EXPECT_FALSE(m->tutSixPrepped);
    EXPECT_TRUE(Input()->blocked);
    EXPECT_FALSE(LevelManager::instance->holdToShootFingerAnim->activeSelf());

    // "Got it" brings the hold hint back; only the squad button ends the lesson.
    m->tutorialButton->onClick.Invoke();
    engine_->RunFor(1.2);
    EXPECT_TRUE(LevelManager::instance->holdToShootFingerAnim->activeSelf());
    EXPECT_TRUE(m->tutSixOngoing);
    // Called directly in place of a real press; ending the lesson also hides its overlay and
    // unblocks the input, with no frame needed.
    m->OnSquadButtonPressed();
    EXPECT_FALSE(m->tutSixOngoing);
    EXPECT_TRUE(Showing().empty());
    EXPECT_FALSE(Input()->blocked);

    // Done for good: a button shown later arms nothing.
    m->OnSquadButtonShown(ui::RectTransform::Of(button));
    EXPECT_FALSE(m->tutSixPrepped);
}

}  // namespace
}  // namespace hf::game
