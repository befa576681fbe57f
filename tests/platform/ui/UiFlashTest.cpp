#include "UiFixture.h"
#include "platform/core/Time.h"
#include "platform/ui/UiFlash.h"

namespace hf::ui::testing {
namespace {

using UiFlashTest = UiFixture;

// Each showing flashes at full strength and fades out on unscaled time, so a paused game's
// menus flash too; the image ends invisible.
TEST_F(UiFlashTest, EachShowingFlashesThenFadesOutWhilePaused) {
    Image* image = MakeImage("flash", canvasObject, {0, 0}, {100, 40});
    image->SetColor(Color{1, 1, 1, 0});
    GameObject* go = image->gameObject;
    go->SetActive(false);
    auto* flash = go->AddComponent<UiFlash>();
    flash->peak = 0.8f;
    flash->duration = 0.25f;
    Time::SetTimeScale(0);
    for (int showing = 0; showing < 2; ++showing) {
        go->SetActive(true);
        EXPECT_FLOAT_EQ(image->color().a, 0.8f) << "showing " << showing;
        float last = image->color().a;
        for (int i = 0; i < 6; ++i) {
            Frame();
            EXPECT_LT(image->color().a, last) << "showing " << showing << " frame " << i;
            last = image->color().a;
        }
        for (int i = 0; i < 20; ++i) Frame();
        EXPECT_FLOAT_EQ(image->color().a, 0.0f);
        EXPECT_FLOAT_EQ(flash->alpha(), 0.0f);
        go->SetActive(false);
    }
    Time::SetTimeScale(1);
    EXPECT_FLOAT_EQ(image->color().r, 1.0f);  // only the opacity moves
}

}  // namespace
}  // namespace hf::ui::testing
