#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Text.h"

namespace hf::ui::testing {
namespace {

using RectLayoutTest = UiFixture;

struct AnchorCase {
    const char* name;
    Vec2 anchorMin, anchorMax, pivot, pos, size;
    // Expected screen rectangle at 540x960 and at 1080x1920 (scale 2, same layout).
    Rect at540;
};

TEST_F(RectLayoutTest, AnchorsAndPivotsPlaceRectanglesAtTwoResolutions) {
    const AnchorCase cases[] = {
        {"centre",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {220, 455, 100, 50}},
        {"top-left pivot", {0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {10, 890, 100, 50}},
        {"bottom-right", {1, 0}, {1, 0}, {1, 0}, {-5, 5}, {60, 40}, {475, 5, 60, 40}},
        {"stretched top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-40, 80}, {20, 880, 500, 80}},
        {"full stretch", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 540, 960}},
    };
    std::vector<RectTransform*> rects;
    for (const AnchorCase& c : cases) {
        RectTransform* rt = RectTransform::Of(GameObject::Create(c.name, &canvasObject->transform));
        rt->Set(c.anchorMin, c.anchorMax, c.pivot, c.pos, c.size);
        rects.push_back(rt);
    }
    Frame();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        EXPECT_EQ(rects[i]->screenRect(), cases[i].at540);
    }
    // Twice the pixels, same reference resolution: everything doubles.
    Screen::SetSize(1080, 1920);
    Frame();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        const Rect e = cases[i].at540;
        const Rect r = rects[i]->screenRect();
        EXPECT_FLOAT_EQ(r.x, e.x * 2);
        EXPECT_FLOAT_EQ(r.y, e.y * 2);
        EXPECT_FLOAT_EQ(r.width, e.width * 2);
        EXPECT_FLOAT_EQ(r.height, e.height * 2);
    }
}

TEST_F(RectLayoutTest, OffsetsAndTransformMovesKeepAnchoredPositionInStep) {
    RectTransform* rt = RectTransform::Of(GameObject::Create("bar", &canvasObject->transform));
    rt->Set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    rt->SetOffsetMax({rt->offsetMax().x, -100});  // top edge 100 below the top
    rt->SetOffsetMin({20, 0});
    Frame();
    EXPECT_EQ(rt->screenRect(), (Rect{20, 0, 520, 860}));
    // A tween of the Transform's local position moves the anchored position with it.
    RectTransform* child = RectTransform::Of(GameObject::Create("child", &canvasObject->transform));
    child->SetAnchoredPosition({0, 0});
    child->transform->SetLocalPosition({30, 40, 0});
    EXPECT_EQ(child->anchoredPosition(), Vec2(30, 40));
    child->SetAnchors({0, 0}, {0, 0});  // keeps the anchored position, moves the rect
    Frame();
    EXPECT_EQ(child->screenRect().center(), Vec2(30, 40));
}

struct ScalerCase {
    int width, height;
    float match;
    float scale;
};

TEST_F(RectLayoutTest, CanvasScalerBlendsWidthAndHeightRatios) {
    const ScalerCase cases[] = {
        {540, 960, 0, 1},
        {1080, 1920, 0, 2},
        {1080, 960, 0, 2},
        {1080, 960, 1, 1},
        {540, 1920, 1, 2},
        {540, 1920, 0, 1},
        {1080, 1920, 0.5f, 2},
        {1080, 960, 0.5f, std::sqrt(2.0f)},
        {270, 960, 0.5f, std::sqrt(0.5f)},
    };
    RectTransform* root = RectTransform::Of(canvasObject);
    for (const ScalerCase& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " match " << c.match);
        Screen::SetSize(c.width, c.height);
        scaler->matchWidthOrHeight = c.match;
        Frame();
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
        // The canvas still covers the screen exactly.
        EXPECT_NEAR(root->rect().width * c.scale, static_cast<float>(c.width), 1e-3f);
        EXPECT_NEAR(root->screenRect().height, static_cast<float>(c.height), 1e-3f);
    }
}

