/*
 * Builds the whole tutorial overlay in code from a table with one entry per tutorial. The position
 * of an entry is its id, and the loop gives some ids special parts, so the table's order is part
 * of the contract with the code that starts tutorials by number. Each entry becomes a hidden group
 * with a bubble and usually a finger, and the TutorialData handed to the manager holds the
 * pointers it needs to show, move and hide them. The canvas starts disabled and the manager
 * switches it on when a tutorial begins.
 */
#include "services/tutorials/TutorialCanvas.h"

#include <string>

#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/effects/ObjectRotater.h"
#include "services/tutorials/TutorialAnimator.h"
#include "services/tutorials/TutorialManager.h"

namespace hf::game {

namespace {
constexpr int kSortingOrder = 40;
const Color kBubbleText{0.12f, 0.13f, 0.18f, 1};

// One row of the table below. A row inserted in the middle would shift the ids after it, and with
// them the checks on 0, 1, 5 and 6 in BuildTutorialManager().
struct Authored {
    const char* description;
    bool blackBG;
    const char* text;
    Vec2 bubble;  // from the screen's centre, in reference units
    Vec2 finger;  // fingertip, from the screen's centre
    bool cross;
};

// Texts are short enough to read at a glance on a small phone.
const Authored kTutorials[] = {
    {"hold to shoot", false, "Hold anywhere to step out and shoot!", {0, -180}, {0, -480}, false},
    {"let go while an enemy fires",
     true,
     "Hands off! Stay in cover while he fires.",
     {0, -180},
     {0, -480},
     true},
    {"upgrade a weapon",
     true,
     "Upgrade your gun: every level hits harder.",
     {0, -380},
     {0, -560},
     false},
    {"buy the second weapon",
     true,
     "You can afford a new gun. Buy it here!",
     {0, -380},
     {0, -560},
     false},
    {"prestige is ready",
     true,
     "Prestige is ready! Its gems hire and train your squad: open SQUAD.",
     {0, 260},
     {0, 0},
     false},
    {"prestige unlock",
     true,
     "PRESTIGE UNLOCKED! Tap it on the GUNS tab to trade this run for gems.",
     {0, 330},
     {0, 0},
     false},
    {"call the squad",
     false,
     "Squad ready! Tap a squad button to call them in.",
     {0, -120},
     {-300, -620},
     false},
};

// Both anchors are the same point, so the rectangle keeps the given size instead of stretching
// with its parent, and pos is the offset of its pivot from that point.
ui::RectTransform* Place(GameObject* o, const Vec2& anchor, const Vec2& pivot, const Vec2& pos,
                         const Vec2& size) {
    ui::RectTransform* r = ui::RectTransform::Of(o);
    r->Set(anchor, anchor, pivot, pos, size);
    return r;
}

ui::Image* Picture(GameObject* o, int sprite, const Color& color = Color::White()) {
    ui::Image* image = o->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Pictures let touches through to whatever lies beneath, which the lessons need because the
    // player has to press the thing pointed at.
    image->raycastTarget = false;
    return image;
}

TutorialAnimator* Bubble(Transform* parent, const char* text, const Vec2& at, float width) {
    GameObject* bubble = GameObject::Create("bubble", parent);
    Place(bubble, {0.5f, 0.5f}, {0.5f, 0.5f}, at, {width, 220});
    Picture(bubble, kSpriteTutorialBubble);
    // The label is 70 units narrower and 50 lower than the bubble, so a bubble 820 wide leaves 750
    // for the wrapped text.
    ui::Text* label =
        screens::MakeLabel("text", &bubble->transform, {0, 14}, {width - 70, 170}, 46, text);
    label->SetWrap(true);
    label->SetBold(true);
    label->SetColor(kBubbleText);
    auto* anim = bubble->AddComponent<TutorialAnimator>();
    anim->defaultState = std::string(TutorialAnimator::kBubbleIn);
    return anim;
}

// Returns the animator and hands the rectangle back through rect, which the manager later moves.
// With the tip at y -480 the picture reaches down to -680.
TutorialAnimator* Finger(Transform* parent, const Vec2& tip, bool cross, ui::RectTransform** rect) {
    GameObject* finger = GameObject::Create(cross ? "fingerWithCross" : "finger", parent);
    // The pivot is the fingertip, so placing the rectangle places the tip.
    *rect = Place(finger, {0.5f, 0.5f}, {0.5f, 1}, tip, {150, 200});
    Picture(finger, cross ? kSpriteTutorialFingerCross : kSpriteTutorialFinger);
    auto* anim = finger->AddComponent<TutorialAnimator>();
    anim->defaultState =
        std::string(cross ? TutorialAnimator::kFingerWithCrossIn : TutorialAnimator::kFingerPulse);
    return anim;
}

// Tutorial 5 has an emblem with turning rays in place of a finger. Both hang from the canvas root
// and not from the tutorial's group, so they have to be listed in tutorialObject to be shown and
// hidden with it.
void BuildPrestigeUnlock(TutorialManager& m, Transform* root, TutorialData& data) {
    GameObject* rays = GameObject::Create("tutorialFiveParticleGO", root);
    Place(rays, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {620, 620});
    Picture(rays, kSpriteDamage, Color(1, 0.85f, 0.3f, 0.55f));
    rays->AddComponent<ObjectRotater>()->rotateSpeed = 45;
    rays->SetActive(false);
    data.tutorialObject.push_back(rays);

    GameObject* emblem = GameObject::Create("tutorialFivePrestigeGO", root);
    ui::RectTransform* rect = Place(emblem, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {360, 360});
    Picture(emblem, kSpritePrestigeEmblem);
    emblem->SetActive(false);
    data.tutorialObject.push_back(emblem);
    // The emblem takes the finger's role as pointer, so PointAt() with id 5 moves the emblem.
    data.pointer = rect;
    m.tutorialFivePrestigeGO = emblem;
    m.tutorialFiveParticleGO = rays;
}
}  // namespace

GameObject* MakePulsingFinger(Transform* parent, const char* name, float size) {
    GameObject* finger = GameObject::Create(name, parent);
    // The width is three quarters of the height: a size of 200 gives 150 by 200, the same as a
    // tutorial's own finger.
    Place(finger, {0.5f, 0.5f}, {0.5f, 1}, {0, 0}, {size * 0.75f, size});
    Picture(finger, kSpriteTutorialFinger);
    finger->AddComponent<TutorialAnimator>()->defaultState =
        std::string(TutorialAnimator::kFingerPulse);
    return finger;
}

TutorialManager* BuildTutorialManager() {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("TutorialManager");
    auto* m = root->AddComponent<TutorialManager>();
    ui::Canvas* canvas = screens::MakeCanvas("TutorialCanvas", &root->transform, kSortingOrder);
    m->tutorialCanvas = canvas;
    Transform* t = canvas->transform;

    ui::Image* dark = screens::MakeFullScreenImage("tutorialBlackBG", t, Color(0, 0, 0, 0.5f));
    // The backdrop only dims the screen; as a touch target it would swallow the presses the
    // lessons ask for.
    dark->raycastTarget = false;
    m->tutorialBlackBG = dark->gameObject;
    dark->gameObject->SetActive(false);

    int id = 0;
    for (const Authored& a : kTutorials) {
        TutorialData data;
        data.devDescription = a.description;
        data.id = id;
        data.enableBlackBG = a.blackBG;
        GameObject* group = GameObject::Create("tutorial" + std::to_string(id), t);
        ui::RectTransform::Of(group)->StretchToParent();
        data.tutorialObject.push_back(group);
        TutorialAnimator* bubble = Bubble(&group->transform, a.text, a.bubble, id == 5 ? 640 : 820);
        TutorialAnimator* finger = nullptr;
        if (id == 5) {
            BuildPrestigeUnlock(*m, t, data);
            m->tutorialFiveHeaderAnim = bubble;
            // Showing the group does not bring this bubble up, because its own object is off; it
            // has to be switched on separately through tutorialFiveHeaderAnim.
            bubble->gameObject->SetActive(false);  // it comes in once the emblem has landed
        } else {
            finger = Finger(&group->transform, a.finger, a.cross, &data.pointer);
            // Tutorial 6's bubble stays over its "Got it" button.
            if (id != 6) data.bubble = ui::RectTransform::Of(bubble->gameObject);
            // The level's two lessons point at the play area, above the soldier's health bar.
            if (id <= 1) {
                // The authored places are kept as the lowest ones allowed; KeepClearOfHealthBar()
                // starts from them each time, so its corrections do not add up from frame to
                // frame.
                data.clearOfHealthBar = true;
                data.pointerHome = a.finger;
                data.bubbleHome = a.bubble;
            }
        }
        // These field names count from one, so id 0 fills the "One" fields and id 1 the "Two"
        // fields, while the "Five" fields above belong to id 5.
        if (id == 0) {
            m->tutorialOneBubbleAnim = bubble;
            m->tutorialOneFingerAnim = finger;
        } else if (id == 1) {
            m->tutorialTwoBubbleAnim = bubble;
            m->tutorialTwoFingerAnim = finger;
        }
        if (id == 6) {
            // "Got it" under the bubble: the hold hint comes back without calling the squad.
            GameObject* place = GameObject::Create("tutButtonPlacement", &group->transform);
            // An empty marker: the manager copies its place and size to the one shared button. A
            // tutorial without a marker shows no button.
            data.tutButtonPlacement =
                Place(place, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -300}, {320, 110});
        }
        group->SetActive(false);
        // The data is moved away here, so everything that fills it has to come before this line.
        m->tutorialData.push_back(std::move(data));
        ++id;
    }

    ui::Button* button =
        screens::MakeButton("tutorialButton", t, {0, 0}, {320, 110}, kSpriteButtonGreen, "GOT IT");
    m->tutorialButtonClick =
        button->onClick.AddListener(m, &TutorialManager::OnTutorialButtonPressed);
    button->gameObject->SetActive(false);
    m->tutorialButton = button;

    canvas->SetEnabled(false);
    // The manager outlives scene changes, and the progress and prepared lessons it holds go with
    // it.
    SceneManager::DontDestroyOnLoad(root);
    return m;
}

}  // namespace hf::game
