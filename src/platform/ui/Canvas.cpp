/*
 * Tells where a canvas stands in its tree, whether it shows and how far it is scaled, and keeps it
 * registered with the UI system while enabled. Position in the tree comes from walking up the
 * parent Transforms; only the root test is cached, keyed on the global structure epoch. A root
 * overlay canvas takes its scale from the CanvasScaler on the same object, computed afresh from
 * the screen size on each call.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace hf::ui {

bool Canvas::isRootCanvas() const {
    // Asked for every canvas and laid-out canvas rectangle each frame; what lies above changes
    // only when some object changes parent or components.
    const std::uint64_t epoch = GameObject::structureEpoch();
    // The stored value is epoch + 1, so the initial 0 means "not known yet" even while the epoch
    // itself is 0.
    if (rootKnownAt_ == epoch + 1) return isRoot_;
    isRoot_ = true;
    for (Transform* p = transform->parent(); p; p = p->parent()) {
        if (p->gameObject->GetComponent<Canvas>()) {
            isRoot_ = false;
            break;
        }
    }
    rootKnownAt_ = epoch + 1;
    return isRoot_;
}

Canvas* Canvas::rootCanvas() {
    Canvas* root = this;
    for (Transform* p = transform->parent(); p; p = p->parent()) {
        // No early exit: each canvas found higher up replaces the last, so the topmost wins.
        if (auto* c = p->gameObject->GetComponent<Canvas>()) root = c;
    }
    return root;
}

float Canvas::scaleFactor() const {
    // Nested canvases report 1 too, so code inside one asks rootCanvas() for the real factor.
    if (renderMode != RenderMode::ScreenSpaceOverlay || !isRootCanvas()) return 1;
    const auto* scaler = gameObject->GetComponent<CanvasScaler>();
    if (!scaler || !scaler->enabled()) return 1;
    return scaler->ComputeScale(Screen::width(), Screen::height());
}

bool Canvas::isVisible() const {
    if (!isActiveAndEnabled()) return false;
    for (Transform* p = transform->parent(); p; p = p->parent()) {
        const auto* c = p->gameObject->GetComponent<Canvas>();
        if (c && !c->enabled()) return false;
    }
    return true;
}

void Canvas::OnEnable() {
    UiSystem::Get().RegisterCanvas(this);
    RectTransform::Of(gameObject)->ApplyLocalPosition();
}

void Canvas::OnDisable() {
    // Find() may give nullptr, in which case there is nothing to unregister from.
    if (UiSystem* ui = UiSystem::Find()) ui->UnregisterCanvas(this);
}

std::uint32_t Canvas::SettingsHash() const {
    std::uint32_t h = HashCombine(static_cast<std::uint32_t>(renderMode), sortingOrder);
    h = HashCombine(h, static_cast<std::uint32_t>(Screen::width()));
    h = HashCombine(h, static_cast<std::uint32_t>(Screen::height()));
    // The camera's address is the setting: a different camera is a different layout.
    return HashBytes(&worldCamera, sizeof(worldCamera), h);  // NOLINT(bugprone-sizeof-expression)
}

float CanvasScaler::ComputeScale(int screenWidth, int screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
        screenHeight <= 0) {
        return 1;
    }
    const float logW = std::log2(static_cast<float>(screenWidth) / referenceResolution.x);
    const float logH = std::log2(static_cast<float>(screenHeight) / referenceResolution.y);
    const float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // With reference 540x960, a 1080x960 screen gives logs 1 and 0; match 0.5 yields 2^0.5, about
    // 1.41.
    return std::exp2(logW + (logH - logW) * m);
}

std::uint32_t CanvasScaler::SettingsHash() const {
    std::uint32_t h = HashCombine(0, static_cast<std::uint32_t>(uiScaleMode));
    h = HashBytes(&referenceResolution, sizeof(referenceResolution), h);
    h = HashBytes(&matchWidthOrHeight, sizeof(float), h);
    return HashBytes(&scaleFactor, sizeof(float), h);
}

}  // namespace hf::ui
