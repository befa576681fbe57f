/*
 * Drives the soldier between his start, cover and shooting points and checks what a press, a hold
 * and a release do at each stage. Presses mostly go through the UI layer, then through the input
 * controller, which moves the soldier unless it is blocked. The fixture counts moves out and back
 * through onPositionTransition, so tests can tell a repeated order from a change of position.
 * Timings rest on the fixture's 6 units per second, which covers the 3 units between cover and the
 * shooting point in half a second.
 */
#include <string>

#include "SoldierFixture.h"
#include "platform/ui/UiScripting.h"

namespace hf::game::testing {
namespace {

// Goes through the UI rather than calling the controller, so a press that finds nothing to hold
// fails here with its error text.
bool Hold() {
    std::string error;
    const bool ok = ui::UiScripting::Hold(error);
    EXPECT_TRUE(ok) << error;
    return ok;
}
bool Release() {
    std::string error;
    const bool ok = ui::UiScripting::Release(error);
    EXPECT_TRUE(ok) << error;
    return ok;
}

TEST_F(SoldierTest, RunsToCoverWithTheSurfaceBlockedUntilHeArrives) {
    int arrivals = 0;
    input->KillInteraction();  // as every stage set-up does
    soldier->SpawnPlayerAt(start);
    soldier->RunPlayerToGamePoint(hide, 0.5f, [&arrivals] { ++arrivals; });
    ExpectNear(Pos(), start->position());

    RunFor(0.3f);  // still waiting out the delay
    ExpectNear(Pos(), start->position());
    ASSERT_TRUE(Hold());
    EXPECT_TRUE(input->isTapped);  // remembered, but nothing starts
    // Now 1 s in, of which 0.5 s was the delay, so he is halfway through the run and must be clear
    // of both ends.
    RunFor(0.7f);
    EXPECT_EQ(movesOut, 0);
    EXPECT_TRUE(input->blocked);
    EXPECT_EQ(arrivals, 0);
    EXPECT_GT(Pos().z, start->position().z + 1);  // on the way
    EXPECT_LT(Pos().z, hide->position().z - 0.5f);
    EXPECT_FALSE(soldier->hitbox->enabled());

    RunFor(0.6f);  // 1 s of running after the 0.5 s delay
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(input->blocked);
    ExpectNear(Pos(), hide->position());
    // The press made while blocked does not start shooting once unblocked.
    RunFor(1.0f);
    EXPECT_EQ(movesOut, 0);

    // The remembered press is spent, so only a release followed by a new press sends him out.
    ASSERT_TRUE(Release());
    ASSERT_TRUE(Hold());
    RunFor(0.6f);
    EXPECT_EQ(movesOut, 1);
    ExpectNear(Pos(), shoot->position());
    EXPECT_TRUE(soldier->hitbox->enabled());
}

TEST_F(SoldierTest, ANewRunDropsTheOldOneWithoutItsArrival) {
    int first = 0;
    int second = 0;
    soldier->SpawnPlayerAt(start);
    soldier->RunPlayerToGamePoint(hide, 0, [&first] { ++first; });
    RunFor(0.5f);
    // Blocks the surface again before the new run, as a stage change would in the middle of the
    // old one.
    input->KillInteraction();
    soldier->SpawnPlayerAt(shoot);
    soldier->RunPlayerToGamePoint(start, 0, [&second] { ++second; });
    EXPECT_EQ(first, 0);
    EXPECT_TRUE(input->blocked);
    ExpectNear(Pos(), shoot->position());  // runs from where he was placed, not the old cover
    // Long enough for the dropped run to have finished too, so a late call of its arrival would be
    // caught.
    RunFor(1.2f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    ExpectNear(Pos(), start->position());
}

TEST_F(SoldierTest, HoldingRepeatsTheMoveOutEveryShotInterval) {
    struct Case {
        float interval;
        float held;
        int movesOut;
    };
    // The first move out comes with the press and the rest at each interval: holding 3.5 s at 1 s
    // gives moves at 0, 1, 2 and 3, so 4. At 0.5 s over 2.2 s it gives 5, and the last case ends
    // before its first repeat.
    const Case cases[] = {{1.0f, 3.5f, 4}, {0.5f, 2.2f, 5}, {2.0f, 0.5f, 1}};
    for (const Case& c : cases) {
        input->shotInterval = c.interval;
        movesOut = 0;
        movesBack = 0;
        ASSERT_TRUE(Hold());
        RunFor(c.held);
        EXPECT_EQ(movesOut, c.movesOut) << c.interval << " s over " << c.held << " s";
        ExpectNear(Pos(), shoot->position());
        ASSERT_TRUE(Release());
        // However many moves out were made, one release makes one move back.
        EXPECT_EQ(movesBack, 1);
        RunFor(1.0f);
        EXPECT_EQ(movesOut, c.movesOut) << "the loop ended with the release";
        ExpectNear(Pos(), hide->position());
        EXPECT_FALSE(soldier->hitbox->enabled());
    }
}

TEST_F(SoldierTest, TheSpaceKeyAndTheGamepadHoldLikeAFinger) {
    for (KeyCode key : {KeyCode::Space, KeyCode::GamepadA}) {
        movesOut = 0;
        Input::QueueKey(key, true);
        RunFor(1.1f);
        // Two moves out in 1.1 s, at the interval the controller starts with, show that a held key
        // repeats as a held finger does.
        EXPECT_EQ(movesOut, 2) << KeyCodeName(key);
        ExpectNear(Pos(), shoot->position());
        Input::QueueKey(key, false);
        RunFor(1.0f);
        ExpectNear(Pos(), hide->position());
        EXPECT_FALSE(input->isTapped);
    }
}

TEST_F(SoldierTest, AReleaseWhileBlockedLeavesTheSoldierWhereHeIs) {
    ASSERT_TRUE(Hold());
    RunFor(1.5f);
    ExpectNear(Pos(), shoot->position());
    const int outs = movesOut;
    input->blocked = true;  // an enemy changing phase
    RunFor(1.0f);
    EXPECT_EQ(movesOut, outs) << "the loop stops on its next step";
    // The release clears the tap but gives no order to return, so he stays exposed at the shooting
    // point.
    ASSERT_TRUE(Release());
    EXPECT_FALSE(input->isTapped);
    RunFor(1.0f);
    EXPECT_EQ(movesBack, 0);
    ExpectNear(Pos(), shoot->position());

    // Unblocking does not move him either; the next release does.
    input->blocked = false;
    RunFor(0.5f);
    ExpectNear(Pos(), shoot->position());
    // The earlier release is already used up, so it takes a new press and release to bring him
    // back.
    ASSERT_TRUE(Hold());
    ASSERT_TRUE(Release());
    RunFor(1.0f);
    ExpectNear(Pos(), hide->position());
}

TEST_F(SoldierTest, ALiftHalfWayOutReturnsFromWhereHeIsAtTheSameSpeed) {
    ASSERT_TRUE(Hold());
    RunFor(0.25f);  // 6 units/s: about half of the 3 units out
    const float x = Pos().x;
    ASSERT_GT(x, 1.0f);
    ASSERT_LT(x, 2.0f);
    ASSERT_TRUE(Release());
    RunFor(0.1f);
    EXPECT_LT(Pos().x, x);
    // 0.1 s at 6 units/s is 0.6 units. The tolerance of 0.15 allows for about one frame, which is
    // 0.1 units.
    EXPECT_NEAR(Pos().x, x - 0.6f, 0.15f);
    // x / 6 is the time for the whole way back from the turning point, and 0.1 s of it has already
    // passed, so he has time to spare.
    RunFor(x / 6.0f);
    ExpectNear(Pos(), hide->position(), 0.01f);

    // Pressing during the way back turns him round at once, from where he is.
    ASSERT_TRUE(Hold());
    RunFor(0.1f);
    ASSERT_TRUE(Release());
    // About 0.6 units out and 0.3 back leave him short of cover, so the next press catches him
    // still moving.
    RunFor(0.05f);
    const float back = Pos().x;
    ASSERT_TRUE(Hold());
    RunFor(0.1f);
    EXPECT_GT(Pos().x, back);
}

TEST_F(SoldierTest, TheLastKillDuringTheMoveOutStopsHimAndHeCelebrates) {
    SquadMember* body = AddBody();
    body->danceType = DanceType::BuckyDance;
    ASSERT_TRUE(Hold());
    RunFor(0.2f);
    const float x = Pos().x;
    // Set directly, without a call to the soldier, so he has to notice it himself while moving.
    level->gameOver = true;  // as a won stage leaves it
    RunFor(0.5f);
    // He was about 1.2 units out. Had the move gone on, he would have reached 3 within this half
    // second.
    EXPECT_NEAR(Pos().x, x, 0.15f);
    EXPECT_TRUE(input->blocked);
    EXPECT_FALSE(input->isTapped);
    EXPECT_FALSE(soldier->hitbox->enabled());
    // The trigger sent to the body comes from its own danceType.
    EXPECT_EQ(body->lastAnimString, "BuckyDance");
}

TEST_F(SoldierTest, ArrivingAtTheShootingPointAsksTheBodyToShootAndReleasingToTakeCover) {
    SquadMember* body = AddBody();
    soldier->AssignPlayerCoverAnim(static_cast<std::int32_t>(PlayerAnimSet::LeanL));
    ASSERT_TRUE(Hold());
    // 0.2 s covers 1.2 of the 3 units. At 0.6 s in total he has arrived, and only then is the shot
    // asked for.
    RunFor(0.2f);
    EXPECT_NE(body->lastAnimString, "SHOOT");  // still on the way out
    RunFor(0.4f);
    EXPECT_EQ(body->lastAnimString, "SHOOT");
    ASSERT_TRUE(Release());
    RunFor(0.1f);
    // The cover pose is asked for on release, not on arrival: after 0.1 s he is still on his way
    // back.
    EXPECT_EQ(body->lastAnimString, "Cover_Stand");
}

TEST_F(SoldierTest, CoverPoseFollowsTheStageAnimSet) {
    struct Case {
        PlayerAnimSet set;
        const char* trigger;
    };
    const Case cases[] = {{PlayerAnimSet::CoverL, "Cover_Crouch"},
                          {PlayerAnimSet::CoverR, "Cover_Crouch"},
                          {PlayerAnimSet::LeanL, "Cover_Stand"},
                          {PlayerAnimSet::LeanR, "Cover_Stand"}};
    for (const Case& c : cases) {
        // A marker value, so a call that left the name alone would fail instead of passing on the
        // previous case's result.
        soldier->playerCoverAnimName = "unchanged";
        soldier->AssignPlayerCoverAnim(static_cast<std::int32_t>(c.set));
        EXPECT_EQ(soldier->playerCoverAnimName, c.trigger);
    }
    // A number outside the four sets above falls back to the standing pose.
    soldier->AssignPlayerCoverAnim(9);
    EXPECT_EQ(soldier->playerCoverAnimName, "Cover_Stand");
}

TEST_F(SoldierTest, TheSoldierTreeIsKeptOnceAndSurvivesSceneLoads) {
    PlayerController* first = soldier;
    BuildPlayerObjects();
    EXPECT_TRUE(Log::Contains("The soldier already exists; his objects are not built again"));

    GameObject* second = GameObject::Create("SecondSoldier");
    GameObject* child = GameObject::Create("Part", &second->transform);
    (void)child;
    // The extra controller must give way to the first and take its whole object with it, child
    // included.
    second->AddComponent<PlayerController>();
    RunFor(0.1f);
    EXPECT_EQ(PlayerController::instance, first);
    // The search covers inactive objects, so a duplicate that was merely switched off would still
    // be found.
    EXPECT_EQ(GameObject::FindIncludingInactive("SecondSoldier"), nullptr);
    EXPECT_EQ(GameObject::FindIncludingInactive("SecondSoldier/Part"), nullptr);
    EXPECT_EQ(GameObject::FindWithTag("Player"), first->gameObject);
    // Objects in the persistent scene outlive scene loads, which is what keeps the soldier between
    // levels.
    EXPECT_EQ(first->gameObject->scene(), &engine.persistentScene());
}

}  // namespace
}  // namespace hf::game::testing
