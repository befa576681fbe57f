// Cost of a UI frame with a HUD-sized tree (about 100 elements), unchanged and changed, and the
// allocations an unchanged frame makes (the goal is none).
#include <benchmark/benchmark.h>

#include <string>

#include "common/AllocCounter.h"
#include "common/NoAllocations.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace {

// The two elements that the changed case writes to each frame. They are plain pointers into the
// tree, valid only while its objects live.
struct Hud {
    hf::ui::Text* health = nullptr;
    hf::ui::Image* bar = nullptr;
};

// Builds 101 objects: the root, the row, 40 for markers, 40 for buttons, 18 labels and the bar.
// Both benchmarks construct their engine before calling it.
Hud BuildHud() {
    using namespace hf;
    using namespace hf::ui;
    GameObject* root = GameObject::Create("HUD");
    root->AddComponent<Canvas>();
    root->AddComponent<CanvasScaler>();
    Hud hud;
    GameObject* row = GameObject::Create("row", &root->transform);
    RectTransform::Of(row)->Set({0, 1}, {0, 1}, {0, 1}, {10, -10}, {10, 10});
    row->AddComponent<HorizontalLayoutGroup>()->spacing = 4;
    auto* fit = row->AddComponent<ContentSizeFitter>();
    // The row takes its size from its children: 20 markers of 16 and 19 gaps of 4 make 396 wide
    // before any padding, so layout has real work to do.
    fit->horizontalFit = fit->verticalFit = FitMode::PreferredSize;
    // 20 markers of 2 objects each, 20 buttons with labels, 18 labels.
    for (int i = 0; i < 20; ++i) {
        GameObject* m = GameObject::Create("marker", &row->transform);
        m->AddComponent<Image>();
        auto* le = m->AddComponent<LayoutElement>();
        le->preferredWidth = le->preferredHeight = 16;
        // The dot hangs under the marker, not the row, so the row's layout group has 20 direct
        // children to place rather than 40.
        GameObject* dot = GameObject::Create("dot", &m->transform);
        dot->AddComponent<Image>()->SetColor(Color::Green());
    }
    for (int i = 0; i < 20; ++i) {
        // Buttons sit directly under the root, outside the row, so their rectangles are set by
        // hand and no layout group moves them.
        GameObject* b = GameObject::Create("button", &root->transform);
        RectTransform::Of(b)->Set({0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 20.0f * i}, {120, 40});
        b->AddComponent<Image>();
        b->AddComponent<Button>();
        GameObject* l = GameObject::Create("label", &b->transform);
        RectTransform::Of(l)->StretchToParent();
        l->AddComponent<Text>()->SetText("Upgrade <sprite=1>");
    }
    for (int i = 0; i < 18; ++i) {
        GameObject* l = GameObject::Create("text", &root->transform);
        RectTransform::Of(l)->SetSizeDelta({200, 30});
        auto* t = l->AddComponent<Text>();
        t->SetText("Level " + std::to_string(i));
        // The first label, which starts as "Level 0", doubles as the health text that the changed
        // case rewrites.
        if (i == 0) hud.health = t;
    }
    GameObject* bar = GameObject::Create("healthFill", &root->transform);
    hud.bar = bar->AddComponent<Image>();
    // The changed case varies the fill amount, which matters to an image of the filled type.
    hud.bar->SetType(ImageType::Filled);
    return hud;
}

void BM_UiFrameUnchanged(benchmark::State& state) {
    hf::Engine engine;
    // The returned pointers are dropped because this case never touches an element after the tree
    // is built.
    BuildHud();
    // The first frames do the initial layout and text work of a new tree. Running them here leaves
    // only the cost of an unchanged one to be timed.
    engine.RunFrames(3);
    std::uint64_t allocs = 0;
    for (auto _ : state) {
        allocs += bench::CountAllocations([&] { engine.Step(1.0f / 60.0f); });
    }
    bench::RequireNoAllocations(state, "allocs_per_frame", allocs,
                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiFrameUnchanged);

void BM_UiFrameChanged(benchmark::State& state) {
    hf::Engine engine;
    Hud hud = BuildHud();
    engine.RunFrames(3);
    int n = 0;
    std::uint64_t allocs = 0;
    char buf[32];
    for (auto _ : state) {
        // Formatting goes into a stack buffer outside the counted part. The longest text,
        // "99/100", fits easily, and the text differs from the previous frame's every time, so no
        // update repeats the old value.
        std::snprintf(buf, sizeof buf, "%d/100", n++ % 100);
        // The setters and the step are counted together, so an allocation made at once by a setter
        // and one put off until the step both show up.
        allocs += bench::CountAllocations([&] {
            hud.health->SetText(buf);
            hud.bar->SetFillAmount(static_cast<float>(n % 100) / 100.0f);
            engine.Step(1.0f / 60.0f);
        });
    }
    bench::RequireNoAllocations(state, "allocs_per_frame", allocs,
                                static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiFrameChanged);

}  // namespace

HF_BENCHMARK_MAIN();