TEST_F(RectLayoutTest, LayoutGroupAndFitterRelayoutWhenChildrenAreAddedOrHidden) {
    GameObject* row = Make("row", canvasObject, {0, 0}, {10, 10});
    auto* group = row->AddComponent<HorizontalLayoutGroup>();
    group->spacing = 10;
    group->padding = {5, 5, 2, 2};
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    auto* fitter = row->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = FitMode::PreferredSize;
    fitter->verticalFit = FitMode::PreferredSize;
    auto addMarker = [&](const char* name) {
        GameObject* m = Make(name, row, {0, 0}, {1, 1});
        auto* le = m->AddComponent<LayoutElement>();
        le->preferredWidth = 40;
        le->preferredHeight = 30;
        return m;
    };
    GameObject* a = addMarker("a");
    GameObject* b = addMarker("b");
    Frame();
    RectTransform* rowRect = RectTransform::Of(row);
    EXPECT_EQ(rowRect->rect().size(), Vec2(5 + 40 + 10 + 40 + 5, 2 + 30 + 2));
    const float left = rowRect->screenRect().x;
    EXPECT_FLOAT_EQ(RectTransform::Of(a)->screenRect().x, left + 5);
    EXPECT_FLOAT_EQ(RectTransform::Of(b)->screenRect().x, left + 55);

    GameObject* c = addMarker("c");
    Frame();
    EXPECT_FLOAT_EQ(rowRect->rect().width, 5 + 3 * 40 + 2 * 10 + 5);
    EXPECT_FLOAT_EQ(RectTransform::Of(c)->screenRect().x, rowRect->screenRect().x + 105);

    b->SetActive(false);
    Frame();
    EXPECT_FLOAT_EQ(rowRect->rect().width, 5 + 2 * 40 + 10 + 5);
    EXPECT_FLOAT_EQ(RectTransform::Of(c)->screenRect().x, rowRect->screenRect().x + 55);
}

TEST_F(RectLayoutTest, VerticalGroupExpandsChildrenAndFitsLabels) {
    GameObject* column = Make("column", canvasObject, {0, 0}, {200, 300});
    auto* group = column->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    GameObject* label = Make("label", column, {0, 0}, {1, 1});
    auto* text = label->AddComponent<Text>();
    text->SetFontSize(20);
    text->SetText("Hello");
    Frame();
    const Rect r = RectTransform::Of(label)->rect();
    EXPECT_FLOAT_EQ(r.width, 200);  // forced to the column's width
    EXPECT_NEAR(r.height, text->preferredHeight(), 1e-4f);
    EXPECT_GT(r.height, 20.0f);  // a line is taller than the em
    EXPECT_FLOAT_EQ(RectTransform::Of(label)->screenRect().yMax(),
                    RectTransform::Of(column)->screenRect().yMax());
}

TEST_F(RectLayoutTest, UnchangedFramesDoNotRelayout) {
    for (int i = 0; i < 5; ++i) MakeImage("img", canvasObject, {float(i) * 10, 0}, {10, 10});
    Frame();
    UiSystem& ui = UiSystem::Get();
    const auto passes = ui.layoutPasses();
    const auto version = ui.drawListVersion();
    for (int i = 0; i < 3; ++i) Frame();
    EXPECT_EQ(ui.layoutPasses(), passes);
    EXPECT_EQ(ui.drawListVersion(), version);
    canvasObject->transform.GetChild(2)->gameObject->GetComponent<Image>()->SetColor(Color::Red());
    Frame();
    EXPECT_EQ(ui.layoutPasses(), passes + 1);
    EXPECT_GT(ui.drawListVersion(), version);
}

// A health bar rides over a moving enemy: the bar's layout does not change with the carrier's
// pose, so it is not laid out again, but its drawing follows the carrier every frame. A change
// inside the bar still lays it out.
TEST_F(RectLayoutTest, ACanvasCarriedByAMovingObjectRedrawsWithoutRelayout) {
    GameObject* carrier = GameObject::Create("carrier");
    GameObject* bar = GameObject::Create("bar", &carrier->transform);
    bar->AddComponent<Canvas>()->renderMode = RenderMode::WorldSpace;
    RectTransform::Of(bar)->SetSizeDelta({100, 20});
    Image* fill = MakeImage("fill", bar, {-25, 0}, {50, 20});
    UiSystem& ui = UiSystem::Get();
    const UiDrawList& list = ui.drawList();
    Frame();
    ASSERT_NE(list.FindQuad(fill), nullptr);
    const Vec3 before = list.FindQuad(fill)->corners[0];
    const auto passes = ui.layoutPasses();

    carrier->transform.SetPosition({3, 0, 0});
    Frame();
    EXPECT_EQ(ui.layoutPasses(), passes);
    ASSERT_NE(list.FindQuad(fill), nullptr);
    EXPECT_NEAR(list.FindQuad(fill)->corners[0].x, before.x + 3, 1e-4f);
    EXPECT_NEAR(list.FindQuad(fill)->corners[0].y, before.y, 1e-4f);

    RectTransform::Of(fill->gameObject)->SetSizeDelta({40, 20});
    Frame();
    EXPECT_EQ(ui.layoutPasses(), passes + 1);
    // The fill's lower-left corner: x = -25 - 40/2 against the bar's centre, now at 3.
    EXPECT_NEAR(list.FindQuad(fill)->corners[0].x, 3 - 45, 1e-4f);
}

