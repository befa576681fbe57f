#pragma once
// Which primitive a renderer draws. The values follow the CPU primitive builder of the windowed
// backend in order, so the backend can cast between the two without a table.
#include <cstdint>
#include <optional>
#include <string_view>

namespace hf {

enum class MeshKind : std::uint8_t { Box, Sphere, Capsule, Cylinder, Quad, Plane };

// "Box", "Sphere", ... (as written in content files); nothing for an unknown name.
std::optional<MeshKind> MeshKindFromName(std::string_view name);
const char* MeshKindName(MeshKind kind);

}  // namespace hf
