// How each kind of tween writes its value: transforms, shakes, jumps, paths and accessors.
#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace hf {

namespace {
Vec3 Snap(const Vec3& v, bool on) {
    return on ? glm::round(v) : v;
}

// Drawing the height z and the angle evenly spreads directions evenly over the sphere, because
// equal slices of height cover equal area. The max keeps rounding from handing sqrt a negative
// number near the poles.
Vec3 RandomUnit(RandomSource& rng) {
    const float z = rng.Range(-1.0f, 1.0f);
    const float a = rng.Range(0.0f, 6.28318530718f);
    const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

namespace tween {
// The curve is at p1 for t = 0 and at p2 for t = 1; p0 and p3 only bend it. The tangent at p1 is
// half of p2 - p0, so neighbouring segments join without a corner.
Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    const float t2 = t * t;
    const float t3 = t2 * t;
    return 0.5f * ((2.0f * p1) + (p2 - p0) * t + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * t3);
}
}  // namespace tween

// Takes both times because shakes follow the uneased t while the other kinds follow p. An ease may
// push p outside 0..1, and plain values then extrapolate: from 2 to 4 at p = 1.1 gives 4.2.
void TweenManager::Apply(std::uint32_t dense, float t, float p) {
    Hot& h = hot_[dense];
    Transform* o = h.object;
    const bool snap = (h.flags & kSnapping) != 0;
    const Vec3 from(h.from);
    const Vec3 to(h.to);
    switch (h.kind) {
        case Kind::Move:
        case Kind::LocalMove: {
            const bool world = h.kind == Kind::Move;
            Vec3 v = Snap(from + (to - from) * p, snap);
            if (h.flags & kMasked) {
                // Leave the other axes to whatever else moves them.
                Vec3 cur = world ? o->position() : o->localPosition();
                const std::uint8_t mask = meta_[dense].axisMask;
                for (int k = 0; k < 3; ++k) {
                    // A mask of 5 writes x and z and puts y back as just read.
                    if (mask & (1u << k)) cur[k] = v[k];
                }
                v = cur;
            }
            if (world) {
                o->SetPosition(v);
            } else {
                o->SetLocalPosition(v);
            }
            break;
        }
        case Kind::Scale:
            o->SetLocalScale(Snap(from + (to - from) * p, snap));
            break;
        case Kind::Rotate:
            o->SetEulerAngles(from + (to - from) * p);
            break;
        case Kind::LocalRotate:
            o->SetLocalEulerAngles(from + (to - from) * p);
            break;
        case Kind::RotateQuat:
        case Kind::LookAt:
            // slerp takes the shorter way round, so these kinds turn by at most half a circle
            // between their end poses; the Euler kinds above can make full turns.
            o->SetRotation(glm::slerp(ToQuat(h.from), ToQuat(h.to), p));
            break;
        case Kind::LocalRotateQuat:
            o->SetLocalRotation(glm::slerp(ToQuat(h.from), ToQuat(h.to), p));
            break;
        case Kind::ShakePosition:
        case Kind::ShakeScale:
            RenderShake(dense, t);
            break;
        case Kind::Jump:
        case Kind::LocalJump: {
            const Meta& m = meta_[dense];
            Vec3 v = from + (to - from) * p;
            // Each hop is a parabola over its share of the progress.
            const float hops = std::clamp(p, 0.0f, 1.0f) * m.extra.y;
            // With 2 jumps, p = 0.25 gives hops = 0.5 and f = 0.5, so the height added is exactly
            // the power. At p = 1 hops is whole and f is 0, which lands on the end value. Only the
            // hops are clamped, so an overshooting ease still carries the travel past the end but
            // starts no further hop.
            const float f = hops - std::floor(hops);
            v.y += m.extra.x * 4.0f * f * (1.0f - f);
            v = Snap(v, snap);
            if (h.kind == Kind::Jump) {
                o->SetPosition(v);
            } else {
                o->SetLocalPosition(v);
            }
            break;
        }
        case Kind::Path:
        case Kind::LocalPath:
            RenderPath(dense, p);
            break;
        case Kind::Value: {
            const Meta& m = meta_[dense];
            Vec4 v = h.from + (h.to - h.from) * p;
            if (snap) v = glm::round(v);
            Accessor& a = accessors_[m.accessor];
            if (a.set) a.set(v);
            break;
        }
        case Kind::Sequence:
            // The eased progress is turned back into seconds on the sequence's own timeline, so an
            // ease on a sequence warps the time its children see.
            RenderSequence(h.slot, p * h.duration);
            break;
        case Kind::Callback:
            break;
    }
}

// ---- shakes ----

Vec3 TweenManager::NextShakeOffset(Meta& m, int point) {
    // Each call advances m.dir and m.rng, so points must be requested in rising order, once each.
    if (point >= m.segments) return Vec3(0.0f);  // the last point is the rest pose
    if (point <= 1) {
        m.dir = RandomUnit(m.rng);
    } else {
        // Swing back the other way, turned by up to `randomness` degrees.
        const Vec3 back = -m.dir;
        Vec3 axis = glm::cross(back, RandomUnit(m.rng));
        // The axis must be perpendicular to `back` and not near zero, or normalising it would give
        // NaN. The two fallbacks cover a random vector parallel to `back`, then a `back` that is
        // itself vertical.
        if (glm::dot(axis, axis) < 1e-8f) axis = glm::cross(back, math::kUp);
        if (glm::dot(axis, axis) < 1e-8f) axis = math::kRight;
        const float angle = m.rng.Range(-m.randomness, m.randomness);
        m.dir = glm::normalize(math::AngleAxis(angle, glm::normalize(axis)) * back);
    }
    // With 10 segments the fade is 0.9 at point 1 and 0.1 at point 9.
    const float fade =
        m.fadeOut ? static_cast<float>(m.segments - point) / static_cast<float>(m.segments) : 1.0f;
    return m.dir * m.extra * fade;
}

void TweenManager::RenderShake(std::uint32_t dense, float t) {
    Hot& h = hot_[dense];
    Meta& m = meta_[dense];
    const int n = m.segments;
    const float pos = std::clamp(t, 0.0f, 1.0f) * static_cast<float>(n);
    // At t = 1 pos equals n; the min keeps the last segment with f = 1, so the shake ends on its
    // rest point. With no segments, seg is -1 and f is 1, and both offsets are zero, which writes
    // the starting value.
    const int seg = std::min(static_cast<int>(pos), n - 1);
    const float f = pos - static_cast<float>(seg);
    // On the first render, or when time has moved back to an earlier segment, the chain starts
    // again from rest with new random directions, so a shake played backwards does not retrace its
    // path.
    if (m.segment < 0 || seg < m.segment) {
        m.segment = 0;
        m.offA = Vec3(0.0f);
        m.offB = NextShakeOffset(m, 1);
    }
    // A long frame may skip segments, but they are still generated one by one, since each
    // direction derives from the one before.
    while (m.segment < seg) {
        ++m.segment;
        m.offA = m.offB;
        m.offB = NextShakeOffset(m, m.segment + 1);
    }
    const Vec3 v = Snap(Vec3(h.from) + m.offA + (m.offB - m.offA) * f, (h.flags & kSnapping) != 0);
    if (h.kind == Kind::ShakeScale) {
        h.object->SetLocalScale(v);
    } else {
        h.object->SetLocalPosition(v);
    }
}

// ---- paths ----

Vec3 TweenManager::PathPoint(const PathData& path, int segment, float u) {
    const auto& pts = path.points;
    const int n = static_cast<int>(pts.size());
    auto at = [&](int i) -> Vec3 {
        // The double modulo also wraps negative indices: with 4 points, -1 becomes 3.
        if (path.closed) return pts[static_cast<std::size_t>(((i % n) + n) % n)];
        // Open ends continue straight, so the curve leaves and reaches them smoothly.
        if (i < 0) return 2.0f * pts[0] - pts[1];
        if (i >= n)
            return 2.0f * pts[static_cast<std::size_t>(n - 1)] -
                   pts[static_cast<std::size_t>(n - 2)];
        return pts[static_cast<std::size_t>(i)];
    };
    const Vec3 p1 = at(segment);
    const Vec3 p2 = at(segment + 1);
    if (path.type == PathType::Linear) return p1 + (p2 - p1) * u;
    return tween::CatmullRom(at(segment - 1), p1, p2, at(segment + 2), u);
}

Vec3 TweenManager::PathPointAt(const PathData& path, float distance) {
    if (path.points.empty()) return Vec3(0.0f);
    if (path.table.size() < 2) return path.points[0];
    const float d = std::clamp(distance, 0.0f, path.length);
    // The table maps distance to curve parameter, which keeps speed even along uneven segments.
    // upper_bound less one is the last sample not beyond d; at the full length it would be the
    // final entry, so the clamp leaves room for j + 1.
    auto it = std::upper_bound(path.table.begin(), path.table.end(), d);
    auto j = static_cast<int>(it - path.table.begin()) - 1;
    j = std::clamp(j, 0, static_cast<int>(path.table.size()) - 2);
    const auto ju = static_cast<std::size_t>(j);
    const float span = path.table[ju + 1] - path.table[ju];
    const float f = span > 0.0f ? (d - path.table[ju]) / span : 0.0f;
    const int seg = j / path.resolution;
    const int k = j % path.resolution;
    // With 10 samples per segment, j = 23 and f = 0.5 give segment 2 at u = 0.35.
    return PathPoint(path, seg, (static_cast<float>(k) + f) / static_cast<float>(path.resolution));
}

void TweenManager::BuildPath(std::uint32_t dense) {
    Hot& h = hot_[dense];
    Meta& m = meta_[dense];
    if (m.path == kNone) m.path = paths_.Acquire();
    PathData& p = paths_[m.path];
    const Vec3 start = h.kind == Kind::Path ? h.object->position() : h.object->localPosition();
    const bool rel = (h.flags & kRelative) != 0;
    p.points.clear();
    p.points.push_back(start);
    for (const Vec3& w : p.input) {
        // Relative waypoints are offsets from the start point, not from the previous waypoint.
        const Vec3 v = rel ? start + w : w;
        // A first waypoint on the start point is the start point (no empty segment, no double
        // waypoint callback).
        if (p.points.size() == 1 && glm::length(v - start) < 1e-4f) continue;
        p.points.push_back(v);
    }
    const int n = static_cast<int>(p.points.size());
    p.closed = (h.flags & kClosedPath) && n >= 2;
    p.type = m.pathType;
    p.resolution = m.pathType == PathType::Linear ? 1 : m.resolution;
    // Four points make 3 segments when open and 4 when closed, the last one leading back to the
    // start.
    const int segments = n < 2 ? 0 : (p.closed ? n : n - 1);
    p.table.clear();
    p.table.push_back(0.0f);
    Vec3 prev = p.points[0];
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= p.resolution; ++k) {
            const Vec3 q =
                PathPoint(p, s, static_cast<float>(k) / static_cast<float>(p.resolution));
            p.table.push_back(p.table.back() + glm::length(q - prev));
            prev = q;
        }
    }
    p.length = p.table.back();
    p.waypointDistance.clear();
    for (int i = 0; i < n; ++i) {
        // Point i sits at sample i * resolution. Entry 0 is the start point itself, at distance 0,
        // so it counts as waypoint 0.
        const auto at = static_cast<std::size_t>(i * p.resolution);
        p.waypointDistance.push_back(at < p.table.size() ? p.table[at] : p.length);
    }
    p.nextWaypoint = 0;
}

