#pragma once
// The engine service that owns and updates every tween (Engine::current().Service<TweenManager>(),
// made on the first tween). Game code uses the handles and shortcuts of Tween.h; this header is for
// the engine (reserving pools, counting) and for the shortcuts' own implementation.
//
// Storage: two parallel flat arrays (hot fields touched every frame, cold ones touched on events),
// swap-and-pop removal behind a slot table whose serials make stale handles harmless. Callbacks,
// accessors and path tables live in pools of blocks that keep their capacity, so once warm,
// creating and finishing tweens (from callbacks too) never reaches the heap. Removal is deferred to
// the end of the outermost operation, so callbacks can kill anything, themselves included; a tween
// started from the OnComplete of one on the same object then takes its place in the array, so
// chains keep the update walking their objects in one order. Each link's count of tweens lives
// in a small array here, so ending a tween and chaining the next never touch the link itself.
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/tween/Tween.h"

namespace hf {

class TweenLink;

class TweenManager final : public EngineSystem {
  public:
    TweenManager();
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The manager of the running engine, or nullptr (no engine, or no tween made yet).
    static TweenManager* instance() { return instance_; }
    // The manager of the running engine, made when missing; nullptr without an engine.
    static TweenManager* Get();

    void Tick(FramePhase phase) override;

    // Make room for `count` tweens so that the first frames do not grow the pools.
    void Reserve(std::size_t count);
    // Tweens that exist (nested ones included), not counting those killed and awaiting removal.
    int Count() const;

    // ---- used by the handles and shortcuts ----
    enum class Kind : std::uint8_t {
        Move,
        LocalMove,
        Scale,
        Rotate,
        LocalRotate,
        RotateQuat,
        LocalRotateQuat,
        LookAt,
        ShakePosition,
        ShakeScale,
        Jump,
        LocalJump,
        Path,
        LocalPath,
        Value,
        Callback,
        Sequence,
    };
    enum class ValueType : std::uint8_t { Float, Vec2, Vec3, Vec4, Color };
    using Getter = InlineFunction<Vec4(), 64>;
    using Setter = InlineFunction<void(Vec4), 64>;

    // A new playing tween of `kind` writing to `object` (a Transform for transform kinds).
    TweenHandle Create(Kind kind, Transform* object, const Vec4& endValue, float duration);
    TweenHandle CreateValue(ValueType type, Getter get, Setter set, const Vec4& endValue,
                            float duration);
    void SetAxisMask(const TweenHandle& h, std::uint8_t mask);  // bit 0 = x, 1 = y, 2 = z
    void SetRotateMode(const TweenHandle& h, RotateMode mode);
    void SetLookAtOptions(const TweenHandle& h, AxisConstraint c, const Vec3& up);
    void SetShake(const TweenHandle& h, const Vec3& strength, int vibrato, float randomness,
                  bool fadeOut);
    void SetJump(const TweenHandle& h, float power, int numJumps);
    void SetPath(const TweenHandle& h, std::span<const Vec3> waypoints, PathType type,
                 PathMode mode, int resolution);

    // Handle operations (see Tween.h).
    bool IsActive(const TweenHandle& h) const { return Resolve(h) >= 0; }
    bool IsPlaying(const TweenHandle& h) const;
    float Elapsed(const TweenHandle& h, bool includeLoops) const;
    float Duration(const TweenHandle& h, bool includeLoops) const;
    int CompletedLoops(const TweenHandle& h) const;
    void Kill(const TweenHandle& h, bool complete);
    void Complete(const TweenHandle& h);
    void Pause(const TweenHandle& h);
    void Play(const TweenHandle& h);
    void Restart(const TweenHandle& h);

