#pragma once
// The white hit flash of a character: its materials' "_Blend" jumps to the initial intensity and
// falls back to 0 frame by frame. The shader blends toward its flash colour by that amount.
#include <vector>

#include "platform/core/Component.h"
#include "platform/routine/Routine.h"

namespace hf {
class MeshRenderer;
}

namespace hf::game {

class MaterialCrossFader : public Component {
  public:
    std::vector<MeshRenderer*> renderers;
    float fadeSpeed = 6;  // blend per second
    float initialFadeIntensity = 1;
    float fadeVal = 0;
    RoutineHandle fadeRoutine;

    // A flash while one runs restarts it from the initial intensity.
    void CrossFadeMaterial();
    // Takes every mesh renderer of the object's tree (builders call it once the body is built).
    void CollectRenderers();

    // A body pooled mid-flash would come back still white.
    void OnDisable() override;

  private:
    Routine Fade();
    void SetBlend(float value);
};

}  // namespace hf::game
