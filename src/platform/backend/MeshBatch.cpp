#include "platform/backend/MeshBatch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <limits>

namespace hf::backend {

namespace {
// The six planes of a view-projection (inside where dot(plane, (p, 1)) >= 0).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    // glm stores columns, so after transposing, t[i] is row i of the matrix. A point is inside the
    // left edge when clip x >= -w, which is row 3 plus row 0 being at least zero; the other planes
    // follow the same pattern.
    const glm::mat4 t = glm::transpose(m);
    std::array<glm::vec4, 6> planes{t[3] + t[0], t[3] - t[0], t[3] + t[1],
                                    t[3] - t[1], t[3] + t[2], t[3] - t[2]};
    // Dividing by the normal's length makes the plane equation yield real distances, which
    // SphereInside needs to compare with a radius.
    for (glm::vec4& p : planes) p /= glm::length(Vec3(p));
    return planes;
}

// Rejects a sphere only when it lies wholly outside one plane. Near a corner of the volume it may
// keep one that is out of view, which costs a little drawing but loses nothing visible.
bool SphereInside(const std::array<glm::vec4, 6>& planes, const Vec3& centre, float radius) {
    for (const glm::vec4& p : planes) {
        if (glm::dot(Vec3(p), centre) + p.w < -radius) return false;
    }
    return true;
}

// Bounding radius of each primitive at unit scale (box, sphere, capsule, cylinder, quad, plane).
constexpr float kMeshRadius[] = {0.87f, 0.5f, 1.12f, 1.12f, 0.71f, 7.08f};
}  // namespace

MeshBatch::Instance MeshBatch::Pack(const LitDraw& d) {
    Instance in;
    PackInto(d, in);
    return in;
}

void MeshBatch::PackInto(const LitDraw& d, Instance& in) {
    std::memcpy(in.model, glm::value_ptr(d.model), sizeof(in.model));
    if (d.normal != nullptr) {
        std::memcpy(in.normal, glm::value_ptr(*d.normal), sizeof(in.normal));
    } else if (d.unlit) {
        // Unlit surfaces take no light, so their normals are never used.
        const glm::mat3 identity(1.0f);
        std::memcpy(in.normal, glm::value_ptr(identity), sizeof(in.normal));
    } else {
        const glm::mat3 m3(d.model);
        // A part squashed flat has no inverse; its own axes light it well enough.
        const glm::mat3 normal =
            std::fabs(glm::determinant(m3)) > 1e-12f ? glm::inverseTranspose(m3) : m3;
        std::memcpy(in.normal, glm::value_ptr(normal), sizeof(in.normal));
    }
    const float colour[4] = {d.color.r, d.color.g, d.color.b, d.color.a};
    std::memcpy(in.color, colour, sizeof(colour));
    const float flash[4] = {d.flash.r, d.flash.g, d.flash.b, d.blend};
    std::memcpy(in.flash, flash, sizeof(flash));
    const float pattern[4] = {d.patternColor.r, d.patternColor.g, d.patternColor.b, 1};
    std::memcpy(in.pattern, pattern, sizeof(pattern));
    const float params[4] = {static_cast<float>(d.pattern), d.patternScale, d.unlit ? 1.0f : 0.0f,
                             d.receiveShadows ? 1.0f : 0.0f};
    std::memcpy(in.params, params, sizeof(params));
}