    void SetEase(const TweenHandle& h, Ease e, float overshoot, float period, bool custom);
    void SetDelay(const TweenHandle& h, float seconds);
    void SetLoops(const TweenHandle& h, int loops, LoopType type);
    void SetFlag(const TweenHandle& h, std::uint32_t flag, bool on);
    void SetTarget(const TweenHandle& h, const void* target);
    void SetLink(const TweenHandle& h, GameObject* object);
    void SetLookAhead(const TweenHandle& h, float lookAhead);
    void SetHook(const TweenHandle& h, tween_detail::Hook hook, Action fn);
    void SetWaypointHook(const TweenHandle& h, WaypointCallback fn);

    // Sequences.
    enum class Place : std::uint8_t { Append, Join, Insert, Prepend };
    void SequenceAdd(const TweenHandle& seq, const TweenHandle& child, Place place, float at);
    void SequenceInterval(const TweenHandle& seq, float seconds, bool prepend);

    // Target operations; each returns how many top-level tweens it touched.
    enum class TargetOp : std::uint8_t { Kill, KillComplete, Complete, Pause, Play };
    int ForTarget(const void* target, TargetOp op, bool all = false);
    bool IsTweening(const void* target, bool alsoPaused) const;

    // Called by TweenLink when its object goes away.
    void OnLinkDestroyed(TweenLink* link, bool withCallbacks);
    // A small direct-mapped cache of the links of recently tweened objects; a link leaves it
    // before it is destroyed, so an entry never outlives its link.
    TweenLink* CachedLink(const GameObject& object) const {
        const LinkEntry& e = linkCache_[LinkIndex(object)];
        return e.object == &object ? e.link : nullptr;
    }
    void CacheLink(const GameObject& object, TweenLink* link) {
        linkCache_[LinkIndex(object)] = {&object, link};
    }
    void ForgetLink(const TweenLink* link);
    // Every link of this manager has an id naming its count of live tweens.
    std::uint32_t AddLink(TweenLink* link);
    void DropLink(const TweenLink* link);
    int LinkedTweens(std::uint32_t id) const { return linkTweens_[id]; }

    enum Flag : std::uint32_t {
        kPlaying = 1u << 0,
        kStarted = 1u << 1,
        kChild = 1u << 2,
        kDead = 1u << 3,
        kBackwards = 1u << 4,
        kHasUpdate = 1u << 5,
        kSnapping = 1u << 6,
        kDelaying = 1u << 7,
        kIndependent = 1u << 8,
        kSpeedBased = 1u << 9,
        kRelative = 1u << 10,
        kCustomEase = 1u << 11,
        kClosedPath = 1u << 12,
        kLookAt = 1u << 13,
        kChildDone = 1u << 14,
        kHasHooks = 1u << 15,
        kMasked = 1u << 16,   // writes only some axes (DOMoveX and friends)
        kOwnLink = 1u << 17,  // linked to the object it writes to (not moved by SetLink)
    };

  private:
    static constexpr std::uint32_t kNone = 0xffffffffu;
    static Vec4 ToVec4(const Quat& q) { return {q.x, q.y, q.z, q.w}; }
    static Quat ToQuat(const Vec4& v) { return Quat(v.w, v.x, v.y, v.z); }
    // Durations and delays: NaN, infinite and negative values mean none.
    static float SaneSeconds(float s) { return std::isfinite(s) && s > 0.0f ? s : 0.0f; }

    // Touched every frame by every tween: one cache line. It also names the tween's slot and hooks
    // block, so that finishing a tween (its callbacks, its removal) starts without a visit to Meta.
    struct alignas(64) Hot {
        float elapsed = 0;   // seconds into the current loop
        float duration = 0;  // seconds of one loop
        std::uint32_t flags = 0;
        Ease ease = ease::kDefault;
        Kind kind = Kind::Move;
        // A bit per tween_detail::Hook that may hold a callback, and kWaypointBit; every slot of
        // the hooks block that holds one has its bit set.
        std::uint8_t hookMask = 0;
        std::uint8_t pad = 0;
        std::uint32_t slot = kNone;   // the slot its handles name
        std::uint32_t hooks = kNone;  // block in hooks_, or kNone
        Transform* object = nullptr;
        Vec4 from{0};
        Vec4 to{0};
    };
    static_assert(sizeof(Hot) == 64, "Hot must stay one cache line");

