// The upgrade screen's lessons and the pop-ups that open with it, in the booted game.
#include <gtest/gtest.h>

#include <vector>

#include "economy/UpgradeCanvas.h"
#include "economy/prestige/BootedGame.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {
namespace {

class UpgradePopupsTest : public testing::BootedGame {
  protected:
    static bool Showing(int id) {
        TutorialManager* m = TutorialManager::instance;
        return m->tutorialCanvas->enabled() &&
               m->GetTutorialData(id)->tutorialObject[0]->activeSelf();
    }
};

// The third win opens the rate prompt with its claim, and the screen behind it would start the
// "buy a new gun" lesson at the same time: the lesson waits until the prompt is answered.
TEST_F(UpgradePopupsTest, TheBuyAGunLessonWaitsForTheRatePromptToClose) {
    SaveData save = SaveAt(3);
    save.tutorialData.tutorialDones = {true, true, true, false, true, true, true};
    save.playerData.playerGold = 100000;
    WriteSave(save);
    Boot();
    UIManager::instance->ToggleRateAppUI(true);
    UpgradeCanvas::instance->ShowUpgrades(false);
    Run(1);
    ASSERT_TRUE(UIManager::instance->IsRateAppShown());
    EXPECT_FALSE(Showing(3)) << "one pop-up at a time";
    EXPECT_FALSE(TutorialManager::instance->IsDone(3));

    Click("UIManager/rateAppUI/rateAppBG/rateLaterButton");
    Run(1);
    EXPECT_FALSE(UIManager::instance->IsRateAppShown());
    EXPECT_TRUE(Showing(3)) << "the lesson follows once the prompt is gone";
}

}  // namespace
}  // namespace hf::game
