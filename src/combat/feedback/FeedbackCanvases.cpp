/*
 * Builds the combat feedback objects in code: small builders assemble one number, marker, bar or
 * crosshair, and registration files them under the template ids that the pools ask for.
 * BuildFeedbackCanvases() ties it together: it registers the templates, finds or builds the
 * overlay and gives it to the screen manager, adds the health bar keeper with its hit listener,
 * and names the crosshair template to the bullet manager. The overlay and the keeper are guarded
 * by their singletons, so a repeated call makes no second one, while the templates are registered
 * again.
 */
#include "combat/feedback/FeedbackCanvases.h"

#include "combat/feedback/Crosshair.h"
#include "combat/feedback/DamageNumbers.h"
#include "combat/feedback/DamageText.h"
#include "combat/feedback/HealthBarHits.h"
#include "combat/feedback/HealthBarManager.h"
#include "combat/feedback/HealthBarUI.h"
#include "combat/feedback/HitMarker.h"
#include "combat/feedback/HitMarkers.h"
#include "combat/feedback/IngameFloatUICanvas.h"
#include "combat/projectiles/BulletManager.h"
#include "content/sprites/SpriteArt.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

// World-space canvases are laid out in 1/100 of a world unit.
constexpr float kWorldCanvasScale = 0.01f;
constexpr float kSoldierBarScale = 0.0045f;
constexpr int kFloatCanvasOrder = 1;

// The image fills its parent until the caller changes its rect. A negative sprite index sets no
// sprite, as the bar's frame does, and raycasts are off so that the image takes no input.
ui::Image* MakeImage(const char* name, Transform* parent, int sprite, const Color& color) {
    GameObject* o = GameObject::Create(name, parent);
    ui::RectTransform::Of(o)->StretchToParent();
    auto* image = o->AddComponent<ui::Image>();
    image->raycastTarget = false;
    if (sprite >= 0) image->SetSprite(sprite);
    image->SetColor(color);
    return image;
}

GameObject* MakeDamageText(const char* name) {
    GameObject* o = GameObject::Create(name);
    ui::RectTransform::Of(o)->SetSizeDelta({240, 80});
    auto* label = o->AddComponent<ui::Text>();
    label->SetAlignment(ui::TextAnchor::MiddleCenter);
    label->SetWrap(false);
    label->SetBold(true);
    label->raycastTarget = false;
    auto* number = o->AddComponent<DamageText>();
    number->damageText = label;
    number->myRect = ui::RectTransform::Of(o);
    // Null while no overlay exists, and a number without a canvas does not animate.
    number->settingRef = IngameFloatUICanvas::instance;
    return o;
}

GameObject* MakeHitMarker() {
    GameObject* o = GameObject::Create("HitMarker");
    ui::RectTransform::Of(o)->SetSizeDelta({56, 56});
    ui::Image* image = MakeImage("Image", &o->transform, kSpriteDamage, Color::White());
    // The marker shows and hides through its image while its object stays active, so the image
    // starts off; otherwise a new marker would be visible before its first hit.
    image->SetEnabled(false);
    o->AddComponent<HitMarker>()->hitMarkerIMG = image;
    return o;
}

GameObject* MakeHealthBar(const char* name, const Color& fillColor, float scale) {
    GameObject* o = GameObject::Create(name);
    // Before any parent's scale, the enemy bar is 1.1 by 0.14 world units at a scale of 0.01, and
    // the soldier's is 0.495 by 0.063 at 0.0045.
    ui::RectTransform::Of(o)->SetSizeDelta({110, 14});
    o->transform.SetLocalScale(Vec3(scale));
    o->AddComponent<ui::Canvas>()->renderMode = ui::RenderMode::WorldSpace;
    auto* back = o->AddComponent<ui::Image>();
    back->raycastTarget = false;
    back->SetColor({0.12f, 0.12f, 0.14f, 0.85f});
    ui::Image* fill = MakeImage("Fill", &o->transform, kSpriteWhiteSquare, fillColor);
    // The fill amount trims the image from one side instead of scaling it. After 25 damage out of
    // 100, HealthBarUI sets the amount to 0.75, which leaves 82.5 of the 110 units showing.
    fill->SetType(ui::ImageType::Filled);
    fill->SetFillMethod(ui::FillMethod::Horizontal);
    fill->SetFillOrigin(0);
    // The frame is a thin highlight along the top edge, drawn over the fill.
    ui::Image* frame = MakeImage("Frame", &o->transform, -1, {1, 1, 1, 0.35f});
    ui::RectTransform* fr = frame->rectTransform();
    // The anchors span the parent's top edge, so a size delta of 0 keeps the full width and 3 is
    // the strip's height. The pivot at the top makes it hang down inside the bar.
    fr->SetAnchors({0, 1}, {1, 1});
    fr->SetPivot({0.5f, 1});
    fr->SetSizeDelta({0, 3});
    auto* bar = o->AddComponent<HealthBarUI>();
    bar->healthBarFill = fill;
    bar->frameIMG = frame;
    bar->healthBarBackFill = back;
    return o;
}

