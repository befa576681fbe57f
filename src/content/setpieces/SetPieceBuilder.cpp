#include "content/setpieces/SetPieceBuilder.h"

#include "content/setpieces/MapTheme.h"

#include <array>
#include <utility>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace hf::game {

namespace {

struct NamedShape {
    std::string_view id;
    PropShape shape;
};

// Heights are chosen against the soldier's crouch (about 1.1 units): cover hides a crouching
// man and leaves a standing one exposed, walls hide anyone.
const std::array<NamedShape, 8> kShapes{{
    {"crate_cover", {MeshKind::Box, {1.4f, 1.2f, 1.0f}, {0.55f, 0.40f, 0.22f, 1}}},
    {"barrier_cover", {MeshKind::Box, {2.4f, 1.1f, 0.5f}, {0.62f, 0.62f, 0.58f, 1}}},
    {"sandbag_cover", {MeshKind::Box, {2.0f, 0.9f, 0.7f}, {0.66f, 0.58f, 0.40f, 1}}},
    {"wall_concrete", {MeshKind::Box, {6.0f, 3.0f, 0.4f}, {0.50f, 0.50f, 0.52f, 1}}},
    {"container", {MeshKind::Box, {2.4f, 2.6f, 6.0f}, {0.20f, 0.38f, 0.55f, 1}}},
    {"barrel", {MeshKind::Cylinder, {0.8f, 1.1f, 0.8f}, {0.70f, 0.18f, 0.12f, 1}}},
    {"pillar", {MeshKind::Box, {0.8f, 4.0f, 0.8f}, {0.45f, 0.45f, 0.45f, 1}}},
    {"floor_slab", {MeshKind::Box, {30.0f, 0.2f, 40.0f}, {0.30f, 0.32f, 0.30f, 1}}},
}};

}  // namespace

const PropShape* FindPropShape(std::string_view id) {
    for (const NamedShape& s : kShapes) {
        if (s.id == id) return &s.shape;
    }
    return nullptr;
}

GameObject* BuildProp(const AuthoredProp& prop, Transform* setPiece, const MapTheme* theme,
                      int variant) {
    const PropShape* shape = FindPropShape(prop.prop);
    if (!shape) return nullptr;
    const Vec3 size =
        (prop.size.x > 0 && prop.size.y > 0 && prop.size.z > 0) ? prop.size : shape->size;

    GameObject* root = GameObject::Create(prop.prop, setPiece);
    root->transform.SetLocalPosition(prop.position);
    root->transform.SetLocalEulerAngles(prop.rotation);

    // The mesh is a child scaled to the size, so the root keeps unit scale and whatever is
    // attached to it later is not stretched. The collider sits on the root at the same size.
    GameObject* body = GameObject::Create("Mesh", &root->transform);
    body->transform.SetLocalPosition({0, size.y * 0.5f, 0});
    body->transform.SetLocalScale(size);
    MeshRenderer* renderer = body->AddComponent<MeshRenderer>();
    renderer->mesh = shape->mesh;
    // The ground only receives: its own shadow would cover the whole map and hide nothing.
    renderer->castShadows = prop.prop != "floor_slab";
    MaterialPtr paint = theme ? PaintFor(*theme, prop.prop, variant) : nullptr;
    renderer->SetSharedMaterial(paint ? paint
                                      : std::make_shared<Material>("Standard", shape->color));

    BoxCollider* collider = root->AddComponent<BoxCollider>();
    collider->size = size;
    collider->center = {0, size.y * 0.5f, 0};
    return root;
}

}  // namespace hf::game