void MeshBatch::Begin(const glm::mat4& view, const glm::mat4& projection,
                      const Vec3& cameraPosition, const SceneLook& look,
                      const RenderQuality& quality) {
    viewProj_ = projection * view;
    invViewProj_ = glm::inverse(viewProj_);
    eye_ = cameraPosition;
    look_ = look;
    quality_ = quality;
    nearest_.fill(std::numeric_limits<float>::max());
    packed_.Clear();
    entryCount_ = 0;
    bucketCounts_.fill(0);
    runs_.clear();
    staging_.Clear();
    accepted_ = culled_ = 0;

    // The sun's view: a fixed orientation, centred ahead of the camera and snapped to whole
    // texels so shadow edges do not crawl while the camera glides.
    const Vec3 forward = glm::normalize(Vec3(view[0][2], view[1][2], view[2][2]));
    const Vec3 centre = cameraPosition + forward * (quality.shadowRadius * 0.7f);
    Vec3 light =
        glm::length(look.sunDirection) > 1e-4f ? glm::normalize(look.sunDirection) : Vec3(0, -1, 0);
    const Vec3 up = std::fabs(light.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(-light * 100.0f, Vec3(0), up);
    const Vec3 c = Vec3(lightView * glm::vec4(centre, 1));
    const float r = std::max(quality.shadowRadius, 1.0f);
    const float texel = 2.0f * r / static_cast<float>(std::max(quality.shadowMapSize, 1));
    const float cx = std::floor(c.x / texel) * texel, cy = std::floor(c.y / texel) * texel;
    const float depth = -c.z;
    shadowViewProj_ =
        glm::ortho(cx - r, cx + r, cy - r, cy + r, depth - 3.0f * r, depth + 3.0f * r) * lightView;
    viewPlanes_ = FrustumPlanes(viewProj_);
    shadowPlanes_ = FrustumPlanes(shadowViewProj_);
}

void MeshBatch::Reserve(std::size_t draws) {
    // A quarter more than asked, so that the next frame's few extra sparks fit as well.
    auto roomy = [](std::size_t n) { return n + n / 4; };
    const std::size_t packed = packed_.size() + draws;
    if (packed > packed_.capacity()) packed_.Reserve(roomy(packed));
    // A caster in view is placed twice.
    const std::size_t entries = entryCount_ + 2 * draws;
    if (entries > entries_.size()) GrowEntries(roomy(entries));
    if (entries > staging_.capacity()) staging_.Reserve(roomy(entries));
    if (runs_.size() + draws > runs_.capacity()) runs_.reserve(roomy(runs_.size() + draws));
}

void MeshBatch::GrowEntries(std::size_t want) {
    if (want <= entries_.size()) return;
    entries_.resize(want);
    sorted_.resize(want);
}

void MeshBatch::PushEntry(std::uint32_t bucket, std::uint32_t packed, float distance) {
    if (entryCount_ == entries_.size()) GrowEntries(std::max<std::size_t>(64, 2 * entryCount_));
    entries_[entryCount_++] = {bucket, packed, distance};
    entriesPeak_ = std::max(entriesPeak_, entryCount_);
    ++bucketCounts_[bucket];
}

void MeshBatch::Add(const LitDraw& d) {
    const auto k = static_cast<std::size_t>(d.mesh);
    if (k >= static_cast<std::size_t>(kMeshes)) return;
    const int disc = static_cast<int>(SurfacePattern::SoftDisc);
    const int pattern = d.pattern >= 0 && d.pattern < kPatterns ? d.pattern : 0;
    const bool opaque = !d.additive && d.color.a >= 0.999f && pattern != disc;
    // What no view sees is not sent: its vertices would be shaded for nothing.
    const Vec3 centre(d.model[3]);
    const float scale =
        d.scale > 0.0f ? d.scale
                       : std::max({glm::length(Vec3(d.model[0])), glm::length(Vec3(d.model[1])),
                                   glm::length(Vec3(d.model[2]))});
    const float radius = kMeshRadius[k] * scale;
    const bool seen = SphereInside(viewPlanes_, centre, radius);
    const bool casts =
        d.castShadows && quality_.shadows && opaque && SphereInside(shadowPlanes_, centre, radius);
    if (!seen && !casts) {
        ++culled_;
        return;
    }
    ++accepted_;
    // Packed once, even when it is both a caster and in view.
    const auto index = static_cast<std::uint32_t>(packed_.size());
    PackInto(d, packed_.Next());
    const auto mesh = static_cast<std::uint32_t>(k);
    if (casts) PushEntry(kShadowBuckets + (d.moving ? kMeshes : 0) + mesh, index, 0.0f);
    if (!seen) return;
    if (opaque) {
        const auto slot = static_cast<std::uint32_t>(pattern * kMeshes) + mesh;
        PushEntry(slot, index, 0.0f);
        nearest_[slot] = std::min(nearest_[slot], glm::length(centre - eye_) - radius);
        return;
    }
    // Transparent draws keep their order; a run grows while mesh, look and blending stay the
    // same. They are plain or soft discs.
    const int look = pattern == disc ? disc : 0;
    if (runs_.empty() || runs_.back().mesh != d.mesh || runs_.back().additive != d.additive ||
        runs_.back().pattern != look) {
        runs_.push_back({d.mesh, look, d.additive, bucketCounts_[kTransparentBucket], 0});
    }
    runsPeak_ = std::max(runsPeak_, runs_.size());
    PushEntry(kTransparentBucket, index, 0.0f);
    ++runs_.back().count;
}

void MeshBatch::Finish() {
    // Batches go nearest surface first, ties in slot order. Insertion sort: a few dozen slots,
    // and std::stable_sort would take a buffer from the heap every frame.
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kSlots); ++slot) {
        std::size_t to = slot;
        const float distance = nearest_[slot];
        while (to > 0 && nearest_[static_cast<std::size_t>(opaqueOrder_[to - 1])] > distance) {
            opaqueOrder_[to] = opaqueOrder_[to - 1];
            --to;
        }
        opaqueOrder_[to] = static_cast<int>(slot);
    }

    // Each placement goes to its bucket's part, in submission order (a counting sort).
    std::array<int, kBuckets> next{};
    int start = 0;
    for (std::size_t b = 0; b < static_cast<std::size_t>(kBuckets); ++b) {
        firsts_[b] = start;
        next[b] = start;
        start += bucketCounts_[b];
    }
    for (std::size_t i = 0; i < entryCount_; ++i) {
        const Entry& e = entries_[i];
        sorted_[static_cast<std::size_t>(next[e.bucket]++)] = e;
    }
    // Near things first within each opaque batch: hidden pixels behind them then fail the depth
    // test before shading, which is most of the cost on a software rasteriser.
    for (std::size_t slot = 0; slot < static_cast<std::size_t>(kSlots); ++slot) {
        if (bucketCounts_[slot] < 2) continue;
        Entry* first = sorted_.data() + firsts_[slot];
        // From the packed placement, as the shader will see it: coplanar parts at the same
        // distance keep their order from one frame (and one build) to the next.
        for (Entry* e = first; e != first + bucketCounts_[slot]; ++e) {
            const float* m = packed_[e->packed].model;
            const Vec3 p(m[12], m[13], m[14]);
            e->distance = glm::dot(p - eye_, p - eye_);
        }
        std::sort(first, first + bucketCounts_[slot], [](const Entry& a, const Entry& b) {
            return a.distance < b.distance || (a.distance == b.distance && a.packed < b.packed);
        });
    }
    Instance* const out = staging_.Resize(entryCount_);
    for (std::size_t i = 0; i < entryCount_; ++i) {
        std::memcpy(&out[i], &packed_[sorted_[i].packed], sizeof(Instance));
    }
    transparentStart_ = firsts_[kTransparentBucket];

    // FNV-1a, a word at a time, over the still casters' placement and the sun's view.
    std::uint64_t key = 14695981039346656037ull;
    auto mix = [&key](const float* data, std::size_t floats) {
        for (std::size_t i = 0; i + 1 < floats; i += 2) {
            std::uint64_t word = 0;
            std::memcpy(&word, data + i, sizeof word);
            key = (key ^ word) * 1099511628211ull;
        }
    };
    mix(glm::value_ptr(shadowViewProj_), 16);
    for (int mesh = 0; mesh < kMeshes; ++mesh) {
        const auto bucket = static_cast<std::size_t>(kShadowBuckets + mesh);
        const auto n = static_cast<std::size_t>(bucketCounts_[bucket]);
        key = (key ^ n) * 1099511628211ull;
        const Instance* in = out + firsts_[bucket];
        for (std::size_t i = 0; i < n; ++i) mix(in[i].model, 16);
    }
    stillShadowKey_ = key;
}

void MeshBatch::ReserveAbovePeak(int percent) {
    auto above = [percent](std::size_t peak) {
        return peak + (peak * static_cast<std::size_t>(percent) + 99) / 100;
    };
    packed_.ReserveAbovePeak(percent);
    staging_.ReserveAbovePeak(percent);
    GrowEntries(above(entriesPeak_));
    runs_.reserve(above(runsPeak_));
}

int MeshBatch::OpaqueFirst(int slot) const {
    return firsts_[static_cast<std::size_t>(slot)];
}

int MeshBatch::OpaqueCount(int slot) const {
    return bucketCounts_[static_cast<std::size_t>(slot)];
}

int MeshBatch::ShadowFirst(bool moving, int mesh) const {
    return firsts_[static_cast<std::size_t>(kShadowBuckets + (moving ? kMeshes : 0) + mesh)];
}

int MeshBatch::ShadowCount(bool moving, int mesh) const {
    return bucketCounts_[static_cast<std::size_t>(kShadowBuckets + (moving ? kMeshes : 0) + mesh)];
}

}  // namespace hf::backend