void TweenManager::RenderPath(std::uint32_t dense, float progress) {
    // Waypoint callbacks may start or remove tweens and so move the arrays; the tween is found
    // again by slot and serial, and the references below end with their block.
    const std::uint32_t slot = hot_[dense].slot;
    const std::uint32_t serial = meta_[dense].serial;
    float d;
    {
        Hot& h = hot_[dense];
        Meta& m = meta_[dense];
        const PathData& path = paths_[m.path];
        d = std::clamp(progress, 0.0f, 1.0f) * path.length;
        const Vec3 pos = PathPointAt(path, d);
        const bool world = h.kind == Kind::Path;
        if (world) {
            h.object->SetPosition(Snap(pos, (h.flags & kSnapping) != 0));
        } else {
            h.object->SetLocalPosition(Snap(pos, (h.flags & kSnapping) != 0));
        }
        if ((h.flags & kLookAt) && path.length > 0.0f) {
            const float eps = std::max(m.lookAhead, 1e-3f) * path.length;
            Vec3 dir;
            if (path.closed) {
                dir = PathPointAt(path, std::fmod(d + eps, path.length)) - pos;
            } else {
                dir = PathPointAt(path, std::min(d + eps, path.length)) - pos;
                // At the end of an open path there is nothing ahead to look at, so the direction
                // comes from a point just behind.
                if (glm::dot(dir, dir) < 1e-12f) {
                    dir = pos - PathPointAt(path, std::max(d - 1e-3f * path.length, 0.0f));
                }
            }
            if (h.flags & kBackwards) dir = -dir;
            if (m.pathMode == PathMode::TopDown2D) dir.y = 0.0f;
            if (glm::dot(dir, dir) > 1e-12f) {
                const Quat q = math::LookRotation(dir, m.up);
                if (world) {
                    h.object->SetRotation(q);
                } else {
                    h.object->SetLocalRotation(q);
                }
            }
        }
        if (silent_ || (h.flags & kBackwards)) return;
    }
    // One frame can pass several waypoints, so this loops until the next one lies ahead, looking
    // everything up afresh after each callback.
    for (;;) {
        if (!Alive(slot, serial)) return;
        const std::uint32_t dn = slots_[slot].dense;
        if (!(hot_[dn].flags & kPlaying)) return;  // a waypoint callback paused it
        PathData& path = paths_[meta_[dn].path];
        const auto next = static_cast<std::size_t>(path.nextWaypoint);
        if (next >= path.waypointDistance.size() || path.waypointDistance[next] > d + 1e-4f) {
            return;
        }
        // Advanced before the callback, so that a render from inside it does not report the same
        // waypoint again.
        ++path.nextWaypoint;
        if (!FireWaypoint(slot, static_cast<int>(next))) return;
    }
}

}  // namespace hf
