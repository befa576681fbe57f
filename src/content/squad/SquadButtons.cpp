/*
 * Builds the squad's call button as an inactive template and the column on screen that such
 * buttons stand in. The button is assembled from the outside in: the face with its click target
 * first, then the shine, flash, cooldown and glow pictures as children, and last the SquadUI that
 * receives pointers to them. The squad manager's setup takes the template by its id and the column
 * as the parent for its buttons, so the template has to be registered under the same id.
 */
#include "content/squad/SquadButtons.h"

#include "content/sprites/SpriteArt.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "squad/SquadUI.h"

namespace hf::game {
namespace {

constexpr float kSize = 92;
constexpr float kSpacing = 12;
// The shine crosses the middle of the round badge, where its chord is longest.
constexpr float kShineTravel = kSize * 0.28f;

// Anchors and pivot all sit in the middle, so `position` is an offset from the parent's centre.
ui::RectTransform* Place(GameObject* go, Vec2 position, Vec2 size) {
    ui::RectTransform* r = ui::RectTransform::Of(go);
    r->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    return r;
}

ui::Image* Picture(const char* name, Transform* parent, int sprite, const Color& color) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->StretchToParent();
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetColor(color);
    // Pictures lie over the face, so they must not catch the clicks meant for the button.
    image->raycastTarget = false;
    return image;
}

GameObject* BuildButton() {
    GameObject* root = GameObject::Create(kSquadButtonTemplate);
    // Stays inactive for the whole build, so SquadUI has its references before the object can
    // become active.
    root->SetActive(false);
    Place(root, {0, 0}, {kSize, kSize});
    auto* layout = root->AddComponent<ui::LayoutElement>();
    layout->preferredWidth = kSize;
    layout->preferredHeight = kSize;
    auto* face = root->AddComponent<ui::Image>();
    face->SetSprite(kSpriteSquadBadge0);
    auto* button = root->AddComponent<ui::Button>();
    button->SetTargetGraphic(face);
    button->SetTransition(ui::Transition::SpriteSwap);

    // The shine is a pale strip crossing the face; its end marker stays put.
    GameObject* shine = GameObject::Create("shineOBJ", &root->transform);
    // Starts 25.76 units left of the centre (92 * 0.28) and has its end marker equally far to the
    // right, a run of 51.52.
    ui::RectTransform* shineRect = Place(shine, {-kShineTravel, 0}, {kSize * 0.12f, kSize * 0.6f});
    auto* strip = shine->AddComponent<ui::Image>();
    strip->SetSprite(kSpriteSquadShine);
    strip->SetColor(Color(1, 1, 1, 0.4f));
    strip->raycastTarget = false;
    GameObject* end = GameObject::Create("shineEndPos", &root->transform);
    ui::RectTransform* endRect = Place(end, {kShineTravel, 0}, {1, 1});

    ui::Image* flash = Picture("imgToScale", &root->transform, kSpriteSquadBadge0, Color::White());
    flash->gameObject->SetActive(false);

    ui::Image* overlay =
        Picture("coolDownIMG", &root->transform, kSpriteCircle, Color(0.05f, 0.05f, 0.1f, 0.7f));
    overlay->SetType(ui::ImageType::Filled);
    overlay->SetFillMethod(ui::FillMethod::Radial360);
    // From twelve o'clock, its edge running round clockwise as the time left shrinks.
    overlay->SetFillOrigin(2);
    overlay->SetFillClockwise(false);
    overlay->gameObject->SetActive(false);

    // A child of the overlay, so hiding the overlay hides the seconds with it.
    GameObject* label = GameObject::Create("timerText", overlay->transform);
    ui::RectTransform::Of(label)->StretchToParent();
    auto* text = label->AddComponent<ui::Text>();
    text->SetFontSize(30);
    text->SetBold(true);
    text->SetAlignment(ui::TextAnchor::MiddleCenter);
    text->raycastTarget = false;

    // The ring closes behind the overlay's edge, so the time gone by reads as a bright arc.
    ui::Image* ring =
        Picture("cooldownRing", &root->transform, kSpriteSquadRing, Color(1, 0.93f, 0.7f, 1));
    ring->SetType(ui::ImageType::Filled);
    ring->SetFillMethod(ui::FillMethod::Radial360);
    // Must match the overlay's origin while the direction is opposite: with the overlay at 0.75
    // and the ring at 0.25, both edges meet at three o'clock.
    ring->SetFillOrigin(2);
    ring->SetFillClockwise(true);
    ring->SetFillAmount(0);
    ring->gameObject->SetActive(false);
    ui::Image* glow =
        Picture("readyGlow", &root->transform, kSpriteSquadRing, Color(1, 0.96f, 0.75f, 0.5f));
    glow->gameObject->SetActive(false);

    auto* ui = root->AddComponent<SquadUI>();
    ui->squadButton = button;
    ui->timerText = text;
    ui->coolDownIMG = overlay;
    ui->imgToScale = flash;
    ui->shineOBJ = shineRect;
    ui->shineEndPos = endRect;
    ui->cooldownRing = ring;
    ui->readyGlow = glow;
    return root;
}

}  // namespace

void RegisterSquadButtonTemplate() {
    Templates::Register(kSquadButtonTemplate, BuildButton);
}

Transform* BuildSquadButtonStack() {
    GameObject* root = GameObject::Create("SquadButtons");
    ui::RectTransform::Of(root)->StretchToParent();
    auto* canvas = root->AddComponent<ui::Canvas>();
    // Just above the level's display, below every screen that opens over the level.
    canvas->sortingOrder = 3;
    SceneManager::DontDestroyOnLoad(root);

    GameObject* stack = GameObject::Create("squadUIPoolParent", &root->transform);
    // Hangs from the middle of the right edge, 22 units in and 60 below centre. The height holds
    // five buttons and the four gaps between them: 92 * 5 + 12 * 4 = 508.
    ui::RectTransform::Of(stack)->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-22, -60},
                                      {kSize, kSize * 5 + kSpacing * 4});
    auto* column = stack->AddComponent<ui::VerticalLayoutGroup>();
    column->spacing = kSpacing;
    // With control and expansion off, the buttons keep their own 92 x 92 instead of being
    // stretched to fill the column.
    column->childControlWidth = false;
    column->childControlHeight = false;
    column->childForceExpandWidth = false;
    column->childForceExpandHeight = false;
    // Fewer than five buttons gather at the bottom of the column.
    column->childAlignment = ui::TextAnchor::LowerCenter;
    // Returns the inner column, not the canvas root, because only children of the column are laid
    // out.
    return &stack->transform;
}

}  // namespace hf::game