    // Touched on events. The first cache line holds everything that finishing, removing and
    // starting a plain tween reads, so a tween coming to its end costs one line of Meta.
    struct alignas(64) Meta {
        std::uint32_t serial = 0;
        int loops = 1;
        int loopsDone = 0;
        float delay = 0;             // seconds of delay left
        std::uint32_t link = kNone;  // id of the TweenLink that kills it with its object
        const void* target = nullptr;
        // Sequence links, as slots.
        std::uint32_t parent = kNone;
        std::uint32_t firstChild = kNone;
        std::uint32_t lastChild = kNone;
        std::uint32_t nextSibling = kNone;
        // Pool blocks.
        std::uint32_t accessor = kNone;
        std::uint32_t path = kNone;
        float durationArg = 0;  // duration, or speed for speed-based tweens
        LoopType loopType = LoopType::Restart;
        ValueType valueType = ValueType::Float;
        std::uint8_t axisMask = 7;
        RotateMode rotateMode = RotateMode::Fast;
        // ---- second line on ----
        AxisConstraint constraint = AxisConstraint::None;
        PathType pathType = PathType::CatmullRom;
        PathMode pathMode = PathMode::Full3D;
        bool fadeOut = true;
        float delayTotal = 0;
        float overshoot = ease::kDefaultOvershoot;
        float period = ease::kDefaultPeriod;
        float seqStart = 0;      // child: position in the parent's timeline
        float seqLastStart = 0;  // sequence: where the last thing added starts (for Join)
        // Kind extras.
        Vec3 up{0, 1, 0};
        Vec3 extra{0};  // shake strength; jump: (power, jumps, -)
        float lookAhead = 0;
        int resolution = 10;
        // Shake state.
        float randomness = 90;
        int segments = 0;
        int segment = -1;
        Vec3 offA{0}, offB{0}, dir{0};
        RandomSource rng;
    };

    struct Slot {
        std::uint32_t dense = kNone;
        std::uint32_t serial = 0;
    };

    static constexpr std::uint8_t kWaypointBit = 1u << 7;
    static_assert(static_cast<int>(tween_detail::Hook::Count) <= 7, "hooks fit the mask");
    struct alignas(64) Hooks {
        Action fn[static_cast<int>(tween_detail::Hook::Count)];
        WaypointCallback waypoint;
        // Empties the slots named by `mask` (each slot is a cache line of its own).
        void Reset(std::uint8_t mask = 0xff);
    };
    struct Accessor {
        Getter get;
        Setter set;
        void Reset() {
            get = nullptr;
            set = nullptr;
        }
    };
    struct PathData {
        std::vector<Vec3> input;   // waypoints as given
        std::vector<Vec3> points;  // start point + waypoints
        std::vector<float> table;  // cumulative length at every sample
        std::vector<float> waypointDistance;
        float length = 0;
        int nextWaypoint = 0;
        int resolution = 1;  // samples per segment in `table`
        bool closed = false;
        PathType type = PathType::CatmullRom;
        void Reset() {
            input.clear();
            points.clear();
            table.clear();
            waypointDistance.clear();
            length = 0;
            nextWaypoint = 0;
        }
    };

    // Blocks with stable addresses, recycled through a free list.
    template <class T>
    class Pool {
      public:
        static constexpr std::uint32_t kChunk = 64;
        std::uint32_t Acquire();
        void Release(std::uint32_t i) {
            (*this)[i].Reset();
            free_.push_back(i);
        }
        // Back to the free list, already reset by the caller.
        void Recycle(std::uint32_t i) { free_.push_back(i); }
        T& operator[](std::uint32_t i) { return chunks_[i / kChunk][i % kChunk]; }
        void Reserve(std::size_t n);

