/*
 * Checks path tweens by stepping the fixture's engine and comparing the transform with positions
 * worked out by hand or from the Catmull-Rom closed form. The curve function is first tested on
 * its own, without an engine. The other tests start a path on the fixture's transform, advance it,
 * and read back position, facing and reported waypoints. They place the transform before making
 * the path, because the path begins where the transform stands. Linear easing is set on every
 * path, so time converts directly into distance.
 */
#include <vector>

#include "platform/tween/TweenFixture.h"

namespace hf::testing {
namespace {

using PathTest = TweenTest;

TEST(CatmullRom, ClosedFormValues) {
    const Vec3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 1, 0};
    ExpectNear(tween::CatmullRom(p0, p1, p2, p3, 0.0f), p1);
    ExpectNear(tween::CatmullRom(p0, p1, p2, p3, 1.0f), p2);
    // The midpoint weights are -1/16, 9/16, 9/16 and -1/16, so x = (9 + 18 - 3) / 16 = 1.5 and y =
    // (9 - 1) / 16 = 0.5.
    ExpectNear(tween::CatmullRom(p0, p1, p2, p3, 0.5f), {1.5f, 0.5f, 0});
    // Evenly spaced points on a line give uniform motion along it.
    const Vec3 d{1, 2, -1};
    for (float t : {0.2f, 0.6f, 0.9f}) {
        ExpectNear(tween::CatmullRom(-d, Vec3(0), d, 2.0f * d, t), d * t);
    }
}

TEST_F(PathTest, LinearPathMovesAtConstantSpeedThroughTheWaypoints) {
    tr.SetPosition({0, 0, 0});
    const Vec3 wps[] = {{2, 0, 0}, {2, 2, 0}};
    std::vector<int> reached;
    Tween t = DOPath(tr, wps, 2.0f, PathType::Linear)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .OnWaypointChange([&](int i) { reached.push_back(i); });
    Frames(1);
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);  // 4 units at 2 per second
    ExpectNear(tr.position(), {0.5f, 0, 0});
    // Index 0 is the starting position, reported on the first frame; wps[0] is therefore index 1.
    EXPECT_EQ(reached, (std::vector<int>{0}));
    Frames(4);
    // Five frames are 1.25 s, or 2.5 units: 2 along x to the corner, then 0.5 up the second side.
    ExpectNear(tr.position(), {2, 0.5f, 0});
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    Frames(3);
    EXPECT_EQ(tr.position(), Vec3(2, 2, 0));
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(t.IsActive());
}

