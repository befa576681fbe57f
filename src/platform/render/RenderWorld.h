#pragma once
// What the renderer will draw: the cameras, mesh renderers and particle systems of active,
// enabled components. It is the engine service the render module keeps
// (Engine::current().Service<RenderWorld>()); the null renderer just keeps these lists, so tests
// can check what would be on screen, and a GPU backend reads them in the Render phase.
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
    const std::vector<MeshRenderer*>& renderers() const;
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<TrailRenderer*>& trails() const { return trails_; }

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
    std::vector<Camera*> cameras_;
    // A busy stage shows and hides pooled decals and shots by the dozen every frame among
    // thousands of renderers: a hidden one leaves a hole that is closed up, in order, the next
    // time the list is read, instead of shifting the whole list each time.
    mutable std::vector<MeshRenderer*> renderers_;
    mutable bool renderersHoles_ = false;
    std::vector<ParticleSystem*> particles_;
    std::vector<TrailRenderer*> trails_;
    bool camerasSorted_ = true;
    bool ticking_ = false;
    long long framesRendered_ = 0;
};

}  // namespace hf