      private:
        void Grow();
        std::vector<std::unique_ptr<T[]>> chunks_;
        std::vector<std::uint32_t> free_;
    };

    // Runs the outermost operation; removal of killed tweens waits for its end.
    struct Scope {
        explicit Scope(TweenManager& m) : m(m) { ++m.depth_; }
        ~Scope() {
            if (--m.depth_ == 0) m.Flush();
        }
        TweenManager& m;
    };

    int Resolve(const TweenHandle& h) const;
    int Dense(std::uint32_t slot) const;
    bool Alive(std::uint32_t slot, std::uint32_t serial) const;
    TweenHandle Allocate(Kind kind);
    Hooks* HooksOf(std::uint32_t dense);
    bool Fire(std::uint32_t slot, tween_detail::Hook hook);
    bool FireWaypoint(std::uint32_t slot, int index);

    void Advance(std::uint32_t dense, float dt);
    bool Startup(std::uint32_t slot);
    void Render(std::uint32_t dense);
    // Write the value at normalised time t (progress p after the ease).
    void Apply(std::uint32_t dense, float t, float p);
    void RenderShake(std::uint32_t dense, float t);
    void RenderPath(std::uint32_t dense, float p);
    void BuildPath(std::uint32_t dense);
    static Vec3 PathPoint(const PathData& path, int segment, float u);
    static Vec3 PathPointAt(const PathData& path, float distance);
    Vec3 NextShakeOffset(Meta& m, int point);
    void OnLoop(std::uint32_t dense);
    void RenderSequence(std::uint32_t slot, float time);
    void RewindChildren(std::uint32_t seqSlot, bool incremental);
    void RewindChild(std::uint32_t slot, bool incremental);
    bool GotoChild(std::uint32_t slot, float local);
    void CompleteNow(std::uint32_t slot);
    void KillNow(std::uint32_t slot, bool withCallbacks);
    void Flush();
    void Release(std::uint32_t dense);
    void Vacate(std::uint32_t dense);
    float TotalDuration(std::uint32_t dense) const;
    bool Controllable(int dense) const;

    struct LinkEntry {
        const GameObject* object = nullptr;
        TweenLink* link = nullptr;
    };
    static constexpr std::size_t kLinkCache = 16384;
    static std::size_t LinkIndex(const GameObject& object) {
        const auto p = reinterpret_cast<std::uintptr_t>(&object);
        return static_cast<std::size_t>((p >> 4) ^ (p >> 16)) & (kLinkCache - 1);
    }

    std::vector<Hot> hot_;
    std::vector<Meta> meta_;
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::vector<std::uint32_t> dead_;
    std::vector<std::uint32_t> scratch_;
    // The tween whose OnComplete runs right now, and the tweens such callbacks started on the same
    // object since the last flush, as (ended, next) dense indices.
    struct Chain {
        std::uint32_t dense = kNone;
        const Transform* object = nullptr;
    } chain_;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> successors_;
    Pool<Hooks> hooks_;
    Pool<Accessor> accessors_;
    Pool<PathData> paths_;
    std::unique_ptr<LinkEntry[]> linkCache_ = std::make_unique<LinkEntry[]>(kLinkCache);
    // Live tweens of each link, by link id: a small array that stays in cache, so that ending a
    // tween and starting the next one on the same object never wait on the link itself.
    std::vector<int> linkTweens_;
    std::vector<TweenLink*> links_;
    std::vector<std::uint32_t> freeLinks_;
    // The object and link id of the tween finishing right now: a chain started from OnComplete
    // tweens the same object, and finds its link here without a lookup.
    struct Finishing {
        const GameObject* object = nullptr;
        std::uint32_t link = kNone;
    } finishing_;
    int depth_ = 0;
    int liveCount_ = 0;
    bool silent_ = false;  // rewinding: restore values without waypoint callbacks

    static inline TweenManager* instance_ = nullptr;
    static inline std::uint32_t nextSerial_ = 1;
};

}  // namespace hf
