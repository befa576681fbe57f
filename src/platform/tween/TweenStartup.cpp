// Start-up of each kind of tween: reading the start values when the tween first plays, and the
// settings that only some kinds take (axis masks, rotate modes, look-at, shake, jump, path).
#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/TweenManager.h"

namespace hf {

namespace {
using Hook = tween_detail::Hook;
}  // namespace

// Reads the target's current state as the start value and turns the requested end into an absolute
// one, then fires Start and Play. The inner block ends before the hooks so that no reference into
// the tables outlives it. Returns false if the tween does not survive them.
bool TweenManager::Startup(std::uint32_t slot) {
    const std::uint32_t serial = slots_[slot].serial;
    {
        const std::uint32_t d = slots_[slot].dense;
        Hot& h = hot_[d];
        Meta& m = meta_[d];
        Transform* o = h.object;
        const bool rel = (h.flags & kRelative) != 0;
        float distance = 0.0f;
        switch (h.kind) {
            case Kind::Move:
            case Kind::LocalMove:
            case Kind::Scale:
            case Kind::Jump:
            case Kind::LocalJump: {
                Vec3 from;
                if (h.kind == Kind::Move || h.kind == Kind::Jump) {
                    from = o->position();
                } else if (h.kind == Kind::Scale) {
                    from = o->localScale();
                } else {
                    from = o->localPosition();
                }
                // A relative end is an offset: from 5 with 2 gives 7.
                Vec3 to = rel ? from + Vec3(h.to) : Vec3(h.to);
                // An axis left out of the mask ends where it starts, so it stays still and adds
                // nothing to the distance. Mask 5 moves x and z and holds y.
                for (int k = 0; k < 3; ++k) {
                    if (!(m.axisMask & (1u << k))) to[k] = from[k];
                }
                h.from = Vec4(from, 0.0f);
                h.to = Vec4(to, 0.0f);
                distance = glm::length(to - from);
                break;
            }
            case Kind::Rotate:
            case Kind::LocalRotate: {
                const Vec3 from = h.kind == Kind::Rotate ? o->eulerAngles() : o->localEulerAngles();
                Vec3 to = rel ? from + Vec3(h.to) : Vec3(h.to);
                // Fast restates the end as the start plus DeltaAngle, so the angles run by that
                // difference and not to the raw value. Relative turns skip this and keep their
                // full amount, such as 720 degrees.
                if (!rel && m.rotateMode == RotateMode::Fast) {
                    for (int k = 0; k < 3; ++k) to[k] = from[k] + math::DeltaAngle(from[k], to[k]);
                }
                h.from = Vec4(from, 0.0f);
                h.to = Vec4(to, 0.0f);
                distance = glm::length(to - from);
                break;
            }
            case Kind::RotateQuat:
            case Kind::LocalRotateQuat:
            case Kind::LookAt: {
                const Quat from =
                    h.kind == Kind::LocalRotateQuat ? o->localRotation() : o->rotation();
                // For LookAt this value is a placeholder, since h.to then holds a point in the
                // world; it is replaced below.
                Quat to = ToQuat(h.to);
                if (h.kind == Kind::LookAt) {
                    Vec3 dir = Vec3(h.to) - o->position();
                    // Dropping one component keeps the direction in the plane of the other two;
                    // with Y the object looks level whatever the height of the point.
                    switch (m.constraint) {
                        case AxisConstraint::X:
                            dir.x = 0.0f;
                            break;
                        case AxisConstraint::Y:
                            dir.y = 0.0f;
                            break;
                        case AxisConstraint::Z:
                            dir.z = 0.0f;
                            break;
                        case AxisConstraint::None:
                            break;
                    }
                    // A point closer than about 1e-6 gives no usable direction, so the object
                    // keeps its rotation.
                    to = glm::dot(dir, dir) > 1e-12f ? math::LookRotation(dir, m.up) : from;
                } else if (rel) {
                    // Multiplying on the right applies the offset about the object's own axes.
                    to = from * to;
                }
                h.from = ToVec4(from);
                h.to = ToVec4(glm::normalize(to));
                distance = math::Angle(from, to);
                break;
            }
            case Kind::ShakePosition:
            case Kind::ShakeScale: {
                const Vec3 base = h.kind == Kind::ShakeScale ? o->localScale() : o->localPosition();
                // Start and end are both the resting value; the strength of the shake is held in
                // extra.
                h.from = Vec4(base, 0.0f);
                h.to = h.from;
                // The resolution acts as a rate per second: 10 over 0.5 seconds gives 5 segments,
                // and 10 over 0.1 seconds gives 1, raised to the minimum of 2.
                m.segments =
                    std::max(2, static_cast<int>(static_cast<float>(m.resolution) * m.durationArg));
                m.segment = -1;
                break;
            }
            case Kind::Path:
            case Kind::LocalPath:
                // Must come before the length is read, as it works out the path from the stored
                // waypoints.
                BuildPath(d);
                distance = paths_[m.path].length;
                break;
            case Kind::Value: {
                Accessor& a = accessors_[m.accessor];
                // Without a getter the value starts from zero.
                const Vec4 from = a.get ? a.get() : Vec4(0.0f);
                // The getter may have made tweens; find ours again.
                Hot& hv = hot_[slots_[slot].dense];
                hv.from = from;
                if (hv.flags & kRelative) hv.to += from;
                distance = glm::length(hv.to - hv.from);
                break;
            }
            case Kind::Callback:
            case Kind::Sequence:
                break;
        }
        Hot& hh = hot_[slots_[slot].dense];
        Meta& mm = meta_[slots_[slot].dense];
        // For speed-based tweens durationArg is a speed: distance 10 at 4 lasts 2.5 seconds, and a
        // speed of zero or less gives duration 0. Children are left out because SequenceAdd has
        // already laid out the timeline with their fixed length.
        if ((hh.flags & kSpeedBased) && !(hh.flags & kChild) && hh.kind != Kind::Sequence) {
            hh.duration = mm.durationArg > 0.0f ? distance / mm.durationArg : 0.0f;
        }
        // Set before the hooks, so one that reaches this tween again does not start it twice.
        hh.flags |= kStarted;
    }
    if (!Fire(slot, Hook::Start)) return false;
    if (!Fire(slot, Hook::Play)) return false;
    return Alive(slot, serial);
}

// Startup applies the mask when it fixes the end value, so set it before the tween first plays.
// Bits above the lowest three are dropped, and kMasked is set only if some axis is left out: 3
// sets it, 7 clears it.
void TweenManager::SetAxisMask(const TweenHandle& h, std::uint8_t mask) {
    const int d = Resolve(h);
    if (d < 0) return;
    meta_[static_cast<std::size_t>(d)].axisMask = mask & 7u;
    SetFlag(h, kMasked, (mask & 7u) != 7u);
}

void TweenManager::SetRotateMode(const TweenHandle& h, RotateMode mode) {
    const int d = Resolve(h);
    if (d >= 0) meta_[static_cast<std::size_t>(d)].rotateMode = mode;
}

// Startup turns these into the final rotation once, so later changes do not alter that end value.
void TweenManager::SetLookAtOptions(const TweenHandle& h, AxisConstraint c, const Vec3& up) {
    const int d = Resolve(h);
    if (d < 0) return;
    meta_[static_cast<std::size_t>(d)].constraint = c;
    meta_[static_cast<std::size_t>(d)].up = up;
}

void TweenManager::SetShake(const TweenHandle& h, const Vec3& strength, int vibrato,
                            float randomness, bool fadeOut) {
    const int d = Resolve(h);
    if (d < 0) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    m.extra = strength;
    m.resolution = std::max(vibrato, 1);
    // A NaN or infinite value falls back to 90; the rest is held within 0 to 180.
    m.randomness = std::isfinite(randomness) ? std::clamp(randomness, 0.0f, 180.0f) : 90.0f;
    m.fadeOut = fadeOut;
    // Each shake gets its own generator, seeded from a shared random draw mixed with the tween's
    // serial.
    m.rng.Seed((static_cast<std::uint64_t>(Random::Shared().NextU32()) << 32) | m.serial);
    // Replaces any ease chosen before this call.
    hot_[static_cast<std::size_t>(d)].ease = Ease::Linear;
}

void TweenManager::SetJump(const TweenHandle& h, float power, int numJumps) {
    const int d = Resolve(h);
    if (d < 0) return;
    // The jump keeps its settings in extra: x is the power, y the number of jumps, at least one.
    meta_[static_cast<std::size_t>(d)].extra =
        Vec3(std::isfinite(power) ? power : 0.0f, static_cast<float>(std::max(numJumps, 1)), 0);
}

void TweenManager::SetPath(const TweenHandle& h, std::span<const Vec3> waypoints, PathType type,
                           PathMode mode, int resolution) {
    const int d = Resolve(h);
    if (d < 0) return;
    Meta& m = meta_[static_cast<std::size_t>(d)];
    // A second call on the same tween reuses its path slot and replaces the waypoints.
    if (m.path == kNone) m.path = paths_.Acquire();
    PathData& p = paths_[m.path];
    // A slot serves paths of many lengths; room for a typical patrol up front keeps a longer path
    // met later in play from growing the slot's buffers mid-fight.
    constexpr std::size_t kPathRoom = 16;
    // The capacity of points stands for all three buffers, which are reserved together.
    if (p.points.capacity() < kPathRoom) {
        p.input.reserve(kPathRoom);
        p.points.reserve(kPathRoom + 1);
        p.waypointDistance.reserve(kPathRoom + 1);
    }
    // The waypoints are copied, so the caller's span need only last for this call. The path itself
    // is built in Startup.
    p.input.assign(waypoints.begin(), waypoints.end());
    m.pathType = type;
    m.pathMode = mode;
    m.resolution = std::clamp(resolution, 1, 1000);
}

}  // namespace hf
