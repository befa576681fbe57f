// The developer switches: the frame-rate counter, the log console and the gold-and-gems button
// act only in developer mode.
#include <gtest/gtest.h>

#include <string>

#include "economy/Player.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/storage/Preferences.h"
#include "platform/storage/TempDataFolder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/devtools/DeveloperCanvas.h"
#include "services/devtools/DeveloperFunctionController.h"

namespace hf::game {
namespace {

// Each test gets its own data folder and engine, but the request for developer mode is static and
// has to be put back by hand.
class DeveloperSwitchesTest : public ::testing::Test {
  protected:
    // The request outlives the fixture, so without this a test that asked for developer mode would
    // leave it on for the next one in the same process.
    void TearDown() override { DeveloperFunctionController::SetDeveloperModeRequested(false); }

    // The tools as the game builds them, with developer mode from the command line or not.
    DeveloperFunctionController* Build(bool developer) {
        // The request is made before the tools are built, so they find the right value however
        // early they read it.
        DeveloperFunctionController::SetDeveloperModeRequested(developer);
        DeveloperFunctionController* dev = BuildDeveloperTools();
        return dev;
    }

    // Members are constructed in this order and destroyed in reverse, so the folder is there
    // before the engine starts and until after it has gone.
    testing::TempDataFolder folder;
    Engine engine;
};

TEST_F(DeveloperSwitchesTest, WithoutDeveloperModeNothingShowsAndNothingIsGranted) {
    // The console's own preference is on, so only the lack of developer mode can keep it hidden in
    // the checks below.
    Preferences::SetInt("inGameDebug", 1);
    auto* player = GameObject::Create("Player")->AddComponent<Player>();
    DeveloperFunctionController* dev = Build(false);
    engine.RunFor(0.5);
    EXPECT_FALSE(DeveloperFunctionController::DeveloperMode());
    EXPECT_FALSE(dev->fpsText->gameObject->activeSelf());
    EXPECT_FALSE(dev->inGameDebugObj->activeSelf());
    dev->ToggleDevGoldAndGemButton(true, false);
    EXPECT_FALSE(dev->devGoldAndGemButton->gameObject->activeSelf());
    // Called directly and not through the hidden button, so the refusal has to come from the
    // method itself.
    dev->DevGetGoldAndGem();
    EXPECT_EQ(player->Gold(), 0);
    EXPECT_EQ(player->Gem(), 0);
    dev->ResetPlayerData();
    // The fallback of 0 differs from the stored 1, so a deleted key would show up here.
    EXPECT_EQ(Preferences::GetInt("inGameDebug", 0), 1) << "a player's preferences stay";
}

TEST_F(DeveloperSwitchesTest, InDeveloperModeTheCounterTheConsoleAndTheButtonWork) {
    Preferences::SetInt("inGameDebug", 1);
    auto* player = GameObject::Create("Player")->AddComponent<Player>();
    DeveloperFunctionController* dev = Build(true);
    engine.RunFor(0.5);
    ASSERT_TRUE(DeveloperFunctionController::DeveloperMode());
    ASSERT_TRUE(dev->fpsText->gameObject->activeSelf());
    EXPECT_EQ(dev->fpsText->text(), std::to_string(dev->fps) + " FPS");
    // 1 / (1/60 s), truncated: 60, or 59 when the float step is a hair long.
    EXPECT_GE(dev->fps, 59);
    EXPECT_LE(dev->fps, 60);

    ASSERT_TRUE(dev->inGameDebugObj->activeSelf());
    // Written once the console is showing; the check then searches for the line, as the text may
    // hold others too.
    Log::Warning("dev", "a line for the console");
    engine.RunFor(0.5);
    EXPECT_NE(dev->inGameDebugText->text().find("a line for the console"), std::string::npos);

    // The button follows the switch on opening and always goes on closing.
    dev->giveResources = false;
    dev->ToggleDevGoldAndGemButton(true, false);
    EXPECT_FALSE(dev->devGoldAndGemButton->gameObject->activeSelf());
    dev->giveResources = true;
    dev->ToggleDevGoldAndGemButton(true, false);
    EXPECT_TRUE(dev->devGoldAndGemButton->gameObject->activeSelf());
    // Invoking the click event covers the link from button to grant as well. The totals equal
    // goldAndGem only because the player starts with nothing.
    dev->devGoldAndGemButton->onClick.Invoke();
    EXPECT_FLOAT_EQ(player->Gold(), dev->goldAndGem.x);
    EXPECT_EQ(player->Gem(), static_cast<int>(dev->goldAndGem.y));
    // giveResources is still true here, so it is the closing call that hides the button and not
    // the switch.
    dev->ToggleDevGoldAndGemButton(false, true);
    EXPECT_FALSE(dev->devGoldAndGemButton->gameObject->activeSelf());

    // The same call that left the preference alone without developer mode must delete it here.
    dev->ResetPlayerData();
    EXPECT_FALSE(Preferences::HasKey("inGameDebug"));
}

}  // namespace
}  // namespace hf::game
