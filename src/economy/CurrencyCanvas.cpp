/*
 * Shows the wallet's gems and gold as two labels that are rewritten from the wallet's change
 * events. Build creates the objects but sets no text and subscribes to nothing; Initialize
 * connects the handlers and needs Player::instance to exist by then. The handlers are the only
 * code here that fills the labels.
 */
#include "economy/CurrencyCanvas.h"

#include <string>

#include "economy/Player.h"
#include "economy/Util.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace hf::game {
namespace {

ui::Text* MakeLabel(const char* name, Transform* parent, float y) {
    GameObject* go = GameObject::Create(name, parent);
    // The rows at -40 and -100 lie 60 apart and are 56 high, which leaves a gap of 4 between them.
    ui::RectTransform::Of(go)->Set({0, 1}, {0, 1}, {0, 1}, {24, y}, {480, 56});
    auto* text = go->AddComponent<ui::Text>();
    text->SetFontSize(40);
    text->SetAlignment(ui::TextAnchor::MiddleLeft);
    return text;
}

}  // namespace

CurrencyCanvas* CurrencyCanvas::Build(GameObject* parent) {
    ConstructionScope scope;
    GameObject* root = GameObject::Create("CurrencyCanvas", parent ? &parent->transform : nullptr);
    ui::RectTransform::Of(root)->StretchToParent();
    auto* self = root->AddComponent<CurrencyCanvas>();
    self->canvas = root->AddComponent<ui::Canvas>();
    self->canvas->sortingOrder = 5;
    self->gemText = MakeLabel("gemText", &root->transform, -40);
    self->goldText = MakeLabel("goldText", &root->transform, -100);
    return self;
}

void CurrencyCanvas::Awake() {
    // The first canvas keeps the slot; a later one still works but is not reachable through
    // `instance`.
    if (!instance) instance = this;
}

void CurrencyCanvas::OnDestroy() {
    subscriptions_.clear();
    if (instance == this) instance = nullptr;
}

void CurrencyCanvas::Initialize() {
    // A filled list marks the work as done. Without a player the list stays empty, so a later call
    // can still subscribe.
    if (!subscriptions_.empty() || !Player::instance) return;
    subscriptions_.push_back(
        Player::instance->onGemChanged.Subscribe(this, &CurrencyCanvas::Instance_onGemChanged));
    subscriptions_.push_back(
        Player::instance->onGoldChanged.Subscribe(this, &CurrencyCanvas::Instance_onGoldChanged));
}

void CurrencyCanvas::Instance_onGemChanged(std::int32_t gem) {
    if (gemText) gemText->SetTextFormat("Gem: %d <sprite=0>", static_cast<int>(gem));
}

void CurrencyCanvas::Instance_onGoldChanged(float gold) {
    // Formatted in place: gold changes with every coin picked up in a fight.
    if (goldText) {
        // The temporary string lives until the end of this statement, so its c_str() stays valid
        // during the call.
        goldText->SetTextFormat("Gold: %s <sprite=1>", Util::ChangeBigNumberToString(gold).c_str());
    }
}

}  // namespace hf::game
