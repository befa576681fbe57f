#include <string>
#include <utility>
#include "content/sprites/SpriteArt.h"

#include "economy/prestige/PrestigeCloud.h"
#include "economy/prestige/PrestigeUI.h"
#include "lifecycle/screens/ScreenWidgets.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

using namespace screens;

// Sizes of the panel and its pop-up are in the upgrade screen's units (540 across).
constexpr float kPanelHeight = 100;
// Above the transition canvas: the white fade that covers the move to the first level runs
// under the scene's sky.
constexpr int kSceneOrder = 96;
// The scene's field covers this share of the screen's height; the hills stand on it.
constexpr float kGroundShare = 0.2f;
constexpr float kOverhang = 40;
constexpr Color kLocked{0.62f, 0.62f, 0.66f, 1};
constexpr Color kInk{0.33f, 0.2f, 0.09f, 1};
constexpr Color kDim{0, 0, 0, 0.7f};
// The width also sets how far past the right edge the flight ends, so a wider aircraft still
// leaves the screen completely.
constexpr Vec2 kPlaneSize{576, 288};

// Returns its argument so that it can wrap an AddComponent call in one expression.
ui::Text* Left(ui::Text* text) {
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    return text;
}

// The badge ignores touches, so a tap on it still reaches the button it overlaps. The object is
// returned for callers that switch the badge on and off.
GameObject* Badge(const char* name, Transform* parent, const Vec2& at) {
    ui::Image* badge = MakePanel(name, parent, at, {42, 26}, kSpriteButtonRed);
    badge->raycastTarget = false;
    MakeLabel("label", &badge->gameObject->transform, {0, 0}, {42, 26}, 15, "x2")->SetBold(true);
    return badge->gameObject;
}

void BuildPopup(PrestigeUI& self, Transform* overlayParent) {
    // The dimming image is also the root of the pop-up, so activating this one object shows or
    // hides the dimming, the body and both buttons together.
    ui::Image* dim = MakeFullScreenImage("prestigePopUpPanel", overlayParent, kDim);
    self.prestigePopUpPanel = dim->gameObject;
    ui::Image* body =
        MakePanel("prestigePopupUI", &dim->gameObject->transform, {0, 0}, {460, 360}, kSpritePanel);
    body->SetType(ui::ImageType::Sliced);
    self.prestigePopupUI = body->rectTransform();
    Transform* b = &body->gameObject->transform;
    MakeLabel("title", b, {0, 130}, {400, 54}, 38, "PRESTIGE")->SetColor(kInk);
    ui::Image* gem = MakePanel("prestigeGemIMG", b, {0, 68}, {64, 64}, kSpriteGem);
    gem->raycastTarget = false;
    self.prestigeGemIMG = gem;
    ui::Text* desc = MakeLabel("prestigePopupDescText", b, {0, -6}, {400, 90}, 21, "");
    desc->SetWrap(true);
    desc->SetColor(kInk);
    self.prestigePopupDescText = desc;
    self.confirmPrestigeButton =
        MakeButton("confirmPrestigeButton", b, {-98, -110}, {185, 68}, kSpriteButtonOrange, "");
    self.confirmPrestigeButtonText = ButtonLabel(self.confirmPrestigeButton);
    self.confirmPrestigeButtonText->SetFontSize(27);
    self.confirmPrestigeButtonText->SetBold(true);
    Badge("bonusBadge", &self.confirmPrestigeButton->gameObject->transform, {82, 30});
    self.rejectPrestigeButton =
        MakeButton("rejectPrestigeButton", b, {108, -110}, {155, 68}, kSpriteButtonRed, "NO");
    dim->gameObject->SetActive(false);
}

// A picture of the landscape, faded in and out with the scene (it starts transparent).
ui::Image* Scenery(PrestigeUI& self, const char* name, Transform* parent, int sprite,
                   const Vec2& anchorMin, const Vec2& anchorMax, const Vec2& pivot,
                   const Vec2& position, const Vec2& size) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->Set(anchorMin, anchorMax, pivot, position, size);
    auto* image = go->AddComponent<ui::Image>();
    image->SetSprite(sprite);
    image->SetColor({1, 1, 1, 0});
    image->raycastTarget = false;
    self.prestigeSceneFadingUI.push_back(image);
    return image;
}

