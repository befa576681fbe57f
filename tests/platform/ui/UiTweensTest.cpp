/*
 * Runs four tween shortcuts at once on one image and checks them halfway, after their end and in
 * the quad that is drawn.
 */
#include "UiFixture.h"
#include "platform/ui/UiTweens.h"

namespace hf::ui::testing {
namespace {

using UiTweensTest = UiFixture;

TEST_F(UiTweensTest, ShortcutsReachTheirEndValuesAndRedraw) {
    Image* img = MakeImage("bar", canvasObject, {0, 0}, {100, 20});
    img->SetType(ImageType::Filled);
    img->SetFillMethod(FillMethod::Horizontal);
    RectTransform* rt = img->rectTransform();
    DOAnchorPos(*rt, {50, -30}, 0.5f);
    DOSizeDelta(*rt, {200, 40}, 0.5f);
    DOFillAmount(*img, 0.25f, 0.5f);
    DOFade(*img, 0.5f, 0.5f);
    // Half of the 0.5 s duration. The position only has to lie strictly between start and end, so
    // the check does not depend on the easing curve.
    engine.RunFor(0.25);
    const Vec2 mid = rt->anchoredPosition();
    EXPECT_GT(mid.x, 0.0f);
    EXPECT_LT(mid.x, 50.0f);
    // Brings the total to 0.75 s, past the end, so exact end values can be expected.
    engine.RunFor(0.5);
    EXPECT_EQ(rt->anchoredPosition(), Vec2(50, -30));
    EXPECT_EQ(rt->sizeDelta(), Vec2(200, 40));
    EXPECT_FLOAT_EQ(img->fillAmount(), 0.25f);
    EXPECT_FLOAT_EQ(img->color().a, 0.5f);
    EXPECT_FLOAT_EQ(img->color().r, 1.0f);
    // The drawn quad is cut to a quarter of the bar.
    const UiQuad* q = UiSystem::Get().drawList().FindQuad(img);
    ASSERT_NE(q, nullptr);
    // A quarter of the tweened width: 200 × 0.25 = 50. The width before the tween would have given
    // 25.
    EXPECT_FLOAT_EQ(q->corners[3].x - q->corners[0].x, 50.0f);
}

}  // namespace
}  // namespace hf::ui::testing
