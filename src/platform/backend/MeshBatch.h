#pragma once
// The render list of one camera pass, built on the CPU and independent of any graphics API:
// draws are culled against the view and the sun's shadow volume, packed into instance records
// and grouped into batches, one per pattern and mesh kind for opaque draws (near ones first) and
// one per run of equal mesh and blending for transparent draws (in submission order), and the
// sun's casters by mesh, still ones apart from moving ones. A software rasteriser pays per draw
// call, and a stage has hundreds of small parts. Finish() lays all of it out in one array, ready
// for a single upload. The lists keep their storage between passes, so a
// steady frame allocates nothing.
#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/backend/PrimitiveMesh.h"
#include "platform/core/Color.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"
#include "platform/render/RenderSettings.h"

namespace hf::backend {

struct LitDraw {
    PrimitiveKind mesh = PrimitiveKind::Box;
    glm::mat4 model{1.0f};
    Color color = Color::White();
    float blend = 0.0f;  // 0 = own colour, 1 = flash colour
    Color flash = Color::White();
    bool unlit = false;     // tracers, muzzle flashes: full colour, no shading
    bool additive = false;  // fire and sparks add light instead of covering
    bool castShadows = true;
    bool receiveShadows = true;
    // Moved lately: its shadow is drawn each frame. Still casters are drawn into a cached map
    // that is redrawn only when one of them (or the sun's view) changes.
    bool moving = true;
    int pattern = 0;  // SurfacePattern
    float patternScale = 1.0f;
    Color patternColor = Color::White();
    // Worked out from `model` when not given: a renderer keeps both for as long as it stands
    // still. `normal` turns mesh normals into world directions (the lit shader normalises
    // them); `scale` is the longest axis of `model`, for culling.
    const glm::mat3* normal = nullptr;
    float scale = 0.0f;
};

class MeshBatch {
  public:
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float flash[4];    // rgb, blend
        float pattern[4];  // colour of the pattern
        float params[4];   // pattern, scale, unlit, receives shadows
    };
    struct Run {
        PrimitiveKind mesh;
        int pattern;
        bool additive;
        int first, count;  // within the transparent part
    };
    static constexpr int kMeshes = static_cast<int>(PrimitiveKind::Count);
    static constexpr int kPatterns = static_cast<int>(SurfacePattern::Count);
    // Opaque batch slots: pattern × kMeshes + mesh.
    static constexpr int kSlots = kPatterns * kMeshes;

    void Begin(const glm::mat4& view, const glm::mat4& projection, const Vec3& cameraPosition,
               const SceneLook& look, const RenderQuality& quality);
    // Room for `draws` more Add() calls in this pass, given before they come: the lists then
    // grow, with headroom, only when a pass may need more than any before, not when the draws
    // of one kind happen to outnumber what that kind ever had.
    void Reserve(std::size_t draws);
    void Add(const LitDraw& draw);
    // Sorts the opaque batches near first and lays everything out in instances(): opaque draws
    // by slot, shadow casters by stillness and mesh, then transparent runs.
    void Finish();

    std::span<const Instance> instances() const { return staging_.view(); }
    // Opaque batch slots, the one with the nearest surface first (empty ones last): a batch
    // of far containers drawn before the wall in front of them would be shaded for nothing.
    const std::array<int, kSlots>& opaqueOrder() const { return opaqueOrder_; }
    // Opaque batches in view, by slot.
    int OpaqueFirst(int slot) const;
    int OpaqueCount(int slot) const;
    // The sun's casters (in view or with a shadow that may reach it), by mesh.
    int ShadowFirst(bool moving, int mesh) const;
    int ShadowCount(bool moving, int mesh) const;
    // Changes whenever the still casters or the sun's view change: while it stays, a shadow
    // map of the still casters can be reused.
    std::uint64_t stillShadowKey() const { return stillShadowKey_; }
    int transparentStart() const { return transparentStart_; }
    const std::vector<Run>& runs() const { return runs_; }
    // Draws that reached a batch (seen or casting into view) and those culled outright.
    int accepted() const { return accepted_; }
    int culled() const { return culled_; }

    const glm::mat4& viewProj() const { return viewProj_; }
    const glm::mat4& invViewProj() const { return invViewProj_; }
    const glm::mat4& shadowViewProj() const { return shadowViewProj_; }
    const Vec3& eye() const { return eye_; }
    const SceneLook& look() const { return look_; }
    const RenderQuality& quality() const { return quality_; }

