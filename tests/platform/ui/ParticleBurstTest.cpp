#include "UiFixture.h"
#include "platform/render/RenderWorld.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiParticleBurst.h"

namespace hf::ui::testing {
namespace {

using ParticleBurstTest = UiFixture;

// Each showing replays the burst from the centre; pieces fly out, fall and are put away; a slow
// machine gets fewer of them.
TEST_F(ParticleBurstTest, EveryShowingBurstsAgainAndThePiecesDieOut) {
    GameObject* go = Make("burst", canvasObject, {0, 0}, {0, 0});
    go->SetActive(false);
    auto* burst = go->AddComponent<UiParticleBurst>();
    burst->count = 8;
    burst->lifetime = 0.5f;
    for (const float amount : {1.0f, 0.5f}) {
        RenderWorld::Get().quality.effectAmount = amount;
        go->SetActive(true);
        EXPECT_EQ(burst->liveCount(), static_cast<int>(8 * amount));
        Frame();
        Frame();
        // The pieces have left the centre.
        float farthest = 0;
        for (const Transform* c : go->transform.children()) {
            if (!c->gameObject->activeSelf()) continue;
            farthest = std::max(farthest,
                                glm::length(RectTransform::Of(c->gameObject)->anchoredPosition()));
        }
        EXPECT_GT(farthest, 5.0f);
        for (int i = 0; i < 40; ++i) Frame();
        EXPECT_EQ(burst->liveCount(), 0);
        go->SetActive(false);
    }
    RenderWorld::Get().quality = RenderQuality{};
    EXPECT_EQ(go->transform.children().size(), 8u);  // made once, reused
}

}  // namespace
}  // namespace hf::ui::testing
