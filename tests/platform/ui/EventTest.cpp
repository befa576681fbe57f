/*
 * Drives pointer input through the UI and checks which objects hear of it, and in what order.
 * Events queued on Input reach buttons, scroll views and logging components during Frame(); the
 * tests run a frame after building their objects and before pointing at them. EventTest adds
 * counting buttons and a whole click to UiFixture, and ScriptingTest builds on that for
 * UiScripting, which presses objects by path or through a registered play area without queued
 * input. A listener lives only as long as its Subscription, so every test has to keep what
 * AddListener returns.
 */
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/PointerEventData.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/UiScripting.h"

namespace hf::ui::testing {
namespace {

// A game component that records what the event system delivered to its object.
class PointerLog : public Component {
  public:
    // Borrowed from the test and to be set before the first event: the handlers write through it
    // without a null check.
    std::vector<std::string>* log = nullptr;
    // The object's name goes in front, so an entry shows who got the event as well as which one.
    void OnPointerDown(PointerEventData&) override { log->push_back(gameObject->name + ".down"); }
    void OnPointerUp(PointerEventData&) override { log->push_back(gameObject->name + ".up"); }
    void OnPointerClick(PointerEventData&) override { log->push_back(gameObject->name + ".click"); }
};

class EventTest : public UiFixture {
  protected:
    // Makes an object with an Image, which the pointer can hit and which shows the state tint, and
    // a Button whose clicks are counted through the pointer given. The counter must outlive the
    // last click.
    Button* MakeButton(const char* name, GameObject* parent, Vec2 pos, Vec2 size, int* clicks) {
        GameObject* go = Make(name, parent, pos, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // Kept in the fixture because a discarded Subscription would take the listener away at
        // once and the counter would stay at 0.
        held.push_back(b->onClick.AddListener([clicks] { ++*clicks; }));
        return b;
    }
    // Queues press and release at the same point, then runs two frames, so callers can check their
    // counters straight away.
    void Click(Vec2 at) {
        Input::QueuePointer(PointerEventType::Down, at);
        Input::QueuePointer(PointerEventType::Up, at);
        Frame();
        Frame();
    }
    // The middle of a 540 by 960 screen, where objects made at {0, 0} on the canvas lie.
    Vec2 center{270, 480};
    std::vector<Subscription> held;  // the listeners MakeButton added, for the whole test
};

TEST_F(EventTest, ClickReachesTheTopMostTargetOnly) {
    int below = 0, above = 0, otherCanvas = 0;
    MakeButton("below", canvasObject, {0, 0}, {200, 200}, &below);
    Button* top = MakeButton("above", canvasObject, {0, 0}, {100, 100}, &above);
    Frame();
    Click(center);
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Outside the smaller one, the lower one takes it.
    Click(center + Vec2(80, 0));
    // 80 to the right is beyond the upper button's half width of 50 but within the lower one's
    // 100.
    EXPECT_EQ(below, 1);
    // A canvas with a higher order covers both.
    GameObject* overlay = GameObject::Create("Overlay");
    overlay->AddComponent<Canvas>()->sortingOrder = 5;
    MakeButton("cover", overlay, {0, 0}, {50, 50}, &otherCanvas);
    Frame();
    Click(center);
    EXPECT_EQ(otherCanvas, 1);
    // Still 1: the covering canvas took the click and nothing below it was told.
    EXPECT_EQ(above, 1);
    // Disabling that canvas hides it from the pointer.
    overlay->GetComponent<Canvas>()->SetEnabled(false);
    Frame();
    Click(center);
    EXPECT_EQ(above, 2);
    // A graphic that is not a raycast target lets the pointer through.
    top->gameObject->GetComponent<Image>()->raycastTarget = false;
    // The upper button itself is still enabled and interactable; only its image no longer stops
    // the ray, so the search goes on to the one beneath.
    Click(center);
    EXPECT_EQ(below, 2);
}

TEST_F(EventTest, NonInteractableOrDisabledButtonIgnoresClicksButKeepsItsLook) {
    int clicks = 0;
    Button* b = MakeButton("b", canvasObject, {0, 0}, {100, 100}, &clicks);
    int presses = 0;
    // onPress is watched apart from onClick, to show that an ignored click raises neither. The
    // local keeps the listener for the whole test.
    const Subscription press = b->onPress.AddListener([&] { ++presses; });
    b->SetInteractable(false);
    Frame();
    Click(center);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(presses, 0);
    EXPECT_EQ(b->currentState(), SelectionState::Disabled);
    // The state shows as a tint on the Image, not on the Button.
    EXPECT_EQ(b->gameObject->GetComponent<Image>()->stateTint(), b->colors().disabledColor);

    b->SetInteractable(true);
    b->SetEnabled(false);  // the component's own switch, apart from interactable
    Click(center);
    EXPECT_EQ(clicks, 0);
    // Switching the component off stops clicks as well, but the tint is the normal one: the
    // disabled look belongs to interactable alone.
    EXPECT_EQ(b->gameObject->GetComponent<Image>()->stateTint(), b->colors().normalColor);

    b->SetEnabled(true);
    Click(center);
    EXPECT_EQ(clicks, 1);
    // Just the last of the three clicks got through, for both events.
    EXPECT_EQ(presses, 1);
}

TEST_F(EventTest, ListenersAreRemovedByTheirSubscriptionOrAllAtOnce) {
    int a = 0, b = 0;
    Button* button = MakeButton("b", canvasObject, {0, 0}, {100, 100}, &a);
    // Kept outside the fixture's list so that this listener can be dropped by itself.
    Subscription second = button->onClick.AddListener([&] { ++b; });
    Frame();
    Click(center);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    second.Reset();
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    Click(center);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    // The fixture still holds a Subscription for the listener removed here; it outlives its
    // listener and is released later with the fixture.
    button->onClick.RemoveAllListeners();
    EXPECT_EQ(button->onClick.listenerCount(), 0u);
    Click(center);
    EXPECT_EQ(a, 2);
}

TEST_F(EventTest, AListenerHeldInOneMemberIsReplacedWhenAddedAgainAndGoesWithItsOwner) {
    int a = 0;
    Button* button = MakeButton("b", canvasObject, {0, 0}, {100, 100}, &a);
    int clicks = 0;
    {
        // Hides the fixture's member of the same name, so the end of this block drops this
        // listener and leaves MakeButton's alone.
        Subscription held;
        // Assigning a new Subscription releases the one held before. Three rounds therefore leave
        // one listener, which with MakeButton's makes the 2 checked next, and one click counts
        // once instead of three times.
        for (int i = 0; i < 3; ++i) held = button->onClick.AddListener([&] { ++clicks; });
        EXPECT_EQ(button->onClick.listenerCount(), 2u);
        Frame();
        Click(center);
        EXPECT_EQ(clicks, 1);
    }
    EXPECT_EQ(button->onClick.listenerCount(), 1u);
    Click(center);
    // The listener went with its block, so this count stands still while MakeButton's goes on to
    // 2.
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(a, 2);
}

TEST_F(EventTest, EventsBubbleFromALabelToTheHandlerAndReachAllItsComponents) {
    std::vector<std::string> log;
    GameObject* area = Make("area", canvasObject, {0, 0}, {300, 300});
    // No Image is added to this object, so the pointer finds it through the child made below.
    area->AddComponent<PointerLog>()->log = &log;
    // A child image catches the ray; its object has no handler, so the parent gets it.
    MakeImage("decor", area, {0, 0}, {100, 100});
    Frame();
    Click(center);
    // The release is reported before the click it completes.
    EXPECT_EQ(log, (std::vector<std::string>{"area.down", "area.up", "area.click"}));
    // Released elsewhere: up without click.
    log.clear();
    Input::QueuePointer(PointerEventType::Down, center);
    Frame();
    // {5, 5} is outside the area, which spans 120 to 420 across and 330 to 630 up. The release
    // still goes to the object that was pressed, but a click needs both ends on it.
    Input::QueuePointer(PointerEventType::Up, {5, 5});
    Frame();
    EXPECT_EQ(log, (std::vector<std::string>{"area.down", "area.up"}));
}

TEST_F(EventTest, DraggingAScrollViewMovesContentAndCancelsTheClick) {
    GameObject* view = Make("view", canvasObject, {0, 0}, {200, 200});
    view->AddComponent<Image>();
    view->AddComponent<RectMask2D>();
    auto* scroll = view->AddComponent<ScrollRect>();
    RectTransform* content = RectTransform::Of(Make("content", view, {0, 0}, {200, 600}));
    // Hung from the view's top edge, as wide as the view and 600 high, with the pivot at its own
    // top. anchoredPosition().y is then the distance scrolled, from 0 at the top to 600 - 200 =
    // 400 at the end.
    content->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 600});
    scroll->content = content;
    int clicks = 0;
    MakeButton("card", content->gameObject, {0, -100}, {180, 80}, &clicks);
    Frame();
    // The normalised position runs the other way: 1 at the top, 0 at the end.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1.0f, 1e-4f);
    Input::QueuePointer(PointerEventType::Down, center);
    Frame();
    // Press, move and release each get a frame of their own, so the move is handled as a drag
    // before the release comes.
    Input::QueuePointer(PointerEventType::Move, center + Vec2(0, 50));
    Frame();
    Input::QueuePointer(PointerEventType::Up, center + Vec2(0, 50));
    Frame();
    EXPECT_EQ(clicks, 0);
    // The content follows the pointer one to one: 50 up on the screen is 50 scrolled.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 50);
    // Cannot scroll past the end.
    scroll->MoveContent({0, 5000});
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.0f, 1e-4f);
    // The 5000 asked for is cut to the 400 that can be scrolled.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 400);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Halfway is (1 - 0.5) * 400 = 200.
    EXPECT_FLOAT_EQ(content->anchoredPosition().y, 200);
    Frame();
    // Clipped to the viewport.
    const UiCanvasBatch* batch = UiSystem::Get().drawList().batches.back();
    // One clip for the one RectMask2D above the content, given in screen coordinates.
    ASSERT_EQ(batch->clips.size(), 1u);
    EXPECT_EQ(batch->clips[0], RectTransform::Of(view)->screenRect());
}

