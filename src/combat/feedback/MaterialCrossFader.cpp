#include "combat/feedback/MaterialCrossFader.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {

void MaterialCrossFader::CrossFadeMaterial() {
    if (fadeRoutine.IsRunning()) {
        fadeRoutine.Stop();
        // The restart sets the colour the flash blends toward. "_Color" is each part's own base
        // colour: writing white there left a body hit twice in quick succession white for good,
        // because the fade then had nothing else to return to.
        for (MeshRenderer* r : renderers) {
            if (r) r->material().SetColor("_FlashColor", Color::White());
        }
    }
    fadeVal = initialFadeIntensity;
    // Routines only run on active components; an inactive body shows nothing anyway.
    if (!isActiveAndEnabled()) return;
    fadeRoutine = StartRoutine(this, Fade());
}

void MaterialCrossFader::CollectRenderers() {
    renderers.clear();
    gameObject->GetComponentsInChildren(renderers, true);
    // Each renderer gets its own material, with the blend and the flash colour in it, now: the
    // first hit of a fight must not copy materials or add properties.
    SetBlend(0);
    for (MeshRenderer* r : renderers) {
        if (r) r->material().SetColor("_FlashColor", Color::White());
    }
}

void MaterialCrossFader::OnDisable() {
    fadeRoutine.Stop();
    fadeVal = 0;
    SetBlend(0);
}

void MaterialCrossFader::SetBlend(float value) {
    for (MeshRenderer* r : renderers) {
        if (r) r->material().SetFloat("_Blend", value);
    }
}

Routine MaterialCrossFader::Fade() {
    while (fadeVal > 0) {
        // Never below 0: a negative blend would push the shader past its base colour.
        fadeVal = std::max(0.0f, fadeVal - std::clamp(Time::deltaTime() * fadeSpeed, 0.0f, 1.0f));
        SetBlend(fadeVal);
        co_await NextFrame();
    }
    SetBlend(0);
}

}  // namespace hf::game
