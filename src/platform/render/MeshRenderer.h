#pragma once
// Draws one primitive mesh with one material at its object's transform. The null renderer only
// keeps the list, so tests can read the colour a renderer would show.
#include "platform/core/Component.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hf {

class MeshRenderer : public Component {
  public:
    MeshKind mesh = MeshKind::Box;
    bool castShadows = true;
    bool receiveShadows = true;

    // The material as authored, possibly shared with other renderers.
    MaterialPtr sharedMaterial;
    // This renderer's own material: the first call clones the shared one (or makes a default
    // one), later calls return the same instance.
    Material& material();
    bool hasInstanceMaterial() const { return instanced_; }
    // The material the renderer would draw with (never null once either was set).
    const Material* drawnMaterial() const { return sharedMaterial.get(); }
    void SetSharedMaterial(MaterialPtr m) {
        sharedMaterial = std::move(m);
        instanced_ = false;
    }

    // Inside some camera's view, as the last drawn frame found; the null renderer keeps true.
    bool isVisible = true;

    void OnEnable() override;
    void OnDisable() override;

  private:
    bool instanced_ = false;
};

}  // namespace hf
