/*
 * Tests the buttons that call squad members: when they show, when they can be pressed and how
 * their cooldowns run and are restored from a save. Roster creates the player, a canvas with one
 * card per character and then the squad manager, which decides by the cards' unlocked flags which
 * buttons to show. Two states are kept apart: interactable belongs to the single button, while
 * enabled is switched for the whole group. A button on cooldown stays off when the others are
 * enabled again.
 */
#include "economy/UpgradeCanvas.h"
#include "economy/characters/CharacterUI.h"
#include "level/soldier/InputController.h"
#include "lifecycle/DataManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadFixture.h"
#include "squad/SquadUI.h"

namespace hf::game::test {
namespace {

class SquadButtonTest : public SquadFixture {
  protected:
    // Player and canvas are in place before the roster is built. Cards are added in character
    // order, so a card's index is also the index of its character and button.
    SquadManager* Roster(int equipped) {
        player = GameObject::Create("Player")->AddComponent<Player>();
        player->equippedCharacterIndex = equipped;
        canvas = GameObject::Create("UpgradeCanvas")->AddComponent<UpgradeCanvas>();
        for (int i = 0; i < kCharacters; ++i) {
            canvas->listOfCharacterUI.push_back(
                GameObject::Create("Card")->AddComponent<CharacterUI>());
        }
        return BuildRoster();
    }
    SquadUI* Button(SquadManager* sm, int i) {
        return sm->squadPool[static_cast<std::size_t>(i)].ui;
    }
    // Reads only the button's own state; a button whose group is switched off can still be
    // interactable, so that is checked separately through enabled().
    static bool Pressable(const SquadUI* ui) { return ui->squadButton->interactable(); }

