#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace hf {

namespace {
template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
// Removal keeps the order (draw order and tick order are part of the behaviour). While a list is
// being walked the slot is nulled instead and compacted after the walk.
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item, bool walking) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return;
    if (walking) {
        *it = nullptr;
    } else {
        list.erase(it);
    }
}
}  // namespace

RenderWorld::RenderWorld() {
    Engine& e = Engine::current();
    e.AddSystem(FramePhase::PreRender, this);
    e.AddSystem(FramePhase::Render, this);
    // Room for a busy stage, so enabling pooled effects does not allocate mid-play.
    renderers_.reserve(512);
    particles_.reserve(128);
    trails_.reserve(256);
    cameras_.reserve(8);
}

RenderWorld::~RenderWorld() {
    if (Engine::exists()) Engine::current().RemoveSystem(this);
}

const std::vector<Camera*>& RenderWorld::cameras() {
    if (!camerasSorted_) {
        std::stable_sort(cameras_.begin(), cameras_.end(),
                         [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
        camerasSorted_ = true;
    }
    return cameras_;
}

void RenderWorld::Add(Camera* c) {
    AddOnce(cameras_, c);
    camerasSorted_ = false;
}
void RenderWorld::Remove(Camera* c) {
    RemoveFrom(cameras_, c, false);
}
const std::vector<MeshRenderer*>& RenderWorld::renderers() const {
    if (renderersHoles_) {
        std::erase(renderers_, nullptr);
        renderersHoles_ = false;
    }
    return renderers_;
}
void RenderWorld::Add(MeshRenderer* r) {
    // A renderer is added as it is enabled and removed as it is disabled, never twice in a row.
    renderers_.push_back(r);
}
void RenderWorld::Remove(MeshRenderer* r) {
    auto it = std::find(renderers_.begin(), renderers_.end(), r);
    if (it == renderers_.end()) return;
    *it = nullptr;
    renderersHoles_ = true;
}
void RenderWorld::Add(ParticleSystem* p) {
    AddOnce(particles_, p);
}
void RenderWorld::Remove(ParticleSystem* p) {
    RemoveFrom(particles_, p, ticking_);
}
void RenderWorld::Add(TrailRenderer* t) {
    AddOnce(trails_, t);
}
void RenderWorld::Remove(TrailRenderer* t) {
    RemoveFrom(trails_, t, ticking_);
}

void RenderWorld::Tick(FramePhase phase) {
    if (phase == FramePhase::Render) {
        ++framesRendered_;
        return;
    }
    // Simulation of effects runs before drawing. A finishing system may disable or destroy its
    // object (stop actions), which removes it from the list while we walk it.
    ticking_ = true;
    const float unscaled = Time::unscaledDeltaTime();
    const float scaled = Time::deltaTime();
    for (std::size_t i = 0; i < particles_.size(); ++i) {
        if (ParticleSystem* p = particles_[i]) p->Tick(unscaled, scaled);
    }
    for (std::size_t i = 0; i < trails_.size(); ++i) {
        if (TrailRenderer* t = trails_[i]) t->Tick(scaled);
    }
    ticking_ = false;
    std::erase(particles_, nullptr);
    std::erase(trails_, nullptr);
    renderers();  // closes the holes left by hidden renderers
}

}  // namespace hf
