#pragma once
// Characters made of primitive parts under a skeleton of transforms. The skeleton, the part of
// each bone (mesh, size, colour) and the optional hit box riding on it come from data
// (assets/anim/humanoid_rig.json); clips then pose the bones by their paths below the rig root.
//
//   { "bones": [ {"name": "Hips", "parent": "", "position": [0, 1, 0], "rotation": [0, 0, 0],
//                 "part": {"mesh": "Box", "size": [0.3, 0.2, 0.2], "offset": [0, 0, 0],
//                          "color": "#3a5f2aff"},
//                 "hitBox": {"shape": "box", "size": [0.3, 0.2, 0.2], "center": [0, 0, 0],
//                            "mass": 3}} ] }
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"

namespace hf {

class GameObject;
class MeshRenderer;

enum class HitBoxShape : unsigned char { Box, Capsule, Sphere };

struct RigPartDef {
    MeshKind mesh = MeshKind::Box;
    Vec3 size{0.2f, 0.2f, 0.2f};  // local scale of the part object
    Vec3 offset{0, 0, 0};         // from the bone
    Color color = Color::White();
};

struct RigHitBoxDef {
    HitBoxShape shape = HitBoxShape::Box;
    Vec3 size{0.2f, 0.2f, 0.2f};  // box extents; capsule: radius = x / 2, height = y
    Vec3 center{0, 0, 0};
    float mass = 1.0f;
};

struct RigBoneDef {
    std::string name;
    int parent = -1;  // index of an earlier bone, -1 for the root bone under the rig object
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    std::optional<RigPartDef> part;
    std::optional<RigHitBoxDef> hitBox;
    std::string path;  // "Hips/Spine/Chest", filled by the parser
};

struct RigDefinition {
    std::string name;
    std::vector<RigBoneDef> bones;
    int FindBone(std::string_view name) const;

    static std::shared_ptr<const RigDefinition> Parse(std::string_view text, std::string_view file,
                                                      std::vector<std::string>& errors);
    // From assets/anim, read once and kept; errors are logged under "anim" and give null.
    static std::shared_ptr<const RigDefinition> LoadAsset(std::string_view fileName);
};

// Sits on the rig's root object: the bones and parts the builder made, by definition index.
class Rig : public Component {
  public:
    std::shared_ptr<const RigDefinition> definition;
    std::vector<Transform*> bones;
    std::vector<MeshRenderer*> parts;  // null for bones without a part

    Transform* Bone(std::string_view name) const;
    // Every part's renderer shares this material unless the part has its own colour.
    void SetPartsColor(const Color& c);
};

struct RigBuildOptions {
    // Each part gets its own material instance (its colour) when true; otherwise parts of a
    // colour share one material, cheaper for crowds.
    bool instanceMaterials = false;
};

// Builds the skeleton and its parts under `root` (a Rig component is added to it). Hit boxes are
// left to the ragdoll, which owns the physics side.
Rig* BuildRig(GameObject* root, const std::shared_ptr<const RigDefinition>& def,
              const RigBuildOptions& options = {});

}  // namespace hf
