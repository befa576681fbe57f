#include "platform/render/MeshRenderer.h"

#include "platform/render/RenderWorld.h"

namespace hf {

Material& MeshRenderer::material() {
    if (!instanced_) {
        sharedMaterial = sharedMaterial ? sharedMaterial->Clone() : std::make_shared<Material>();
        sharedMaterial->name += " (Instance)";
        instanced_ = true;
    }
    return *sharedMaterial;
}

void MeshRenderer::OnEnable() {
    RenderWorld::Get().Add(this);
}

void MeshRenderer::OnDisable() {
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

}  // namespace hf
