/*
 * Shows a stage's state with two coloured overlays on a faint base image. Each setter writes both
 * overlays, so states can follow one another in any order without leaving two showing; a stage not
 * yet reached shows neither.
 */
#include "level/LevelIndicatorUI.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace hf::game {

namespace {
// The null test lets a marker without its images take state changes with no effect.
void Show(GameObject* o, bool state) {
    if (o) o->SetActive(state);
}

constexpr float kMarkerSize = 36;

// Starts inactive, so a new marker reads as not reached until a setter is called.
GameObject* StateImage(const char* name, Transform* parent, const Color& color, float size) {
    GameObject* o = GameObject::Create(name, parent);
    ui::RectTransform* rect = ui::RectTransform::Of(o);
    rect->SetSizeDelta({size, size});
    o->AddComponent<ui::Image>()->SetColor(color);
    o->SetActive(false);
    return o;
}
}  // namespace

void LevelIndicatorUI::SetIndicatorComplete() {
    Show(completedUI, true);
    Show(currentUI, false);
}

void LevelIndicatorUI::SetIndicatorCurrent() {
    Show(completedUI, false);
    Show(currentUI, true);
}

void LevelIndicatorUI::SetIndicatorNotReached() {
    Show(completedUI, false);
    Show(currentUI, false);
}

LevelIndicatorUI* LevelIndicatorUI::Build(Transform* parent) {
    GameObject* root = GameObject::Create("LevelIndicatorUI", parent);
    ui::RectTransform::Of(root)->SetSizeDelta({kMarkerSize, kMarkerSize});
    // The empty ring every stage shows; the two states draw over it.
    root->AddComponent<ui::Image>()->SetColor(Color(1, 1, 1, 0.35f));
    LevelIndicatorUI* marker = root->AddComponent<LevelIndicatorUI>();
    // At 0.8 of 36 the overlay is 28.8 wide, which leaves 3.6 of the base visible on each side.
    marker->currentUI =
        StateImage("currentUI", &root->transform, Color(1, 0.85f, 0.2f, 1), kMarkerSize * 0.8f);
    marker->completedUI =
        StateImage("completedUI", &root->transform, Color(0.3f, 0.9f, 0.4f, 1), kMarkerSize * 0.8f);
    return marker;
}

}  // namespace hf::game
