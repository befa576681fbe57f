#include "platform/backend/PrimitiveMesh.h"

#include <cmath>
#include "platform/core/Math.h"

namespace hf::backend {
namespace {

void AddQuad(MeshData& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d, Vec3 n) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vec3& p : {a, b, c, d}) m.vertices.push_back({p, n});
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

MeshData Box() {
    MeshData m;
    const float h = 0.5f;
    // Each face: corners listed so that (b-a)x(c-a) points along the normal in a left-handed
    // frame, i.e. clockwise when seen from outside.
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    return m;
}

// A surface of revolution around y: rings of (radius, y, normal) profiles.
struct Ring {
    float radius, y;
    Vec2 normal;  // (radial, y)
};

MeshData Revolve(const std::vector<Ring>& rings, int segments) {
    MeshData m;
    for (const Ring& r : rings) {
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            const float cx = std::sin(a), cz = std::cos(a);
            m.vertices.push_back(
                {{r.radius * cx, r.y, r.radius * cz},
                 glm::normalize(Vec3{r.normal.x * cx, r.normal.y, r.normal.x * cz})});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (std::uint32_t i = 0; i + 1 < rings.size(); ++i) {
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = i * row + s, b = a + 1, c = a + row, d = c + 1;
            // Ring i is below ring i+1; with the angle growing from +z towards +x the outside
            // winds a, d, c / a, b, d clockwise.
            m.indices.insert(m.indices.end(), {a, d, c, a, b, d});
        }
    }
    return m;
}

MeshData Sphere(int rings, int segments) {
    std::vector<Ring> profile;
    for (int i = 0; i <= rings; ++i) {
        const float t = kPi * static_cast<float>(i) / static_cast<float>(rings) - kPi / 2;
        profile.push_back({0.5f * std::cos(t), 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    return Revolve(profile, segments);
}

MeshData Capsule(int capRings, int segments) {
    std::vector<Ring> profile;
    for (int i = 0; i <= capRings; ++i) {  // bottom hemisphere
        const float t = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capRings) - kPi / 2;
        profile.push_back(
            {0.5f * std::cos(t), -0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    for (int i = 0; i <= capRings; ++i) {  // top hemisphere
        const float t = (kPi / 2) * static_cast<float>(i) / static_cast<float>(capRings);
        profile.push_back(
            {0.5f * std::cos(t), 0.5f + 0.5f * std::sin(t), {std::cos(t), std::sin(t)}});
    }
    return Revolve(profile, segments);
}

MeshData Cylinder(int segments) {
    MeshData m = Revolve({{0.5f, -1, {1, 0}}, {0.5f, 1, {1, 0}}}, segments);
    for (const float y : {-1.0f, 1.0f}) {  // caps
        const auto centre = static_cast<std::uint32_t>(m.vertices.size());
        const Vec3 n{0, y, 0};
        m.vertices.push_back({{0, y, 0}, n});
        for (int s = 0; s <= segments; ++s) {
            const float a = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            m.vertices.push_back({{0.5f * std::sin(a), y, 0.5f * std::cos(a)}, n});
        }
        for (std::uint32_t s = 0; s < static_cast<std::uint32_t>(segments); ++s) {
            const std::uint32_t a = centre + 1 + s, b = a + 1;
            if (y > 0) {
                m.indices.insert(m.indices.end(), {centre, a, b});
            } else {
                m.indices.insert(m.indices.end(), {centre, b, a});
            }
        }
    }
    return m;
}

}  // namespace

MeshData BuildPrimitive(PrimitiveKind kind) {
    switch (kind) {
        case PrimitiveKind::Box:
            return Box();
        // Few rings and segments: a body is dozens of parts a few pixels across, a software
        // rasteriser sets up every triangle on one thread and shades whole 4x4 blocks along
        // each edge. Lighting per pixel keeps them round on screen.
        case PrimitiveKind::Sphere:
            return Sphere(6, 12);
        case PrimitiveKind::Capsule:
            return Capsule(3, 8);
        case PrimitiveKind::Cylinder:
            return Cylinder(12);
        case PrimitiveKind::Quad: {
            MeshData m;
            AddQuad(m, {-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0},
                    {0, 0, -1});
            return m;
        }
        case PrimitiveKind::Plane: {
            MeshData m;
            AddQuad(m, {-5, 0, -5}, {-5, 0, 5}, {5, 0, 5}, {5, 0, -5}, {0, 1, 0});
            return m;
        }
        case PrimitiveKind::Count:
            break;
    }
    return {};
}

}  // namespace hf::backend
