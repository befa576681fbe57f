/*
 * Restarts an age counter on enable and, each frame until it reaches duration, writes a squared
 * fall-off of it to the image's alpha.
 */
#include "platform/ui/UiFlash.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"

namespace hf::ui {

float UiFlash::alpha() const {
    const float t = duration > 0 ? std::clamp(age_ / duration, 0.0f, 1.0f) : 1.0f;
    // Eases out: bright at once, then a quick fall.
    const float left = 1.0f - t;
    return peak * left * left;
}

void UiFlash::OnEnable() {
    if (!image_) image_ = gameObject->GetComponent<Image>();
    age_ = 0;
    Apply();
}

void UiFlash::Update() {
    // The step that passes duration still applies, clamped to 0, so no faint image remains.
    if (age_ >= duration) return;
    age_ += Time::unscaledDeltaTime();
    Apply();
}

void UiFlash::Apply() {
    if (image_) image_->SetAlpha(alpha());
}

}  // namespace hf::ui
