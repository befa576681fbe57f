#pragma once
// CPU geometry of the primitive meshes the game is built from. Sizes follow the usual engine
// conventions: box 1×1×1, sphere of diameter 1, capsule and cylinder 2 tall with radius 0.5
// (along y), quad 1×1 in the xy plane facing -z, plane 10×10 in the xz plane facing +y.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace hf::backend {

enum class PrimitiveKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Quad, Plane, Count };

struct MeshVertex {
    Vec3 position;
    Vec3 normal;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;  // triangles, clockwise seen from outside (left-handed)
};

MeshData BuildPrimitive(PrimitiveKind kind);

}  // namespace hf::backend