    Player* player = nullptr;
    UpgradeCanvas* canvas = nullptr;
};

TEST_F(SquadButtonTest, ACooldownCountsDownWholeSecondsThenReadsZero) {
    SquadManager* sm = Roster(0);
    SquadUI* ui = Button(sm, 1);
    ui->gameObject->SetActive(true);
    ui->cooldownDuration = 12;
    ui->ButtonCooldown();
    EXPECT_EQ(ui->timerText->text(), "12s");  // the first frame's update
    EXPECT_TRUE(ui->coolDownIMG->gameObject->activeSelf());
    EXPECT_FALSE(Pressable(ui));

    std::vector<std::string> seen{ui->timerText->text()};
    // Records a label only when it changes, which reduces the frames of a 12 second cooldown to 14
    // entries. The final "0" has no unit because it is not a CooldownLabel result, which would
    // read "0s".
    while (ui->cooldownRoutine.IsRunning()) {
        engine.RunFrames(1);
        if (seen.back() != ui->timerText->text()) seen.push_back(ui->timerText->text());
    }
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

TEST_F(SquadButtonTest, TheLabelRoundsHalvesAwayFromZero) {
    struct Case {
        float seconds;
        const char* label;
    };
    // The halves decide the cases: 11.5 goes up to 12 while 11.49 goes down to 11. A time just
    // below zero must read "0s", without a minus sign.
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
    // Button 2 is skipped because isOnCD is still set, so the end of an assist cannot cut a
    // cooldown short.
    for (int i = 1; i < kCharacters; ++i) EXPECT_EQ(Pressable(Button(sm, i)), i != 2) << i;

    // Unlike EnableSquadButtons, this also clears the cooldown flag and the list of used members,
    // so the pressed button becomes free.
    sm->ResetSquadButtons();
    EXPECT_TRUE(Pressable(pressed));
    EXPECT_FALSE(pressed->isOnCD);
    EXPECT_TRUE(sm->tempUsedList.empty());
    // The overlay stays as it was; only the button is free again.
    EXPECT_TRUE(pressed->coolDownIMG->gameObject->activeSelf());
}

TEST_F(SquadButtonTest, SwitchingTheGroupKeepsEachButtonsStateAndLook) {
    SquadManager* sm = Roster(0);
    // Turned off on its own before the group is switched, to show that switching the group back on
    // does not bring this one along.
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
    // Character 2 is the one the player wears, so its button is expected last in the row.
    SquadManager* sm = Roster(2);
    const bool unlocked[] = {true, false, true, true, true};
    for (int i = 0; i < kCharacters; ++i)
        canvas->listOfCharacterUI[static_cast<std::size_t>(i)]->unlocked = unlocked[i];
    sm->ShowAvailableSquadMember();
    // The captain has no ability, the grenadier is locked.
    const bool shown[] = {false, false, true, true, true};
    for (int i = 0; i < kCharacters; ++i) {
        EXPECT_EQ(Button(sm, i)->gameObject->activeSelf(), shown[i]) << i;
        // Moving a button within the row must not change its index, which still names the
        // character it calls.
        EXPECT_EQ(Button(sm, i)->squadUIIndex, i);
    }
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
    // Entries must be valid roster indices, as each one is used to find the button to put on
    // cooldown.
    save.levelData.usedSquadIndex = {3, 9};  // 9 is past the roster: dropped
    DataManager::instance->currentSaveData = save;
    // The handler is called directly in place of the game's start event; it fills both used lists
    // and marks the button.
    sm->Instance_onGameStartEvent();
    EXPECT_EQ(sm->usedSquadList, std::vector<std::int32_t>{3});
    EXPECT_EQ(sm->tempUsedList, std::vector<std::int32_t>{3});
    SquadUI* used = Button(sm, 3);
    EXPECT_TRUE(used->isOnCD);
    EXPECT_FALSE(Pressable(used));

    // Neither showing the row nor enabling the group may free a button whose cooldown came from
    // the save.
    sm->ShowAvailableSquadMember();
    sm->EnableSquadButtons();
    EXPECT_FALSE(Pressable(used));
    EXPECT_TRUE(used->cooldownRoutine.IsRunning());
    // The extra half second covers the ready shine, which delays the button a little after the
    // countdown ends.
    engine.RunFor(used->cooldownDuration + 0.5);
    EXPECT_TRUE(Pressable(used));
    EXPECT_TRUE(sm->usedSquadList.empty());
}

// The squad-call tutorial: readied by the first button to show, ended by the call it asks for.
TEST_F(SquadButtonTest, TheSquadTutorialIsReadiedByAShownButtonAndEndedByAPress) {
    SquadManager* sm = Roster(0);
    auto* tutorials = GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
    // Holds just the id and one overlay object, which is enough for the squad manager to ready the
    // lesson and for a press to hide it.
    TutorialData six;
    six.id = 6;
    GameObject* overlay = GameObject::Create("TutorialSix");
    six.tutorialObject.push_back(overlay);
    tutorials->tutorialData.push_back(six);
    // Ending the lesson unblocks the touch input through the soldier, so he needs an input
    // controller here.
    PlayerController* pc = BuildSoldier();
    pc->inputController = GameObject::Create("Input")->AddComponent<InputController>();

    sm->ShowAvailableSquadMember();  // nothing unlocked but the captain: nothing to call yet
    EXPECT_FALSE(tutorials->tutSixPrepped);
    canvas->listOfCharacterUI[2]->unlocked = true;
    sm->ShowAvailableSquadMember();
    EXPECT_TRUE(tutorials->tutSixPrepped);

    // Puts the lesson in its running state by hand instead of waiting for the soldier to reach
    // cover; the press then has to clear both values.
    tutorials->tutSixOngoing = true;
    pc->inputController->blocked = true;
    Button(sm, 2)->squadButton->onClick.Invoke();
    EXPECT_FALSE(tutorials->tutSixOngoing);
    EXPECT_FALSE(pc->inputController->blocked);
    EXPECT_FALSE(overlay->activeSelf());
}

}  // namespace
}  // namespace hf::game::test
