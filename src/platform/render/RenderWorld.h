#pragma once
// What the renderer will draw: the cameras, mesh renderers and particle systems of active,
// enabled components. It is the engine service the render module keeps
// (Engine::current().Service<RenderWorld>()); the null renderer just keeps these lists, so tests
// can check what would be on screen, and a GPU backend reads them in the Render phase.
#include <cstdint>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/RenderSettings.h"

namespace hf {

class Camera;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

class RenderWorld : public EngineSystem {
  public:
    RenderWorld();
    ~RenderWorld() override;
    RenderWorld(const RenderWorld&) = delete;
    RenderWorld& operator=(const RenderWorld&) = delete;

    static RenderWorld& Get() { return Engine::current().Service<RenderWorld>(); }
    static RenderWorld* Find() {
        return Engine::exists() ? Engine::current().FindService<RenderWorld>() : nullptr;
    }

    // Cameras in draw order (increasing depth, then registration order).
    const std::vector<Camera*>& cameras();
    const std::vector<MeshRenderer*>& renderers() const { return renderers_.Compacted(); }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_.Compacted(); }
    const std::vector<TrailRenderer*>& trails() const { return trails_.Compacted(); }

    // The current map's light, sky and fog, and what the machine can afford.
    SceneLook look;
    RenderQuality quality;

    // Frames the Render phase has seen (the null renderer "draws" by counting).
    long long framesRendered() const { return framesRendered_; }

    void Add(Camera* c);
    void Remove(Camera* c);
    void Add(MeshRenderer* r);
    void Remove(MeshRenderer* r);
    void Add(ParticleSystem* p);
    void Remove(ParticleSystem* p);
    void Add(TrailRenderer* t);
    void Remove(TrailRenderer* t);

    void Tick(FramePhase phase) override;

  private:
    // Renderers, particle systems and trails each know their slot in their list, so that
    // joining and leaving cost no search: a busy stage shows and hides pooled decals, shots and
    // flashes by the dozen every frame among thousands of renderers. Leaving nulls the slot;
    // the holes are closed up, in order (draw order and tick order are part of the behaviour),
    // the next time the list is read.
    template <class T>
    struct SlotList {
        mutable std::vector<T*> items;
        mutable bool holes = false;
        // While the list is walked by index its holes stay, so no entry moves under the walk.
        bool walking = false;
        // False when it was listed already.
        bool Add(T* item);
        void Remove(T* item);
        const std::vector<T*>& Compacted() const;
    };

    std::vector<Camera*> cameras_;
    SlotList<MeshRenderer> renderers_;
    SlotList<ParticleSystem> particles_;
    SlotList<TrailRenderer> trails_;
    bool camerasSorted_ = true;
    long long framesRendered_ = 0;
};

}  // namespace hf