TEST_F(PathTest, CatmullRomPathPassesThroughTheCurveAtItsSamples) {
    tr.SetPosition({0, 0, 0});
    const Vec3 wps[] = {{1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    const int res = 10;
    // The arc-length table the path should use, built from the closed form.
    const Vec3 pts[] = {{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    // The curve needs a neighbour on both sides of each segment. Past the ends, the nearest inner
    // point is mirrored through the end point: index -1 gives (-1, 0, 0) and index 4 gives (4, 1,
    // 0).
    auto at = [&](int i) {
        if (i < 0) return 2.0f * pts[0] - pts[1];
        if (i > 3) return 2.0f * pts[3] - pts[2];
        return pts[i];
    };
    std::vector<Vec3> samples{pts[0]};
    std::vector<float> dist{0};
    for (int s = 0; s < 3; ++s) {
        for (int k = 1; k <= res; ++k) {
            const Vec3 q = tween::CatmullRom(at(s - 1), at(s), at(s + 1), at(s + 2),
                                             static_cast<float>(k) / res);
            dist.push_back(dist.back() + glm::length(q - samples.back()));
            samples.push_back(q);
        }
    }
    const float length = dist.back();
    // Speed-based at the path's own length: one second for the whole path.
    DOPath(tr, wps, length).SetSpeedBased().SetEase(Ease::Linear);
    float time = 0;
    // Samples 10 and 30 fall on waypoints, the others inside a segment. Step takes a time
    // difference, so the time already reached is subtracted from each target.
    for (int j : {7, 10, 15, 22, 30}) {
        const float target = dist[static_cast<std::size_t>(j)] / length;
        engine.Step(target - time);
        time = target;
        SCOPED_TRACE(j);
        ExpectNear(tr.position(), samples[static_cast<std::size_t>(j)], 2e-4f);
    }
}

TEST_F(PathTest, ClosedLoopPathReachesTheStartEachLoopAndFacesTravel) {
    tr.SetPosition({0, 0, 0});
    // The sides add up to 16 units, so at speed 16 a loop takes one second and each frame covers
    // one side.
    const Vec3 wps[] = {{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}};  // first = the start
    std::vector<int> reached;
    Tween t = DOPath(tr, wps, 16.0f, PathType::Linear)
                  .SetSpeedBased()
                  .SetEase(Ease::Linear)
                  .SetClosedPath()
                  .SetLookAt(0)
                  .SetLoops(-1)
                  .OnWaypointChange([&](int i) { reached.push_back(i); });
    Frames(1);  // 4 units along +x
    EXPECT_FLOAT_EQ(t.Duration(false), 1.0f);
    ExpectNear(tr.forward(), {0, 0, 1});  // at the corner, heading to the next side
    Frames(1);
    ExpectNear(tr.position(), {4, 0, 4});
    ExpectNear(tr.forward(), {-1, 0, 0});
    Frames(2);  // back at the start
    ExpectNear(tr.position(), {0, 0, 0});
    Frames(1);
    // Five frames pass five corners after the start. The first waypoint coincides with the start
    // and is not reported twice, and closing the loop reports 0 again.
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3, 0, 1}));
    EXPECT_EQ(t.CompletedLoops(), 1);
}

TEST_F(PathTest, PausingAtAWaypointHoldsThePathUntilPlay) {
    tr.SetPosition({0, 0, 0});
    const Vec3 wps[] = {{1, 0, 0}, {2, 0, 0}};
    int pauses = 0, plays = 0;
    Tween t = DOPath(tr, wps, 2.0f, PathType::Linear).SetEase(Ease::Linear);
    t.OnWaypointChange([&](int i) {
         // Index 1 is wps[0], at x = 1. The pause comes from inside the path's own update and must
         // hold it exactly there.
         if (i == 1) DOPause(tr);
     })
        .OnPause([&] { ++pauses; })
        .OnPlay([&] { ++plays; });
    Frames(4);  // reaches x = 1 at 1 s
    ExpectNear(tr.position(), {1, 0, 0});
    Frames(4);
    ExpectNear(tr.position(), {1, 0, 0});
    EXPECT_EQ(pauses, 1);
    DOPlay(tr);
    Frames(1);
    ExpectNear(tr.position(), {1.25f, 0, 0});
    EXPECT_EQ(plays, 2);  // on start and on resume
}

TEST_F(PathTest, LocalRelativePathAndOpenPathOrientation) {
    GameObject* parent = GameObject::Create("p");
    parent->transform.SetPosition({10, 0, 0});
    tr.SetParent(&parent->transform, false);
    tr.SetLocalPosition({1, 0, 0});
    // Relative to the local start (1, 0, 0), this ends at local (1, 0, 2); the parent adds 10 to x
    // in world space.
    const Vec3 wps[] = {{0, 0, 2}};
    DOLocalPath(tr, wps, 1.0f, PathType::Linear)
        .SetRelative()
        .SetLookAt(0.5f)
        .SetEase(Ease::Linear);
    Frames(2);
    ExpectNear(tr.localPosition(), {1, 0, 1});
    ExpectNear(tr.position(), {11, 0, 1});
    ExpectNear(tr.forward(), {0, 0, 1});
    Frames(2);
    ExpectNear(tr.localPosition(), {1, 0, 2});
    ExpectNear(tr.forward(), {0, 0, 1});  // at the end it keeps facing along the path
}

}  // namespace
}  // namespace hf::testing
