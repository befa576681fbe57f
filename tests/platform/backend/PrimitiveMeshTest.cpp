/*
 * Checks the geometry that BuildPrimitive returns, as plain vertex and index data with no window
 * or GL context needed. One test takes the index list of each kind in triples and compares the
 * winding with the vertex normals; the other compares the largest coordinates of five kinds with
 * fixed sizes. The two share no state.
 */
#include <gtest/gtest.h>

#include "platform/backend/PrimitiveMesh.h"

namespace hf::backend {
namespace {

// Every triangle must wind clockwise seen from outside, which in our left-handed frame makes
// (b - a) x (c - a) point outwards, the way the vertex normals point.
TEST(PrimitiveMesh, TrianglesFaceOutwardsAndNormalsAreUnit) {
    // Relies on the kinds being numbered from 0 up to Count, so a kind added before Count is
    // covered without a change here.
    for (int k = 0; k < static_cast<int>(PrimitiveKind::Count); ++k) {
        const MeshData m = BuildPrimitive(static_cast<PrimitiveKind>(k));
        ASSERT_FALSE(m.indices.empty()) << k;
        ASSERT_EQ(m.indices.size() % 3, 0u);
        int inward = 0, counted = 0;
        for (std::size_t i = 0; i < m.indices.size(); i += 3) {
            const MeshVertex& a = m.vertices[m.indices[i]];
            const MeshVertex& b = m.vertices[m.indices[i + 1]];
            const MeshVertex& c = m.vertices[m.indices[i + 2]];
            const Vec3 face = glm::cross(b.position - a.position, c.position - a.position);
            if (glm::length(face) < 1e-7f) continue;  // degenerate pole triangles
            ++counted;
            // Only the sign matters, so the normals are summed and not averaged; a result of
            // exactly 0 counts as inward.
            if (glm::dot(face, a.normal + b.normal + c.normal) <= 0) ++inward;
        }
        // If all triangles were skipped as degenerate, inward would stay 0 and the next check
        // would pass for nothing.
        EXPECT_GT(counted, 0) << k;
        EXPECT_EQ(inward, 0) << "kind " << k;
        for (const MeshVertex& v : m.vertices) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(PrimitiveMesh, ExtentsMatchTheConventionalSizes) {
    struct Case {
        PrimitiveKind kind;
        Vec3 max;
    };
    const Case cases[] = {{PrimitiveKind::Box, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveKind::Sphere, {0.5f, 0.5f, 0.5f}},
                          {PrimitiveKind::Capsule, {0.5f, 1.0f, 0.5f}},
                          {PrimitiveKind::Cylinder, {0.5f, 1.0f, 0.5f}},
                          {PrimitiveKind::Plane, {5, 0, 5}}};
    for (const Case& c : cases) {
        Vec3 hi{-1e9f};
        for (const MeshVertex& v : BuildPrimitive(c.kind).vertices) hi = glm::max(hi, v.position);
        EXPECT_NEAR(hi.x, c.max.x, 1e-3f);
        EXPECT_NEAR(hi.y, c.max.y, 1e-3f);
        EXPECT_NEAR(hi.z, c.max.z, 1e-3f);
    }
}

}  // namespace
}  // namespace hf::backend
