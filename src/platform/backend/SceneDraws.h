#pragma once
// What one camera draws of the render world, as lit draws in a render list: the mesh renderers
// its culling mask lets through, every live particle as a soft disc facing the camera, and each
// trail segment as a thin glowing box. No graphics API is involved, so the list can be built and
// measured without a window.
namespace hf {
class Camera;
class RenderWorld;
}  // namespace hf

namespace hf::backend {

class MeshBatch;

void CollectSceneDraws(const Camera& camera, const RenderWorld& world, MeshBatch& batch);

}  // namespace hf::backend
