/*
 * Tests the squad call buttons on a roster built without the full game. The upgrade cards'
 * unlocked flags decide which buttons the manager shows. A press switches the whole group off,
 * notes the character as used and starts that button's cooldown; enabling the group again frees
 * the others, while the pressed one waits for its cooldown to end or for a reset. Every test
 * builds the roster first, since that creates the player and cards the other steps rely on.
 */
#include "economy/UpgradeCanvas.h"
#include "economy/characters/CharacterUI.h"
#include "level/soldier/InputController.h"
#include "lifecycle/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadFixture.h"
#include "squad/SquadUI.h"

namespace hf::game::test {
namespace {

// Adds to the squad fixture the player and the upgrade canvas. Both pointers are null until Roster
// runs, and their game objects own them.
class SquadButtonTest : public SquadFixture {
  protected:
    // The player, with the equipped character set, and the cards exist before the roster is built.
    // Call it once, at the start of a test.
    SquadManager* Roster(int equipped) {
        player = GameObject::Create("Player")->AddComponent<Player>();
        player->equippedCharacterIndex = equipped;
        canvas = GameObject::Create("UpgradeCanvas")->AddComponent<UpgradeCanvas>();
        // One card per character in index order, so card i speaks for character i wherever a test
        // unlocks one.
        for (int i = 0; i < kCharacters; ++i) {
            canvas->listOfCharacterUI.push_back(
                GameObject::Create("Card")->AddComponent<CharacterUI>());
        }
        return BuildRoster();
    }
    SquadUI* Button(SquadManager* sm, int i) {
        return sm->squadPool[static_cast<std::size_t>(i)].ui;
    }
    // Reads the button's own interactable state. Switching the group with
    // SetSquadButtonsInteractable changes enabled instead, which this does not see.
    static bool Pressable(const SquadUI* ui) { return ui->squadButton->interactable(); }

