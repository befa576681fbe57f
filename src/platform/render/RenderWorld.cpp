#include "platform/render/RenderWorld.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/TrailRenderer.h"

namespace hf {

namespace {
constexpr std::uint32_t kUnlisted = 0xFFFFFFFFu;

template <class T>
void AddOnce(std::vector<T*>& list, T* item) {
    if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
}
template <class T>
void RemoveFrom(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

template <class T>
bool RenderWorld::SlotList<T>::Add(T* item) {
    const std::uint32_t slot = item->renderSlot_;
    if (slot < items.size() && items[slot] == item) return false;
    item->renderSlot_ = static_cast<std::uint32_t>(items.size());
    items.push_back(item);
    return true;
}

template <class T>
void RenderWorld::SlotList<T>::Remove(T* item) {
    const std::uint32_t slot = item->renderSlot_;
    if (slot >= items.size() || items[slot] != item) return;
    items[slot] = nullptr;
    item->renderSlot_ = kUnlisted;
    holes = true;
}

template <class T>
const std::vector<T*>& RenderWorld::SlotList<T>::Compacted() const {
    if (holes && !walking) {
        std::size_t w = 0;
        for (T* item : items) {
            if (item == nullptr) continue;
            item->renderSlot_ = static_cast<std::uint32_t>(w);
            items[w++] = item;
        }
        items.resize(w);
        holes = false;
    }
    return items;
}

template struct RenderWorld::SlotList<MeshRenderer>;
template struct RenderWorld::SlotList<ParticleSystem>;
template struct RenderWorld::SlotList<TrailRenderer>;

RenderWorld::RenderWorld() {
    Engine& e = Engine::current();
    e.AddSystem(FramePhase::PreRender, this);
    e.AddSystem(FramePhase::Render, this);
    // Room for a busy stage, so enabling pooled effects does not allocate mid-play.
    renderers_.items.reserve(512);
    particles_.items.reserve(128);
    trails_.items.reserve(256);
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
    RemoveFrom(cameras_, c);
}
void RenderWorld::Add(MeshRenderer* r) {
    renderers_.Add(r);
}
void RenderWorld::Remove(MeshRenderer* r) {
    renderers_.Remove(r);
}
void RenderWorld::Add(ParticleSystem* p) {
    particles_.Add(p);
}
void RenderWorld::Remove(ParticleSystem* p) {
    particles_.Remove(p);
}
void RenderWorld::Add(TrailRenderer* t) {
    trails_.Add(t);
}
void RenderWorld::Remove(TrailRenderer* t) {
    trails_.Remove(t);
}

void RenderWorld::Tick(FramePhase phase) {
    if (phase == FramePhase::Render) {
        ++framesRendered_;
        return;
    }
    // Simulation of effects runs before drawing. A finishing system may disable or destroy its
    // object (stop actions), which removes it from the list while we walk it, and one may start
    // another (which joins the list): the walk goes by index over a list that keeps its holes.
    const float unscaled = Time::unscaledDeltaTime();
    const float scaled = Time::deltaTime();
    particles_.walking = trails_.walking = true;
    for (std::size_t i = 0; i < particles_.items.size(); ++i) {
        if (ParticleSystem* p = particles_.items[i]) p->Tick(unscaled, scaled);
    }
    for (std::size_t i = 0; i < trails_.items.size(); ++i) {
        if (TrailRenderer* t = trails_.items[i]) t->Tick(scaled);
    }
    particles_.walking = trails_.walking = false;
    // Closes the holes left by what finished or was hidden.
    particles_.Compacted();
    trails_.Compacted();
    renderers_.Compacted();
}

}  // namespace hf