void BuildScene(PrestigeUI& self) {
    ui::Canvas* canvas = MakeCanvas("PrestigeScene", nullptr, kSceneOrder);
    SceneManager::DontDestroyOnLoad(canvas->gameObject);
    Transform* root = canvas->transform;

    GameObject* layer = GameObject::Create("prestigeSceneUI", root);
    ui::RectTransform::Of(layer)->StretchToParent();
    Transform* l = &layer->transform;
    // Stretched pictures reach past the screen's edges, so their soft sampled rims stay outside.
    const Vec2 overhang{2 * kOverhang, 2 * kOverhang};
    // The sky's picture is only a few texels across, so its sampled rim is half a texel of the
    // stretched width: on a wide window that is more than the overhang, and the screen behind
    // (the upgrade screen's wallet lines) showed through at the sides. It reaches past the sides
    // by a share of the width too.
    Scenery(self, "sky", l, kSpriteSky, {-0.25f, 0}, {1.25f, 1}, {0.5f, 0.5f}, {0, 0}, overhang);
    Scenery(self, "sun", l, kSpriteSun, {0.78f, 0.88f}, {0.78f, 0.88f}, {0.5f, 0.5f}, {0, 0},
            {260, 260});
    // Far clouds are small and slow, near ones large and quicker: the sky has depth.
    const struct {
        float x, y, width, speed;
    } clouds[] = {{0.15f, 0.9f, 300, 9},   {0.62f, 0.8f, 240, 7},  {0.9f, 0.62f, 280, 11},
                  {0.35f, 0.55f, 420, 18}, {0.8f, 0.95f, 460, 22}, {0.05f, 0.68f, 380, 16}};
    int n = 0;
    for (const auto& c : clouds) {
        const std::string name = "cloud" + std::to_string(n++);
        ui::Image* cloud = Scenery(self, name.c_str(), l, kSpriteCloud, {0, c.y}, {0, c.y},
                                   {0.5f, 0.5f}, {0, 0}, {c.width, c.width / 2});
        auto* drift = cloud->gameObject->AddComponent<PrestigeCloud>();
        drift->speed = c.speed;
        drift->startShare = c.x;
    }
    Scenery(self, "hills", l, kSpriteHills, {0, kGroundShare}, {1, kGroundShare}, {0.5f, 0},
            {0, -6}, {2 * kOverhang, 330});
    Scenery(self, "field", l, kSpriteField, {0, 0}, {1, kGroundShare}, {0.5f, 0.5f},
            {0, -kOverhang}, {2 * kOverhang, 2 * kOverhang});
    // The sky last: the scene's end waits for it.
    std::swap(self.prestigeSceneFadingUI.front(), self.prestigeSceneFadingUI.back());

    // The gems land on the field a little below the horizon and heap up there.
    GameObject* pile = GameObject::Create("prestigeGemPile", l);
    ui::RectTransform::Of(pile)->Set({0.5f, kGroundShare * 0.55f}, {0.5f, kGroundShare * 0.55f},
                                     {0.5f, 0.5f}, {0, 0}, {1, 1});
    self.prestigeGemPile = &pile->transform;

    // The aircraft enters from the left edge and leaves past the right one, high on the screen.
    GameObject* plane = GameObject::Create("prestigePlane", l);
    self.prestigePlane = ui::RectTransform::Of(plane);
    self.prestigePlane->Set({0, 0.72f}, {0, 0.72f}, {1, 0.5f}, {0, 0}, kPlaneSize);
    GameObject* art = GameObject::Create("art", &plane->transform);
    ui::RectTransform::Of(art)->StretchToParent();
    auto* planeImage = art->AddComponent<ui::Image>();
    planeImage->SetSprite(kSpritePlane);
    planeImage->raycastTarget = false;
    self.prestigePlaneArt = ui::RectTransform::Of(art);
    // Under the open cargo hatch.
    GameObject* spawn = GameObject::Create("prestigePlaneGemSpawnPoint", &plane->transform);
    ui::RectTransform::Of(spawn)->Set({0.59f, 0.14f}, {0.59f, 0.14f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    self.prestigePlaneGemSpawnPoint = &spawn->transform;
    GameObject* destination = GameObject::Create("prestigePlaneDestination", l);
    ui::RectTransform::Of(destination)
        ->Set({1, 0.72f}, {1, 0.72f}, {1, 0.5f}, {kPlaneSize.x, 0}, kPlaneSize);
    self.prestigePlaneDestination = &destination->transform;
    layer->SetActive(false);
    self.prestigeSceneUI = layer;

    // The gems stay up after the layer hides: they fly to the gem label from here.
    GameObject* holder = GameObject::Create("prestigeGemHolder", root);
    ui::RectTransform::Of(holder)->StretchToParent();
    self.prestigeGemHolder = &holder->transform;
    self.prestigeGemPrefab = [] {
        GameObject* gem = GameObject::Create("prestigeGem");
        ui::RectTransform::Of(gem)->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {72, 72});
        auto* image = gem->AddComponent<ui::Image>();
        image->SetSprite(kSpriteGem);
        image->raycastTarget = false;
        return gem;
    };
}

}  // namespace