    Player* player = nullptr;
    UpgradeCanvas* canvas = nullptr;
};

TEST_F(SquadButtonTest, ACooldownCountsDownWholeSecondsThenReadsZero) {
    SquadManager* sm = Roster(0);
    SquadUI* ui = Button(sm, 1);
    ui->gameObject->SetActive(true);
    ui->cooldownDuration = 12;
    // The first update runs inside this call, so the label and the overlay are right before any
    // frame has passed.
    ui->ButtonCooldown();
    EXPECT_EQ(ui->timerText->text(), "12s");  // the first frame's update
    EXPECT_TRUE(ui->coolDownIMG->gameObject->activeSelf());
    EXPECT_FALSE(Pressable(ui));

    std::vector<std::string> seen{ui->timerText->text()};
    // A label is kept only when it differs from the last one, so the list shows each change once
    // however many frames it stood.
    while (ui->cooldownRoutine.IsRunning()) {
        engine.RunFrames(1);
        if (seen.back() != ui->timerText->text()) seen.push_back(ui->timerText->text());
    }
    // Rounding gives "0s" for the last half second; the plain "0" is what the routine leaves when
    // it finishes.
    const std::vector<std::string> expect = {"12s", "11s", "10s", "9s", "8s", "7s", "6s",
                                             "5s",  "4s",  "3s",  "2s", "1s", "0s", "0"};
    EXPECT_EQ(seen, expect);
    EXPECT_FALSE(ui->isOnCD);
    // The button comes back when the ready shine has crossed it.
    EXPECT_FALSE(Pressable(ui));
    engine.RunFor(0.25);
    EXPECT_TRUE(Pressable(ui));
    EXPECT_FALSE(ui->coolDownIMG->gameObject->activeSelf());
}

// The overlay shrinks with the time left while the ring closes with the time gone by, frame by
// frame; both are gone once the button is ready again.
TEST_F(SquadButtonTest, TheCooldownFillAndRingFollowTheTimeLeft) {
    SquadManager* sm = Roster(0);
    SquadUI* ui = Button(sm, 1);
    ui->gameObject->SetActive(true);
    ASSERT_NE(ui->cooldownRing, nullptr);
    ui->cooldownDuration = 6;
    ui->ButtonCooldown();
    EXPECT_TRUE(ui->cooldownRing->gameObject->activeSelf());
    for (float at : {1.5f, 3.0f, 4.5f, 5.9f}) {
        // Runs only the time still missing to the wanted moment, going by the button's own
        // countdown, so frame rounding does not add up over the four stops.
        engine.RunFor(at - (ui->cooldownDuration - ui->cooldownCountdown));
        const float left = ui->cooldownCountdown / ui->cooldownDuration;
        // At 1.5 s of 6, three quarters are left: the overlay is filled to 0.75 and the ring to
        // 0.25. The tolerance of 0.02 is 0.12 s, which leaves room for whole frames.
        EXPECT_NEAR(left, 1 - at / 6, 0.02f) << at;
        EXPECT_FLOAT_EQ(ui->coolDownIMG->fillAmount(), left) << at;
        EXPECT_FLOAT_EQ(ui->cooldownRing->fillAmount(), 1 - left) << at;
    }
    // From 5.9 s this goes to about 6.3 s, past the end of the cooldown and the shine that follows
    // it.
    engine.RunFor(0.4);
    EXPECT_FALSE(ui->cooldownRing->gameObject->activeSelf());
    EXPECT_FALSE(ui->coolDownIMG->gameObject->activeSelf());
}

// A button that can be pressed breathes a glow; one counting down or switched off with the group
// does not. The shine shows only while it crosses the face.
TEST_F(SquadButtonTest, OnlyAPressableButtonGlowsAndTheShineShowsOnlyWhileItSweeps) {
    SquadManager* sm = Roster(0);
    for (int i = 0; i < kCharacters; ++i)
        canvas->listOfCharacterUI[static_cast<std::size_t>(i)]->unlocked = true;
    sm->ShowAvailableSquadMember();
    SquadUI* ui = Button(sm, 2);
    SquadUI* other = Button(sm, 3);
    ASSERT_NE(ui->readyGlow, nullptr);
    engine.RunFrames(2);
    EXPECT_TRUE(ui->readyGlow->gameObject->activeSelf());
    // It breathes: brighter and bigger together, then back, over its whole range.
    const float dim = SquadUI::GlowOpacity(0);
    // The glow peaks half a period in, so these values give both ends of its range without
    // repeating its numbers here.
    const float bright = SquadUI::GlowOpacity(SquadUI::kGlowPeriod / 2);
    const float grown = SquadUI::GlowScale(SquadUI::kGlowPeriod / 2) - 1;
    ASSERT_LT(dim, bright);
    ASSERT_GT(grown, 0);
    float low = 1, high = 0;
    for (int f = 0; f < 90; ++f) {
        engine.RunFrames(1);
        const float a = ui->readyGlow->color().a;
        low = std::min(low, a);
        high = std::max(high, a);
        // Size follows opacity in a straight line: 1 at the dimmest, 1 + grown at the brightest
        // and 1 + grown / 2 halfway between.
        EXPECT_NEAR(ui->readyGlow->transform->localScale().x,
                    1 + grown * (a - dim) / (bright - dim), 1e-3f);
    }
    EXPECT_LT(low, dim + 0.05f);
    EXPECT_GT(high, bright - 0.05f);

    ui::Image* strip = ui->shineOBJ->gameObject->GetComponent<ui::Image>();
    bool shown = false, hidden = false;
    // The strip must be seen both shown and hidden in these frames; otherwise the check on the
    // resting position might never have been put to the test.
    for (int f = 0; f < 90; ++f) {
        engine.RunFrames(1);
        const bool resting = ui->shineOBJ->transform->localPosition() == ui->originalMaskPos;
        if (strip->enabled()) shown = true;
        if (!strip->enabled()) hidden = true;
        if (resting) {
            EXPECT_FALSE(strip->enabled()) << "frame " << f;
        }
    }
    EXPECT_TRUE(shown);
    EXPECT_TRUE(hidden);

    ui->squadButton->onClick.Invoke();
    engine.RunFrames(1);
    EXPECT_FALSE(ui->readyGlow->gameObject->activeSelf()) << "counting down";
    EXPECT_FALSE(other->readyGlow->gameObject->activeSelf()) << "the group is off";
    // The group comes back for the button that was not pressed, while the pressed one stays dark
    // until its own cooldown is over.
    sm->EnableSquadButtons();
    engine.RunFrames(1);
    EXPECT_TRUE(other->readyGlow->gameObject->activeSelf());
    EXPECT_FALSE(ui->readyGlow->gameObject->activeSelf());
    engine.RunFor(ui->cooldownDuration + 0.3);
    EXPECT_TRUE(ui->readyGlow->gameObject->activeSelf()) << "ready again";
}

TEST_F(SquadButtonTest, TheLabelRoundsHalvesAwayFromZero) {
    struct Case {
        float seconds;
        const char* label;
    };
    // A half goes up, so 11.5 reads "12s" and 0.5 reads "1s", where rounding to even would give 0.
    // A countdown that overshoots to -0.01 must read "0s", without a minus sign.
    for (const Case& c : {Case{12, "12s"}, Case{11.5f, "12s"}, Case{11.49f, "11s"},
                          Case{0.5f, "1s"}, Case{0.49f, "0s"}, Case{-0.01f, "0s"}}) {
        EXPECT_EQ(SquadUI::CooldownLabel(c.seconds), c.label) << c.seconds;
    }
}

TEST_F(SquadButtonTest, APressSwitchesTheGroupOffAndOnlyTheCooldownFreesThePressedOne) {
    SquadManager* sm = Roster(0);
    for (int i = 0; i < kCharacters; ++i)
        canvas->listOfCharacterUI[static_cast<std::size_t>(i)]->unlocked = true;
    sm->ShowAvailableSquadMember();
    SquadUI* pressed = Button(sm, 2);
    pressed->squadButton->onClick.Invoke();
    // Starts at 1 because the captain at index 0 has no ability and so no button to call him with.
    for (int i = 1; i < kCharacters; ++i) EXPECT_FALSE(Pressable(Button(sm, i))) << i;
    EXPECT_TRUE(pressed->isOnCD);
    EXPECT_EQ(sm->tempUsedList, std::vector<std::int32_t>{2});

    sm->EnableSquadButtons();  // the assist is over
    for (int i = 1; i < kCharacters; ++i) EXPECT_EQ(Pressable(Button(sm, i)), i != 2) << i;

    // A reset ends the cooldown early: it frees the button, clears its flag and empties the list
    // of used characters.
    sm->ResetSquadButtons();
    EXPECT_TRUE(Pressable(pressed));
    EXPECT_FALSE(pressed->isOnCD);
    EXPECT_TRUE(sm->tempUsedList.empty());
    // The overlay stays as it was; only the button is free again.
    EXPECT_TRUE(pressed->coolDownIMG->gameObject->activeSelf());
}

TEST_F(SquadButtonTest, SwitchingTheGroupKeepsEachButtonsStateAndLook) {
    SquadManager* sm = Roster(0);
    // Button 3 is made unpressable on its own first. Switching the group off and on must not make
    // it pressable, which it would if the switch overwrote interactable.
    Button(sm, 3)->squadButton->SetInteractable(false);
    sm->SetSquadButtonsInteractable(false);
    for (int i = 0; i < kCharacters; ++i) EXPECT_FALSE(Button(sm, i)->squadButton->enabled()) << i;
    sm->SetSquadButtonsInteractable(true);
    for (int i = 0; i < kCharacters; ++i) {
        EXPECT_TRUE(Button(sm, i)->squadButton->enabled()) << i;
        EXPECT_EQ(Pressable(Button(sm, i)), i != 3) << i;
    }
}

TEST_F(SquadButtonTest, OnlyUnlockedCharactersWithAnAbilityShowAndTheSoldiersComesLast) {
    SquadManager* sm = Roster(2);
    // Character 2 is the equipped one here. Index 0 is unlocked but still must not show, and index
    // 1 is hidden only by its lock.
    const bool unlocked[] = {true, false, true, true, true};
    for (int i = 0; i < kCharacters; ++i)
        canvas->listOfCharacterUI[static_cast<std::size_t>(i)]->unlocked = unlocked[i];
    sm->ShowAvailableSquadMember();
    // The captain has no ability, the grenadier is locked.
    const bool shown[] = {false, false, true, true, true};
    for (int i = 0; i < kCharacters; ++i) {
        EXPECT_EQ(Button(sm, i)->gameObject->activeSelf(), shown[i]) << i;
        EXPECT_EQ(Button(sm, i)->squadUIIndex, i);
    }
    // The soldier's own button is moved to the end of the parent's children, while its place in
    // the pool and its index stay the same.
    EXPECT_EQ(sm->squadUIPoolParent->children().back(), Button(sm, 2)->transform);
    // Its face is the character's badge.
    EXPECT_EQ(Button(sm, 3)->gameObject->GetComponent<ui::Image>()->sprite(),
              sm->squadPool[3].member->squadButtonSprite);

    canvas->listOfCharacterUI[1]->unlocked = true;  // bought: its button shows at once
    sm->ShowAvailableSquadMember();
    EXPECT_TRUE(Button(sm, 1)->gameObject->activeSelf());
}

TEST_F(SquadButtonTest, ASavedUsedCharacterStartsOnCooldown) {
    SquadManager* sm = Roster(0);
    for (CharacterUI* card : canvas->listOfCharacterUI) card->unlocked = true;
    GameObject::Create("Data")->AddComponent<DataManager>();
    SaveData save;
    save.levelData.usedSquadIndex = {3, 9};  // 9 is past the roster: dropped
    DataManager::instance->currentSaveData = save;
    // Called directly in place of the game's start event. It reads the save, so the data manager
    // and its save must be set before.
    sm->Instance_onGameStartEvent();
    EXPECT_EQ(sm->usedSquadList, std::vector<std::int32_t>{3});
    EXPECT_EQ(sm->tempUsedList, std::vector<std::int32_t>{3});
    SquadUI* used = Button(sm, 3);
    EXPECT_TRUE(used->isOnCD);
    EXPECT_FALSE(Pressable(used));

    // Neither showing the roster again nor freeing the group may cut short a cooldown that came
    // from the save.
    sm->ShowAvailableSquadMember();
    sm->EnableSquadButtons();
    EXPECT_FALSE(Pressable(used));
    EXPECT_TRUE(used->cooldownRoutine.IsRunning());
    engine.RunFor(used->cooldownDuration + 0.5);
    EXPECT_TRUE(Pressable(used));
    // Once the cooldown has run out the character no longer counts as used, so a later save would
    // not bring the cooldown back.
    EXPECT_TRUE(sm->usedSquadList.empty());
}

// The squad-call tutorial: readied by the first button to show, ended by the call it asks for.
TEST_F(SquadButtonTest, TheSquadTutorialIsReadiedByAShownButtonAndEndedByAPress) {
    SquadManager* sm = Roster(0);
    auto* tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    // Only lesson 6 is set up, with a single overlay object, which is enough to see the lesson
    // being put away.
    TutorialData six;
    six.id = 6;
    GameObject* overlay = GameObject::Create("TutorialSix");
    six.tutorialObject.push_back(overlay);
    tutorials->tutorialData.push_back(six);
    PlayerController* pc = BuildSoldier();
    // Ending the lesson unblocks touches through the soldier's input controller, so both have to
    // exist here.
    pc->inputController = GameObject::Create("Input")->AddComponent<InputController>();

    sm->ShowAvailableSquadMember();  // nothing unlocked but the captain: nothing to call yet
    EXPECT_FALSE(tutorials->tutSixPrepped);
    canvas->listOfCharacterUI[2]->unlocked = true;
    sm->ShowAvailableSquadMember();
    EXPECT_TRUE(tutorials->tutSixPrepped);

    // The lesson's running state is set by hand instead of being played. The press then has to
    // undo all of it: the ongoing flag, the blocked input and the overlay.
    tutorials->tutSixOngoing = true;
    pc->inputController->blocked = true;
    Button(sm, 2)->squadButton->onClick.Invoke();
    EXPECT_FALSE(tutorials->tutSixOngoing);
    EXPECT_FALSE(pc->inputController->blocked);
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
}  // namespace hf::game::test
