#include "platform/backend/MeshBatch.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

namespace hf::backend {
namespace {

// A camera at the origin looking down +z (left-handed, as the game's cameras are).
class MeshBatchTest : public ::testing::Test {
  protected:
    void Begin(bool shadows = true) {
        RenderQuality q;
        q.shadows = shadows;
        batch.Begin(glm::lookAtLH(Vec3(0, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)),
                    glm::perspectiveLH(glm::radians(60.0f), 0.5625f, 0.1f, 200.0f), Vec3(0),
                    SceneLook{}, q);
    }
    static LitDraw At(Vec3 p, PrimitiveKind mesh = PrimitiveKind::Box) {
        LitDraw d;
        d.mesh = mesh;
        d.model = glm::translate(glm::mat4(1.0f), p);
        return d;
    }
    static float Z(const MeshBatch::Instance& in) { return in.model[14]; }
    static int Slot(PrimitiveKind mesh, SurfacePattern p = SurfacePattern::Plain) {
        return static_cast<int>(p) * MeshBatch::kMeshes + static_cast<int>(mesh);
    }
    MeshBatch batch;
};

// Opaque draws in view are batched by pattern and mesh, near first; what no view sees is dropped
// unless its shadow may fall into view; a slow machine without shadows casts nothing.
TEST_F(MeshBatchTest, BatchesNearFirstAndCullsWhatNothingSees) {
    for (const bool shadows : {true, false}) {
        Begin(shadows);
        batch.Add(At({0, 0, 30}));
        batch.Add(At({0, 0, 5}));
        batch.Add(At({0, 0, 12}));
        LitDraw tiles = At({0, 0, 8});
        tiles.pattern = static_cast<int>(SurfacePattern::Tiles);
        batch.Add(tiles);
        batch.Add(At({0, 0, -60}));  // far behind the camera and the sun's area
        batch.Add(At({0, 0, -3}));   // just behind the camera: its shadow may still show
        batch.Finish();
        SCOPED_TRACE(shadows ? "shadows" : "no shadows");
        const int box = Slot(PrimitiveKind::Box);
        EXPECT_EQ(batch.OpaqueCount(shadows, box), 3);
        EXPECT_EQ(batch.OpaqueCount(!shadows, box), 0);
        EXPECT_EQ(batch.OpaqueCount(shadows, Slot(PrimitiveKind::Box, SurfacePattern::Tiles)), 1);
        const auto& all = batch.instances();
        const int first = batch.OpaqueFirst(shadows, box);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first)]), 5.0f);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first + 1)]), 12.0f);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first + 2)]), 30.0f);
        const int boxMesh = static_cast<int>(PrimitiveKind::Box);
        EXPECT_EQ(batch.ShadowOnlyCount(boxMesh), shadows ? 1 : 0);
        if (shadows) {
            EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(batch.ShadowOnlyFirst(boxMesh))]),
                            -3.0f);
        }
        EXPECT_EQ(batch.accepted(), shadows ? 5 : 4);
        EXPECT_EQ(batch.culled(), shadows ? 1 : 2);
        EXPECT_EQ(static_cast<int>(all.size()), batch.accepted());
    }
}

// Transparent draws keep their order in runs that break on mesh, look or blending, after all
// the opaque ones in the upload.
TEST_F(MeshBatchTest, TransparentRunsKeepSubmissionOrder) {
    Begin();
    batch.Add(At({0, 0, 20}));
    LitDraw glass = At({0, 0, 6});
    glass.color.a = 0.5f;
    LitDraw spark = At({0, 0, 7}, PrimitiveKind::Quad);
    spark.additive = true;
    spark.pattern = static_cast<int>(SurfacePattern::SoftDisc);
    LitDraw smoke = spark;
    smoke.additive = false;
    for (const LitDraw& d : {glass, glass, spark, spark, spark, smoke, glass}) batch.Add(d);
    batch.Finish();
    struct Want {
        PrimitiveKind mesh;
        bool additive;
        int first, count;
    };
    const Want want[] = {{PrimitiveKind::Box, false, 0, 2},
                         {PrimitiveKind::Quad, true, 2, 3},
                         {PrimitiveKind::Quad, false, 5, 1},
                         {PrimitiveKind::Box, false, 6, 1}};
    ASSERT_EQ(batch.runs().size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        const MeshBatch::Run& r = batch.runs()[i];
        EXPECT_EQ(r.mesh, want[i].mesh) << i;
        EXPECT_EQ(r.additive, want[i].additive) << i;
        EXPECT_EQ(r.first, want[i].first) << i;
        EXPECT_EQ(r.count, want[i].count) << i;
    }
    EXPECT_EQ(batch.transparentStart(), 1);
    EXPECT_EQ(static_cast<int>(batch.instances().size()), 8);
    // A new pass starts empty.
    Begin();
    batch.Finish();
    EXPECT_TRUE(batch.instances().empty());
    EXPECT_TRUE(batch.runs().empty());
}

}  // namespace
}  // namespace hf::backend