// Canvases that come and go (a pooled enemy's health bar) hand their draw buffers on; what a
// canvas shows must never include what the buffers held for the canvas before.
TEST_F(RectLayoutTest, ACanvasSwitchedOnAgainDrawsOnlyItsOwnGraphics) {
    std::vector<Image*> first;
    for (int i = 0; i < 3; ++i)
        first.push_back(MakeImage("a", canvasObject, {i * 20.0f, 0}, {10, 10}));
    Frame();
    const UiDrawList& list = UiSystem::Get().drawList();
    ASSERT_EQ(list.QuadCount(), 3u);

    canvasObject->SetActive(false);
    GameObject* other = GameObject::Create("Other");
    other->AddComponent<Canvas>()->sortingOrder = 5;
    Image* lone = MakeImage("b", other, {0, 0}, {10, 10});
    Frame();
    EXPECT_EQ(list.QuadCount(), 1u);
    EXPECT_TRUE(list.IsDrawn(lone));
    for (Image* img : first) EXPECT_FALSE(list.IsDrawn(img));

    canvasObject->SetActive(true);
    other->SetActive(false);
    Frame();
    EXPECT_EQ(list.QuadCount(), 3u);
    EXPECT_FALSE(list.IsDrawn(lone));
    for (Image* img : first) EXPECT_TRUE(list.IsDrawn(img));
    other->SetActive(true);
    Frame();
    EXPECT_EQ(list.QuadCount(), 4u);
    EXPECT_TRUE(list.IsDrawn(lone));
}

// Until the draw list is first asked for, frames lay out without building batches; the list
// asked for later still shows the tree as it is, and stays current from then on.
TEST_F(RectLayoutTest, ADrawListAskedForLateShowsTheCurrentTree) {
    Image* a = MakeImage("a", canvasObject, {0, 0}, {10, 10});
    Frame();
    Image* b = MakeImage("b", canvasObject, {20, 0}, {10, 10});
    a->gameObject->SetActive(false);
    Frame();
    const UiDrawList& list = UiSystem::Get().drawList();
    EXPECT_EQ(list.QuadCount(), 1u);
    EXPECT_TRUE(list.IsDrawn(b));
    EXPECT_FALSE(list.IsDrawn(a));
    a->gameObject->SetActive(true);
    Frame();
    EXPECT_EQ(list.QuadCount(), 2u);
    EXPECT_TRUE(list.IsDrawn(a));
}

}  // namespace
}  // namespace hf::ui::testing

namespace hf::ui::testing {
namespace {

using CanvasNestingTest = UiFixture;

// Whether a canvas is a root is remembered between frames; every change above it must count:
// moving it under another canvas and back, and a canvas added to or removed from an ancestor.
TEST_F(CanvasNestingTest, ACanvasKnowsWhetherItIsARootAfterEveryChangeAboveIt) {
    GameObject* holder = GameObject::Create("holder");
    GameObject* inner = GameObject::Create("inner", &holder->transform);
    auto* nested = inner->AddComponent<Canvas>();
    EXPECT_TRUE(nested->isRootCanvas());

    inner->transform.SetParent(&canvasObject->transform);
    EXPECT_FALSE(nested->isRootCanvas());
    inner->transform.SetParent(&holder->transform);
    EXPECT_TRUE(nested->isRootCanvas());

    auto* above = holder->AddComponent<Canvas>();
    EXPECT_FALSE(nested->isRootCanvas());
    GameObject::Destroy(above);
    Frame();  // components go at the end of the frame
    EXPECT_TRUE(nested->isRootCanvas());
}

using PartialLayoutTest = UiFixture;

// Only the changed child of a root that arranges nothing is laid out again; what hangs inside
// it must still follow.
TEST_F(PartialLayoutTest, AChangedChildIsLaidOutWithWhatHangsInIt) {
    MakeImage("still", canvasObject, {-100, 0}, {40, 40});
    GameObject* panel = Make("panel", canvasObject, {100, 0}, {100, 50});
    GameObject* corner = Make("corner", panel, {0, 0}, {10, 10});
    RectTransform::Of(corner)->Set({1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    Frame();
    const Rect before = RectTransform::Of(corner)->screenRect();
    RectTransform::Of(panel)->SetSizeDelta({140, 90});
    Frame();
    const Rect after = RectTransform::Of(corner)->screenRect();
    // The panel grew by 20 each side across and 20 up and down: its top-right corner moved so.
    EXPECT_NEAR(after.xMax() - before.xMax(), 20, 1e-3f);
    EXPECT_NEAR(after.yMax() - before.yMax(), 20, 1e-3f);
}

// A root that stacks its children lays them all out again when one of them changes size.
TEST_F(PartialLayoutTest, AStackingRootMovesTheOthersWhenOneChildGrows) {
    auto* group = canvasObject->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    GameObject* top = Make("top", canvasObject, {0, 0}, {100, 50});
    GameObject* below = Make("below", canvasObject, {0, 0}, {100, 50});
    Frame();
    const float belowTop = RectTransform::Of(below)->screenRect().yMax();
    RectTransform::Of(top)->SetSizeDelta({100, 80});
    Frame();
    EXPECT_NEAR(RectTransform::Of(below)->screenRect().yMax(), belowTop - 30, 1e-3f);
}

}  // namespace
}  // namespace hf::ui::testing
