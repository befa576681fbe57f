#pragma once
// The scenery of a set piece: cover, walls and props, each a primitive mesh with a static box
// collider, so enemy bullets stop on cover and the soldier stands behind something solid.
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Mesh.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf

namespace hf::game {

struct MapTheme;

// How one prop id looks when the map does not size it.
struct PropShape {
    MeshKind mesh = MeshKind::Box;
    Vec3 size{1, 1, 1};
    Color color = Color::White();
};

// One prop as the map scene places it (local to its set piece).
struct AuthoredProp {
    std::string prop;  // template id of kind "prop"
    Vec3 position{0, 0, 0};
    Vec3 rotation{0, 0, 0};  // Euler degrees
    Vec3 size{0, 0, 0};      // zero: the prop's own size
};

// The shape of a prop id, or none for an id the builder cannot make.
const PropShape* FindPropShape(std::string_view id);

// Builds the prop under `setPiece`: the mesh sits on the ground at `position`, its collider
// matches the drawn size, and the map's theme (when given) paints it; `variant` picks among the
// theme's paints for the prop. Returns the prop's object (never null for a known id).
GameObject* BuildProp(const AuthoredProp& prop, Transform* setPiece,
                      const MapTheme* theme = nullptr, int variant = 0);

}  // namespace hf::game
