#include "platform/backend/MeshBatch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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
        EXPECT_EQ(batch.OpaqueCount(box), 3);
        EXPECT_EQ(batch.OpaqueCount(Slot(PrimitiveKind::Box, SurfacePattern::Tiles)), 1);
        const auto& all = batch.instances();
        const int first = batch.OpaqueFirst(box);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first)]), 5.0f);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first + 1)]), 12.0f);
        EXPECT_FLOAT_EQ(Z(all[static_cast<std::size_t>(first + 2)]), 30.0f);
        // Casters: the four in view that the sun's area holds and the one just behind.
        const int boxMesh = static_cast<int>(PrimitiveKind::Box);
        const int casters = batch.ShadowCount(true, boxMesh);
        EXPECT_EQ(batch.ShadowCount(false, boxMesh), 0);
        if (shadows) {
            EXPECT_GE(casters, 2);
            bool behind = false;
            for (int i = 0; i < casters; ++i) {
                behind =
                    behind ||
                    Z(all[static_cast<std::size_t>(batch.ShadowFirst(true, boxMesh) + i)]) == -3.0f;
            }
            EXPECT_TRUE(behind);
        } else {
            EXPECT_EQ(casters, 0);
        }
        EXPECT_EQ(batch.accepted(), shadows ? 5 : 4);
        EXPECT_EQ(batch.culled(), shadows ? 1 : 2);
        EXPECT_EQ(static_cast<int>(all.size()), 4 + casters);
    }
}

// Still casters go to their own list, and the key that says whether their cached shadow map
// still holds changes when one of them moves or comes and goes, but not when a moving one does.
// Batches go nearest surface first, whatever their pattern: a big wall close by covers the
// small far boxes, so its batch goes first even though its centre is farther than theirs.
TEST_F(MeshBatchTest, OpaqueBatchesGoNearestSurfaceFirst) {
    Begin();
    batch.Add(At({0, 0, 20}));  // plain boxes: the first slot
    batch.Add(At({1, 0, 14}));
    LitDraw wall = At({0, 0, 16});
    wall.model = glm::scale(wall.model, Vec3(12, 6, 12));  // its front face is at z = 10
    wall.pattern = static_cast<int>(SurfacePattern::Concrete);
    batch.Add(wall);
    LitDraw crate = At({0, 0, 12}, PrimitiveKind::Cylinder);
    crate.pattern = static_cast<int>(SurfacePattern::Planks);
    batch.Add(crate);
    batch.Finish();
    const auto& order = batch.opaqueOrder();
    const int wallSlot = Slot(PrimitiveKind::Box, SurfacePattern::Concrete);
    const int crateSlot = Slot(PrimitiveKind::Cylinder, SurfacePattern::Planks);
    const int boxSlot = Slot(PrimitiveKind::Box);
    ASSERT_EQ(order.size(), static_cast<std::size_t>(MeshBatch::kSlots));
    EXPECT_EQ(order[0], wallSlot);
    EXPECT_EQ(order[1], crateSlot);
    EXPECT_EQ(order[2], boxSlot);
    // Every slot once; the empty ones after the three that hold draws.
    std::vector<int> sorted(order.begin(), order.end());
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < MeshBatch::kSlots; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
    for (std::size_t i = 3; i < order.size(); ++i) EXPECT_EQ(batch.OpaqueCount(order[i]), 0);
}

TEST_F(MeshBatchTest, StillCastersKeepTheirShadowKeyUntilOneOfThemChanges) {
    auto build = [&](Vec3 stillAt, Vec3 movingAt, bool extraStill) {
        Begin();
        LitDraw still = At(stillAt);
        still.moving = false;
        batch.Add(still);
        if (extraStill) {
            LitDraw other = At({1, 0, 9}, PrimitiveKind::Cylinder);
            other.moving = false;
            batch.Add(other);
        }
        batch.Add(At(movingAt, PrimitiveKind::Capsule));
        batch.Finish();
        return batch.stillShadowKey();
    };
    const std::uint64_t key = build({0, 0, 6}, {0, 0, 8}, false);
    EXPECT_EQ(batch.ShadowCount(false, static_cast<int>(PrimitiveKind::Box)), 1);
    EXPECT_EQ(batch.ShadowCount(true, static_cast<int>(PrimitiveKind::Capsule)), 1);
    EXPECT_FLOAT_EQ(Z(batch.instances()[static_cast<std::size_t>(
                        batch.ShadowFirst(false, static_cast<int>(PrimitiveKind::Box)))]),
                    6.0f);
    EXPECT_EQ(build({0, 0, 6}, {0, 0, 8}, false), key);
    EXPECT_EQ(build({0, 0, 6}, {2, 0, 10}, false), key) << "a moving caster moved";
    EXPECT_NE(build({0, 0, 7}, {0, 0, 8}, false), key) << "a still caster moved";
    EXPECT_NE(build({0, 0, 6}, {0, 0, 8}, true), key) << "a still caster came";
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
    // The opaque box, then its entry among the sun's casters.
    EXPECT_EQ(batch.transparentStart(), 2);
    EXPECT_EQ(static_cast<int>(batch.instances().size()), 9);
    // A new pass starts empty.
    Begin();
    batch.Finish();
    EXPECT_TRUE(batch.instances().empty());
    EXPECT_TRUE(batch.runs().empty());
}

// A pass told how many draws are coming keeps its storage whatever kinds they turn out to be:
// all casters in view (each placed twice), all sparks, or every mesh and pattern in turn. A
// frame with more sparks and fewer walls than the last then takes no memory.
TEST_F(MeshBatchTest, RoomReservedForAPassHoldsAnyMixOfDraws) {
    constexpr int kDraws = 300;
    const MeshBatch::Instance* storage = nullptr;
    for (const char* mix : {"casters in view", "sparks", "every mesh and pattern"}) {
        SCOPED_TRACE(mix);
        const std::string kind = mix;
        Begin();
        batch.Reserve(kDraws);
        for (int i = 0; i < kDraws; ++i) {
            const auto mesh = kind == "every mesh and pattern"
                                  ? static_cast<PrimitiveKind>(i % MeshBatch::kMeshes)
                                  : PrimitiveKind::Box;
            LitDraw d =
                At({0.2f * static_cast<float>(i % 7 - 3), 0, 5.0f + 0.1f * static_cast<float>(i)},
                   mesh);
            if (kind == "sparks") {
                d.additive = true;
                d.pattern = static_cast<int>(SurfacePattern::SoftDisc);
            } else if (kind == "every mesh and pattern") {
                d.pattern = i % MeshBatch::kPatterns;
            }
            batch.Add(d);
        }
        batch.Finish();
        EXPECT_EQ(batch.accepted(), kDraws);
        if (storage == nullptr) storage = batch.instances().data();
        EXPECT_EQ(batch.instances().data(), storage);
    }
}

}  // namespace
}  // namespace hf::backend
