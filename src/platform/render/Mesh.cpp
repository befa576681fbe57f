/*
 * Translates between primitive kinds and their content-file names through one table indexed by the
 * enum value, so table and enum must keep the same order.
 */
#include "platform/render/Mesh.h"

namespace hf {

namespace {
constexpr const char* kNames[] = {"Box", "Sphere", "Capsule", "Cylinder", "Quad", "Plane"};
}

std::optional<MeshKind> MeshKindFromName(std::string_view name) {
    for (int i = 0; i < 6; ++i) {
        if (name == kNames[i]) return static_cast<MeshKind>(i);
    }
    return std::nullopt;
}

const char* MeshKindName(MeshKind kind) {
    const auto i = static_cast<unsigned>(kind);
    return i < 6 ? kNames[i] : "?";
}

}  // namespace hf
