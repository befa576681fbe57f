#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderWorld.h"

namespace hf {

namespace {
// Visits the systems of `t`'s descendants (not `t` itself), depth first.
template <class Fn>
void ForEachChildSystem(Transform& t, Fn&& fn) {
    for (Transform* child : t.children()) {
        if (auto* ps = child->gameObject->GetComponent<ParticleSystem>()) fn(*ps);
        ForEachChildSystem(*child, fn);
    }
}
}  // namespace

void ParticleSystem::Play(bool withChildren) {
    PlaySelf();
    if (withChildren) ForEachChildSystem(*transform, [](ParticleSystem& p) { p.PlaySelf(); });
}

void ParticleSystem::Stop(bool withChildren, ParticleStopBehavior behavior) {
    StopSelf(behavior);
    if (withChildren) {
        ForEachChildSystem(*transform, [behavior](ParticleSystem& p) { p.StopSelf(behavior); });
    }
}

void ParticleSystem::Clear(bool withChildren) {
    ClearSelf();
    if (withChildren) ForEachChildSystem(*transform, [](ParticleSystem& p) { p.ClearSelf(); });
}

void ParticleSystem::Pause(bool withChildren) {
    if (playing_) {
        paused_ = true;
        playing_ = false;
    }
    if (withChildren) {
        ForEachChildSystem(*transform, [](ParticleSystem& p) {
            if (p.playing_) {
                p.paused_ = true;
                p.playing_ = false;
            }
        });
    }
}

void ParticleSystem::PlaySelf() {
    List();
    if (paused_) {  // a paused system resumes where it was
        paused_ = false;
        playing_ = true;
        return;
    }
    if (playing_ && emitting_) return;
    playing_ = true;
    emitting_ = true;
    time_ = 0;
    delayLeft_ = startDelay;
    emitCarry_ = 0;
    burstDone_ = false;
}

void ParticleSystem::StopSelf(ParticleStopBehavior behavior) {
    if (!playing_ && !paused_) return;
    paused_ = false;
    emitting_ = false;
    if (behavior == ParticleStopBehavior::StopEmittingAndClear) DropParticles();
    // Finishing is reported from the tick, so the stop action never runs inside the caller.
}

void ParticleSystem::ClearSelf() {
    DropParticles();
}

void ParticleSystem::DropParticles() {
    count_ = 0;
    cohorts_ = 0;
}

int ParticleSystem::ScaledBurst() const {
    // A slow machine asks for fewer particles; a burst that was asked for still shows one.
    const RenderWorld* world = RenderWorld::Find();
    const float amount = world ? std::clamp(world->quality.effectAmount, 0.0f, 1.0f) : 1.0f;
    if (burstCount <= 0 || amount >= 1.0f) return burstCount;
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(burstCount) * amount)));
}

void ParticleSystem::Emit(int count) {
    if (count > 0) List();
    for (int i = 0; i < count; ++i) SpawnOne();
}

void ParticleSystem::Simulate(float seconds) {
    if (playing_) Advance(seconds);
}

void ParticleSystem::Awake() {
    // Systems of one template would all look alike without their own stream.
    random_.Seed(0x5eed5eedULL ^ reinterpret_cast<std::uintptr_t>(this));
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) PlaySelf();
    if (playing_ || paused_ || count_ > 0) List();
}

void ParticleSystem::OnDisable() {
    // An object switched off loses its particles, as a pooled effect must start clean.
    playing_ = false;
    emitting_ = false;
    paused_ = false;
    DropParticles();
    Unlist();
}

// The render world lists only systems with something to tick or draw: a finished one (a decal's
// puff long after it settled) costs nothing until it plays again.
void ParticleSystem::List() {
    if (listed_ || !isActiveAndEnabled()) return;
    RenderWorld::Get().Add(this);
    listed_ = true;
}

void ParticleSystem::Unlist() {
    if (!listed_) return;
    listed_ = false;
    if (auto* w = RenderWorld::Find()) w->Remove(this);
}

void ParticleSystem::Tick(float unscaledDelta, float scaledDelta) {
    if (!playing_) {
        if (!paused_ && count_ == 0) Unlist();
        return;
    }
    Advance(useUnscaledTime ? unscaledDelta : scaledDelta);
}