    // Gives every list room for `percent` more than the most it has held, as a game that knows
    // its fights warms them: a new peak of sparks then does not take memory in play.
    void ReserveAbovePeak(int percent);

    static Instance Pack(const LitDraw& d);
    static void PackInto(const LitDraw& d, Instance& in);

  private:
    // Instances of one list. Its storage only grows, and a new entry is written in place: a
    // busy frame packs thousands, and clearing or zeroing each first showed in the profile.
    class InstanceList {
      public:
        Instance& Next() {
            if (count_ == storage_.size()) storage_.resize(std::max<std::size_t>(64, count_ * 2));
            peak_ = std::max(peak_, count_ + 1);
            return storage_[count_++];
        }
        // Room for `percent` more than the most entries the list has held.
        void ReserveAbovePeak(int percent) {
            const std::size_t want = peak_ + (peak_ * static_cast<std::size_t>(percent) + 99) / 100;
            if (want > storage_.size()) storage_.resize(want);
        }
        // Room for `n` entries in all without growing again.
        void Reserve(std::size_t n) {
            if (n > storage_.size()) storage_.resize(n);
        }
        std::size_t capacity() const { return storage_.size(); }
        Instance& operator[](std::size_t i) { return storage_[i]; }
        // Room for `n` entries, all of them to be written by the caller.
        Instance* Resize(std::size_t n) {
            if (n > storage_.size()) storage_.resize(std::max(n, storage_.size() * 2));
            count_ = n;
            peak_ = std::max(peak_, n);
            return storage_.data();
        }
        void Clear() { count_ = 0; }
        std::size_t size() const { return count_; }
        bool empty() const { return count_ == 0; }
        const Instance* data() const { return storage_.data(); }
        const Instance& operator[](std::size_t i) const { return storage_[i]; }
        const Instance& back() const { return storage_[count_ - 1]; }
        const Instance* begin() const { return storage_.data(); }
        const Instance* end() const { return storage_.data() + count_; }
        std::span<const Instance> view() const { return {storage_.data(), count_}; }

      private:
        std::vector<Instance> storage_;
        std::size_t count_ = 0;
        std::size_t peak_ = 0;
    };

    // Where a packed draw goes: an opaque slot, still or moving casters by mesh, or the
    // transparent part; the buckets are laid out in instances() in this order.
    static constexpr int kShadowBuckets = kSlots;
    static constexpr int kTransparentBucket = kSlots + 2 * kMeshes;
    static constexpr int kBuckets = kTransparentBucket + 1;
    // One placement of a packed draw. A caster in view has two, sharing its packed instance.
    struct Entry {
        std::uint32_t bucket;
        std::uint32_t packed;  // index into packed_
        float distance;        // squared distance to the eye, for opaque draws
    };
    void PushEntry(std::uint32_t bucket, std::uint32_t packed, float distance);
    void GrowEntries(std::size_t want);

    glm::mat4 viewProj_{1.0f}, invViewProj_{1.0f}, shadowViewProj_{1.0f};
    Vec3 eye_{0, 0, 0};
    SceneLook look_;
    RenderQuality quality_;
    std::array<glm::vec4, 6> viewPlanes_{}, shadowPlanes_{};
    // Every draw that reached a batch, packed once in submission order, and its placements.
    // All buckets share these two lists, so what they hold together bounds their storage,
    // however the draws of a frame fall among the buckets.
    InstanceList packed_;
    std::vector<Entry> entries_;
    std::size_t entryCount_ = 0, entriesPeak_ = 0;
    // The placements sorted by bucket (and opaque ones near first) while Finish() lays them out.
    std::vector<Entry> sorted_;
    std::vector<Run> runs_;
    InstanceList staging_;
    std::size_t runsPeak_ = 0;
    std::array<int, kBuckets> bucketCounts_{};
    // Where each batch starts in staging_: opaque slots, then still and moving casters.
    std::array<int, kBuckets> firsts_{};
    // How near each opaque batch's nearest bounding sphere comes to the eye, and the slots
    // in that order.
    std::array<float, kSlots> nearest_{};
    std::array<int, kSlots> opaqueOrder_{};
    std::uint64_t stillShadowKey_ = 0;
    int transparentStart_ = 0;
    int accepted_ = 0, culled_ = 0;
};

}  // namespace hf::backend
