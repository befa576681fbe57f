#pragma once
// How a scene is lit and how much the renderer may spend on it. Each map sets its own sun, sky
// and fog when it loads; the quality part (shadows, effect counts) comes from the command line or
// the preferences, so a slow machine can turn the expensive parts off. The null renderer keeps the
// same values, so tests can read what a map asked for.
#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf {

struct SceneLook {
    Vec3 sunDirection{0.45f, -0.75f, 0.5f};  // the way the light travels
    Color sun{1.0f, 0.95f, 0.86f, 1.0f};
    // Hemisphere ambient: what faces up sees, what faces down sees.
    Color skyAmbient{0.48f, 0.56f, 0.68f, 1.0f};
    Color groundAmbient{0.30f, 0.27f, 0.24f, 1.0f};
    // The sky gradient, from the horizon up; fog fades to the horizon colour.
    Color skyHorizon{0.74f, 0.82f, 0.9f, 1.0f};
    Color skyZenith{0.26f, 0.45f, 0.75f, 1.0f};
    float fogStart = 22.0f;    // metres from the eye, range 0..fogEnd
    float fogEnd = 85.0f;      // metres, above fogStart
    float fogDensity = 0.85f;  // 0 = no fog, 1 = the far geometry vanishes in the haze
};

struct RenderQuality {
    bool shadows = true;
    // Side of the square sun shadow map in texels (256..4096); small keeps software drawing fast.
    int shadowMapSize = 512;
    // Half the width in metres of the area around the view that casts shadows.
    float shadowRadius = 16.0f;
    // Fraction of the window's width and height the 3D scene is drawn at (0.25..1) before it is
    // scaled up; the UI is always drawn at full size. Below 1 a software renderer shades far
    // fewer pixels for a slightly softer scene.
    float sceneScale = 0.75f;
    // Scales how many particles each effect spawns (0..1); heavy effects stay off below 1.
    float effectAmount = 1.0f;
    bool heavyEffects = true;

    // The cheap setting for slow machines: no shadows, fewer particles, no heavy effects, and
    // the scene at fewer pixels.
    static RenderQuality Low() {
        RenderQuality q;
        q.shadows = false;
        q.sceneScale = 0.6f;
        q.effectAmount = 0.5f;
        q.heavyEffects = false;
        return q;
    }
};

}  // namespace hf