void ParticleSystem::SpawnOne() {
    const int cap = std::clamp(maxParticles, 0, kMaxParticles);
    if (count_ >= cap) return;
    const float lifetime = startLifetime > 0 ? startLifetime : 0.0001f;
    // The way particles are kept is chosen while none is alive, so the live ones never mix both.
    if (count_ == 0) {
        moving_ = !Application::isHeadless();
        cohorts_ = 0;
    }
    if (!moving_) {
        ++count_;
        // Born in the same tick with the same lifetime: the same age from now on.
        if (cohorts_ > 0) {
            Particle& last = particles_[static_cast<std::size_t>(cohorts_ - 1)];
            if (last.age == 0 && last.lifetime == lifetime) {
                ++cohortSize_[static_cast<std::size_t>(cohorts_ - 1)];
                return;
            }
        }
        Particle& c = particles_[static_cast<std::size_t>(cohorts_)];
        cohortSize_[static_cast<std::size_t>(cohorts_)] = 1;
        ++cohorts_;
        c.age = 0;
        c.lifetime = lifetime;
        return;
    }
    Particle& p = particles_[static_cast<std::size_t>(count_++)];
    Vec3 local;
    if (coneAngle >= 90.0f) {
        const float z = random_.Range(-1.0f, 1.0f);
        const Vec2 around = glm::normalize(random_.InsideUnitCircle() + Vec2(1e-4f, 0));
        local = Vec3(around * std::sqrt(std::max(0.0f, 1 - z * z)), z);
    } else {
        const Vec2 disc = random_.InsideUnitCircle() * std::tan(coneAngle * kDeg2Rad);
        local = glm::normalize(Vec3(disc.x, disc.y, 1.0f));
    }
    float speed = startSpeed, size = startSize;
    if (speedVariation > 0) speed *= 1 + random_.Range(-speedVariation, speedVariation);
    if (sizeVariation > 0) size *= 1 + random_.Range(-sizeVariation, sizeVariation);
    p.position = transform->position();
    p.velocity = transform->rotation() * local * speed;
    p.color = startColor;
    p.size = size;
    p.age = 0;
    p.lifetime = lifetime;
}

void ParticleSystem::Advance(float dt) {
    if (dt < 0) dt = 0;
    // Age (and move), dropping the dead by swapping the last live one in. A cohort ages by the
    // same sum as each of its particles would, so it dies on the same tick.
    for (int i = 0; i < cohorts_ && !moving_;) {
        Particle& c = particles_[static_cast<std::size_t>(i)];
        c.age += dt;
        if (c.age >= c.lifetime) {
            count_ -= cohortSize_[static_cast<std::size_t>(i)];
            --cohorts_;
            c = particles_[static_cast<std::size_t>(cohorts_)];
            cohortSize_[static_cast<std::size_t>(i)] =
                cohortSize_[static_cast<std::size_t>(cohorts_)];
            continue;
        }
        ++i;
    }
    const Vec3 gravity = Vec3(0, -9.81f, 0) * gravityModifier;
    for (int i = 0; i < count_ && moving_;) {
        Particle& p = particles_[static_cast<std::size_t>(i)];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = particles_[static_cast<std::size_t>(--count_)];
            continue;
        }
        p.velocity += gravity * dt;
        if (drag > 0) p.velocity *= std::max(0.0f, 1 - drag * dt);
        p.position += p.velocity * dt;
        ++i;
    }

    if (emitting_) {
        float run = dt;
        if (delayLeft_ > 0) {
            const float used = std::min(delayLeft_, run);
            delayLeft_ -= used;
            run -= used;
        }
        while (run > 0 && emitting_) {
            if (!burstDone_) {
                Emit(ScaledBurst());
                burstDone_ = true;
            }
            const float step = std::min(run, std::max(duration - time_, 0.0f));
            emitCarry_ += rateOverTime * step;
            const int n = static_cast<int>(emitCarry_);
            emitCarry_ -= static_cast<float>(n);
            Emit(n);
            time_ += step;
            run -= step;
            if (time_ >= duration) {
                if (loop && duration > 0) {
                    time_ = 0;
                    burstDone_ = false;
                } else {
                    emitting_ = false;
                    time_ = duration;
                }
            }
            if (step <= 0 && !(loop && duration > 0)) break;
            if (duration <= 0) break;
        }
    }

    if (!emitting_ && count_ == 0) Finish();
}

void ParticleSystem::Finish() {
    playing_ = false;
    switch (stopAction) {
        case ParticleStopAction::Disable:
            gameObject->SetActive(false);
            break;
        case ParticleStopAction::Destroy:
            GameObject::Destroy(gameObject);
            break;
        case ParticleStopAction::None:
        case ParticleStopAction::Callback:
            break;
    }
    stopped.Raise(*this);
}

}  // namespace hf
