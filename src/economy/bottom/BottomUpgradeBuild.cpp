/*
 * Builds the bottom upgrade panel in code: a dark background, a page with the two gold upgrades
 * and a page with the health upgrade. MakeColumn assembles the widgets of one purchase and returns
 * them in a Column, and Build copies those pointers into the component's fields, which the panel's
 * logic later updates. Nothing is priced or connected to clicks here, so Initilize has to be
 * called on the returned component before its buttons do anything.
 */
#include "content/sprites/SpriteArt.h"
#include "economy/CardWidgets.h"
#include "economy/Util.h"
#include "economy/bottom/BottomUpgrade.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

using cards::Child;
using cards::Label;

constexpr float kPanelHeight = 210;

// A page fills its parent, so both pages cover the same area and are swapped by switching one off
// and the other on.
GameObject* Page(const char* name, Transform* parent) {
    GameObject* go = GameObject::Create(name, parent);
    ui::RectTransform::Of(go)->StretchToParent();
    return go;
}

// One purchase column: a title, the bonus text, the button with its price, its shine, its flash
// and its purchase effect.
struct Column {
    ui::Text* desc = nullptr;
    ui::Button* button = nullptr;
    ui::Text* price = nullptr;
    GameObject* shine = nullptr;
    ui::Image* flash = nullptr;
    GameObject* particle = nullptr;
};

// `x` is the column's horizontal offset from the middle of the page; the two gold columns sit at
// -120 and 120. The names become object names, which by the panel's convention match the field
// each widget is stored in.
Column MakeColumn(Transform* page, float x, const char* title, const char* descName,
                  const char* buttonName, const char* priceName, const char* shineName,
                  const char* flashName, const char* particleName, int buttonSprite) {
    Column c;
    Label(title, page, {0.5f, 1}, {x, -28}, {220, 36}, 24)->SetText(title);
    c.desc = Label(descName, page, {0.5f, 1}, {x, -64}, {220, 36}, 28);
    c.button = cards::PriceButton(buttonName, page, {0.5f, 0}, {x, 60}, {200, 80}, buttonSprite);
    GameObject* go = c.button->gameObject;
    // The price, flash and effect are children of the button, so they move and hide together with
    // it.
    c.price = Label(priceName, &go->transform, {0.5f, 0.5f}, {0, 0}, {190, 70}, 26);
    c.shine = cards::Shine(shineName, c.button);
    // White with an alpha of 0 keeps the overlay invisible until Flash sets it to full white and
    // fades it out again.
    c.flash = cards::Overlay(flashName, &go->transform, {1, 1, 1, 0});

    c.particle =
        cards::Burst(particleName, &go->transform, kSpriteCircle, Color{1.0f, 0.86f, 0.3f, 1});
    return c;
}

}  // namespace

BottomUpgrade* BottomUpgrade::Build(Transform* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("bottomUpgrade", parent);
    ui::RectTransform::Of(root)->Set({0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, kPanelHeight});
    auto* back = root->AddComponent<ui::Image>();
    // Dark, as the texts on it are white.
    back->SetSprite(kSpritePanelDark);
    back->SetType(ui::ImageType::Sliced);
    auto* self = root->AddComponent<BottomUpgrade>();

    self->gunTab = Page("gunTab", &root->transform);
    const Column gold =
        MakeColumn(&self->gunTab->transform, -120, "GOLD BONUS", "goldBonusDropDesc",
                   "goldBonusDropButton", "goldBonusDropButtonDesc", "bonusGoldShineController",
                   "flashIncomeIMG", "upgradeIncomeParticle", kSpriteButtonOrange);
    self->goldBonusDropDesc = gold.desc;
    self->goldBonusDropButton = gold.button;
    self->goldBonusDropButtonDesc = gold.price;
    self->bonusGoldShineController = gold.shine;
    self->flashIncomeIMG = gold.flash;
    self->upgradeIncomeParticle = gold.particle;
    const Column away = MakeColumn(&self->gunTab->transform, 120, "OFFLINE INCOME",
                                   "offlineIncomeBonusDesc", "offlineIncomeBonusButton",
                                   "offlineIncomeBonusButtonDesc", "awayGoldShineController",
                                   "flashAwayIMG", "upgradeOfflineParticle", kSpriteButtonOrange);
    self->offlineIncomeBonusDesc = away.desc;
    self->offlineIncomeBonusButton = away.button;
    self->offlineIncomeBonusButtonDesc = away.price;
    self->awayGoldShineController = away.shine;
    self->flashAwayIMG = away.flash;
    self->upgradeOfflineParticle = away.particle;

    self->squadTab = Page("squadTab", &root->transform);
    // The health total takes the left half of the page, where the gold page has its first column,
    // and the purchase column stands on the right.
    self->hpContainer =
        Label("hpContainer", &self->squadTab->transform, {0.5f, 0.5f}, {-120, 0}, {220, 80}, 40);
    const Column hp = MakeColumn(&self->squadTab->transform, 120, "MAX HEALTH", "hpBonusDesc",
                                 "hpBonusButton", "hpBonusButtonDesc", "hpShineController",
                                 "flashHPIMG", "upgradeHPParticle", kSpriteButtonGreen);
    self->hpBonusDesc = hp.desc;
    self->hpBonusButton = hp.button;
    self->hpBonusButtonDesc = hp.price;
    self->hpShineController = hp.shine;
    self->flashHPIMG = hp.flash;
    self->upgradeHPParticle = hp.particle;
    // The page is hidden once it is filled, so the panel opens on the gold upgrades.
    self->squadTab->SetActive(false);

    // The button poppers are UI effects that come with their own component; until then the
    // buttons are their own poppers without a press animation.
    self->bonusGoldButtonPopper = gold.button->gameObject;
    self->awayGoldButtonPopper = away.button->gameObject;
    self->hpButtonPopper = hp.button->gameObject;
    // The fields are wired, but prices are still 0 and the labels that depend on them are empty
    // until the first CalculatePrices and UpdateButton.
    return self;
}

}  // namespace hf::game