GameObject* MakeCrosshair() {
    GameObject* o = GameObject::Create("Crosshair");
    auto* canvas = o->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kFloatCanvasOrder;
    // The mark is a child with its own rect, so it can be placed on the screen without moving the
    // canvas.
    GameObject* mark = GameObject::Create("Marker", &o->transform);
    ui::RectTransform* rect = ui::RectTransform::Of(mark);
    rect->SetSizeDelta({64, 64});
    auto* image = mark->AddComponent<ui::Image>();
    image->raycastTarget = false;
    image->SetSprite(kSpriteCircle);
    image->SetColor({1, 0.2f, 0.2f, 0.8f});
    auto* crosshair = o->AddComponent<Crosshair>();
    crosshair->marker = rect;
    return o;
}

}  // namespace

// The ids must match the ones the pools ask for, such as the two prefab names in HealthBarManager;
// a bar whose id is not found is logged and not made.
void RegisterFeedbackTemplates() {
    Templates::Register("ui_damage_text", [] { return MakeDamageText("DamageText"); });
    Templates::Register("ui_player_damage_text", [] { return MakeDamageText("PlayerDamageText"); });
    Templates::Register("ui_hit_marker", [] { return MakeHitMarker(); });
    Templates::Register("ui_enemy_health_bar", [] {
        return MakeHealthBar("EnemyHealthBar", {0.9f, 0.2f, 0.2f, 1}, kWorldCanvasScale);
    });
    Templates::Register("ui_player_health_bar", [] {
        // The soldier stands close to the camera: his bar is smaller so that it reads as his.
        return MakeHealthBar("PlayerHealthBar", {0.3f, 0.85f, 0.3f, 1}, kSoldierBarScale);
    });
    Templates::Register(Crosshair::kTemplateId, [] { return MakeCrosshair(); });
}

IngameFloatUICanvas* BuildIngameFloatUICanvas() {
    // A second overlay would bring its own listeners along, and each hit would then be handled
    // twice.
    if (IngameFloatUICanvas::instance) return IngameFloatUICanvas::instance;
    ConstructionScope scope;
    GameObject* root = GameObject::Create("IngameFloatUICanvas");
    ui::RectTransform::Of(root)->StretchToParent();
    auto* canvas = root->AddComponent<ui::Canvas>();
    canvas->sortingOrder = kFloatCanvasOrder;
    auto* self = root->AddComponent<IngameFloatUICanvas>();
    self->canvas = canvas;
    // A red glow along the four edges of the screen, lit while a far shooter gets ready; the
    // canvas places the strips in pixels each frame it shows them.
    GameObject* cue = GameObject::Create("alertEdgeCue", &root->transform);
    ui::RectTransform::Of(cue)->StretchToParent();
    for (const char* name : {"top", "bottom", "left", "right"}) {
        ui::Image* strip = MakeImage(name, &cue->transform, kSpriteWhiteSquare,
                                     IngameFloatUICanvas::kAlertEdgeColor);
        ui::RectTransform* r = strip->rectTransform();
        // With anchors and pivot at the lower-left corner, a strip's position and size are plain
        // offsets from that corner, whatever edge it is for. The strips are stored in the order
        // top, bottom, left, right, which any code that picks one by index relies on.
        r->SetAnchors({0, 0}, {0, 0});
        r->SetPivot({0, 0});
        self->alertEdgeStrips.push_back(strip);
    }
    cue->SetActive(false);
    self->alertEdgeCue = cue;
    // What the canvas shows of a hit; the number first, as its jitter draws from the shared
    // random source before the marker's tick plays.
    root->AddComponent<DamageNumbers>();
    root->AddComponent<HitMarkers>();
    SceneManager::DontDestroyOnLoad(root);
    return self;
}

void BuildFeedbackCanvases() {
    RegisterFeedbackTemplates();
    IngameFloatUICanvas* floating = BuildIngameFloatUICanvas();
    // This runs on every call, so a screen manager that appears after the overlay was built still
    // gets it.
    if (UIManager::instance) UIManager::instance->inGameFloatUICanvas = floating;
    // One check covers both components because they share an object: a second hit listener would
    // take each hit from the bar twice.
    if (!HealthBarManager::instance) {
        GameObject* bars = GameObject::Create("HealthBarManager");
        bars->AddComponent<HealthBarManager>();
        bars->AddComponent<HealthBarHits>();
    }
    // Only an empty id is filled in, so a crosshair template chosen elsewhere is kept.
    if (BulletManager* bullets = BulletManager::instance;
        bullets && bullets->crosshairPrefab.empty())
        bullets->crosshairPrefab = Crosshair::kTemplateId;
}

}  // namespace hf::game
