#include <gtest/gtest.h>

#include <memory>

#include "lifecycle/GameManager.h"
#include "lifecycle/screens/LoadingScreenUI.h"
#include "lifecycle/screens/ScreenCanvases.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/os/NotificationService.h"
#include "platform/ui/Image.h"

namespace hf::game {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Scene loads through the game lifecycle, with the screens the first scene builds. These run
// once scene loading shows and hides the screen manager's transitions (LoadIntoScene).
class SceneLoadTransitionTest : public ::testing::Test {
  protected:
    // The engine comes first because the service and the objects below live in it. The last step
    // lets the new components start before a test asks for a load.
    void SetUp() override {
        Screen::SetSize(1080, 1920);
        engine = std::make_unique<Engine>();
        NotificationServiceDef quiet;
        quiet.desktopDelivery = false;
        quiet.dumpSection.clear();
        engine->Service<NotificationService>().Initialize(quiet);
        SceneManager::Register(8, "TransitionTarget", [](Scene&) {});
        GameObject::Create("GameManager")->AddComponent<GameManager>();
        ui = BuildScreenCanvases();
        engine->Step(kFrame);
    }
    std::unique_ptr<Engine> engine;
    UIManager* ui = nullptr;
};

TEST_F(SceneLoadTransitionTest, LoadingScreenIsShownDuringTheLoadAndHiddenAfter) {
    int after = 0;
    GameManager::instance->LoadIntoScene(8, 0, [&after] { ++after; });
    EXPECT_TRUE(ui->IsLoadingShown());
    engine->RunFor(0.5);
    EXPECT_TRUE(ui->IsLoadingShown());  // the watch waits 1 s before it looks
    // This makes 1.5 s in all, past the watch's wait of 1 s.
    engine->RunFor(1.0);
    EXPECT_FALSE(ui->IsLoadingShown());
    EXPECT_EQ(after, 1);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex, 8);
}

// A load that is done in a moment still shows progress: the bar starts empty and fills over a
// short while, rather than standing full from the first frame.
TEST_F(SceneLoadTransitionTest, TheLoadingBarFillsFromEmptyEvenWhenTheLoadIsQuick) {
    GameManager::instance->LoadIntoScene(8, 0, {});
    ASSERT_TRUE(ui->IsLoadingShown());
    const ui::Image* bar = ui->loadingUI->GetComponent<LoadingScreenUI>()->progressFill;
    ASSERT_NE(bar, nullptr);
    engine->Step(kFrame);
    EXPECT_LT(bar->fillAmount(), 0.2f);
    engine->RunFor(LoadingScreenUI::kFillSeconds / 2);
    EXPECT_GT(bar->fillAmount(), 0.2f);
    EXPECT_LT(bar->fillAmount(), 0.9f);
    engine->RunFor(LoadingScreenUI::kFillSeconds / 2 + 0.1);
    EXPECT_TRUE(ui->IsLoadingShown());
    EXPECT_FLOAT_EQ(bar->fillAmount(), 1);
}

TEST_F(SceneLoadTransitionTest, WipeAndFadeStayUpAfterTheLoadUntilTheirOwnerCloses) {
    const struct {
        int style;
        // A member pointer lets one loop ask the right question for each style.
        bool (UIManager::*shown)() const;
    } styles[] = {{1, &UIManager::IsCircleShown}, {2, &UIManager::IsWhiteFadeShown}};
    for (const auto& s : styles) {
        ui->ToggleLoadingUI(true);  // hidden after the load whatever the style
        GameManager::instance->LoadIntoScene(8, s.style, nullptr);
        EXPECT_TRUE((ui->*s.shown)()) << "style " << s.style;
        // The second pass loads scene 8 while it is already the active one, and the load must
        // still finish.
        engine->RunFor(2.0);
        EXPECT_FALSE(ui->IsLoadingShown()) << "style " << s.style;
        EXPECT_TRUE((ui->*s.shown)()) << "style " << s.style;
        if (s.style == 1) ui->ToggleCircleTransitionUI(false, nullptr);
        if (s.style == 2) ui->ToggleWhiteFadeTransitionUI(false, nullptr);
        engine->RunFor(0.6);
        EXPECT_FALSE((ui->*s.shown)()) << "style " << s.style;
    }
}

}  // namespace
}  // namespace hf::game