class ScriptingTest : public EventTest {
  protected:
    // The play area is held by UiScripting, not by the fixture, so without this it would carry
    // over into the next test. It is cleared before the base class tears down.
    void TearDown() override {
        UiScripting::SetPlayArea(nullptr);
        EventTest::TearDown();
    }
};

TEST_F(ScriptingTest, ClickByPathReportsWhyItCannotClick) {
    int clicks = 0;
    GameObject* panel = Make("Panel", canvasObject, {0, 0}, {300, 300});
    Button* ok = MakeButton("okButton", panel, {0, 0}, {100, 50}, &clicks);
    Button* off = MakeButton("offButton", panel, {0, 100}, {100, 50}, &clicks);
    off->SetInteractable(false);
    GameObject* hidden = Make("hiddenButton", panel, {0, -100}, {100, 50});
    // Has a real Button, so being inactive is the sole reason left for refusing it.
    hidden->AddComponent<Button>();
    hidden->SetActive(false);
    MakeImage("picture", panel, {100, 0}, {20, 20});
    Frame();

    // Paths start at the canvas object's name. Each failing row has one thing wrong, so its
    // message can come from that cause alone.
    struct Case {
        const char* path;
        bool ok;
        const char* error;
    } cases[] = {
        {"Canvas/Panel/okButton", true, ""},
        {"Canvas/Panel/nothing", false, "no object at Canvas/Panel/nothing"},
        {"Canvas/Panel/hiddenButton", false, "Canvas/Panel/hiddenButton is hidden"},
        {"Canvas/Panel/offButton", false, "Canvas/Panel/offButton is not interactable"},
        {"Canvas/Panel/picture", false, "Canvas/Panel/picture is not a button or clickable target"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Asking first answers as the click does, and presses nothing.
        std::string asked;
        EXPECT_EQ(UiScripting::CanClick(c.path, asked), c.ok);
        EXPECT_EQ(asked, c.error);
        // A fresh string for each row, so a message from an earlier row cannot pass for this
        // one's. Success has to leave it empty.
        std::string error;
        EXPECT_EQ(UiScripting::Click(c.path, error), c.ok);
        EXPECT_EQ(error, c.error);
    }
    // Of the ten calls in the loop, five asked and five clicked, only the click on okButton
    // counts.
    EXPECT_EQ(clicks, 1);
    // A screen closed by disabling its canvas is hidden too.
    canvas->SetEnabled(false);
    std::string error;
    EXPECT_FALSE(UiScripting::Click("Canvas/Panel/okButton", error));
    // The object itself is still active and found by its path, so it is told as hidden, not as
    // absent.
    EXPECT_EQ(error, "Canvas/Panel/okButton is hidden");
    EXPECT_EQ(clicks, 1);
    (void)ok;
}

TEST_F(ScriptingTest, HoldAndReleasePressThePlayArea) {
    std::string error;
    // No play area is registered yet, so there is nothing to press; the call fails with a message
    // instead of reaching through a null pointer.
    EXPECT_FALSE(UiScripting::Hold(error));
    EXPECT_EQ(error, "not available yet");
    EXPECT_FALSE(UiScripting::Tap(error));

    std::vector<std::string> log;
    GameObject* area = Make("playArea", canvasObject, {0, 0}, {540, 960});
    area->AddComponent<Image>();
    area->AddComponent<PointerLog>()->log = &log;
    UiScripting::SetPlayArea(RectTransform::Of(area));
    Frame();
    EXPECT_TRUE(UiScripting::Hold(error));
    // The press arrives within the call: no frame has run since.
    EXPECT_EQ(log, (std::vector<std::string>{"playArea.down"}));
    EXPECT_TRUE(UiScripting::Release(error));
    EXPECT_TRUE(UiScripting::Tap(error));
    // The log is not cleared in between. Hold and Release gave the first three entries, and Tap
    // alone gives the same three again.
    EXPECT_EQ(log, (std::vector<std::string>{"playArea.down", "playArea.up", "playArea.click",
                                             "playArea.down", "playArea.up", "playArea.click"}));
    // Destroying the area unregisters it instead of leaving a dangling pointer.
    GameObject::Destroy(area);
    // Destruction is carried out during the frame, so the pointer is checked after it.
    Frame();
    EXPECT_EQ(UiScripting::playArea(), nullptr);
    // With the area gone, holding is refused again as it was before one was set.
    EXPECT_FALSE(UiScripting::Hold(error));
}

}  // namespace
}  // namespace hf::ui::testing