PrestigeUI* PrestigeUI::Build(Transform* panelParent, Transform* overlayParent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("prestigeUI", panelParent);
    ui::RectTransform::Of(root)->Set({0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, kPanelHeight});
    auto* self = root->AddComponent<PrestigeUI>();
    // The scene's pictures carry their own colours: the backdrop colour leaves them untinted.
    self->availableColor = Color::White();
    self->notAvailableColor = kLocked;
    // The reward labels sit on orange buttons: a pale gold reads there as a bonus and stays clear.
    self->prestigeBonusTextColor = Rgb(255, 240, 130);
    self->availableSprite = kSpritePrestigePanel;
    self->notAvailableSprite = kSpritePanelDark;
    self->leftRightXLimit = {-260, 260};

    auto* back = root->AddComponent<ui::Image>();
    back->SetSprite(kSpritePanelDark);
    back->SetType(ui::ImageType::Sliced);
    self->backGroundIMG = back;
    Transform* t = &root->transform;

    GameObject* header = GameObject::Create("headerText", t);
    ui::RectTransform::Of(header)->Set({0, 1}, {0.56f, 1}, {0, 1}, {30, -6}, {-8, 32});
    self->headerText = Left(header->AddComponent<ui::Text>());
    self->headerText->SetFontSize(24);
    self->headerText->SetBold(true);
    self->headerText->SetText("PRESTIGE");
    self->headerText->raycastTarget = false;
    GameObject* desc = GameObject::Create("descText", t);
    ui::RectTransform::Of(desc)->Set({0, 0}, {0.56f, 1}, {0, 0}, {30, 5}, {-8, -38});
    self->descText = Left(desc->AddComponent<ui::Text>());
    self->descText->SetFontSize(16);
    self->descText->SetWrap(true);
    self->descText->raycastTarget = false;

    GameObject* bounce = GameObject::Create("bounceAnim", t);
    ui::RectTransform::Of(bounce)->Set({1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-10, 0}, {190, 80});
    self->bounceAnim = &bounce->transform;
    ui::Image* shine = MakePanel("shineOBJ", &bounce->transform, {0, 0}, {204, 94}, kSpriteCircle,
                                 {1, 0.95f, 0.6f, 0.28f});
    shine->raycastTarget = false;
    self->shineOBJ = shine->gameObject;
    self->prestigeGemButton = MakeButton("prestigeGemButton", &bounce->transform, {0, 0}, {190, 80},
                                         kSpriteButtonOrange, "");
    Transform* g = &self->prestigeGemButton->gameObject->transform;
    self->prestigeButtonText = ButtonLabel(self->prestigeGemButton);
    self->prestigeButtonText->rectTransform()->SetAnchoredPosition({0, 17});
    self->prestigeButtonText->SetFontSize(19);
    self->prestigeButtonText->SetBold(true);
    self->prestigeButtonText->SetText("PRESTIGE");
    self->gemValueText = MakeLabel("gemValueText", g, {0, -14}, {180, 40}, 27, "");
    self->gemValueText->SetBold(true);
    self->bonusGemBadgeGo = Badge("bonusGemBadgeGo", g, {84, 34});
    self->bonusBadgeGo = Badge("bonusBadgeGo", t, {0, 0});
    ui::RectTransform::Of(self->bonusBadgeGo)
        ->Set({0.56f, 1}, {0.56f, 1}, {0.5f, 0.5f}, {-16, -20}, {42, 26});

    ui::Image* flash = MakeFullScreenImage("flashIMG", t, {1, 1, 1, 0});
    flash->raycastTarget = false;
    self->flashIMG = flash;

    BuildPopup(*self, overlayParent);
    BuildScene(*self);
    return self;
}

}  // namespace hf::game
