#include "combat/enemy/Enemy.h"

#include "combat/HitRule.h"
#include "combat/enemy/EnemyLinks.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/enemy/ShootAlertUI.h"
#include "combat/feedback/HealthBarManager.h"
#include "combat/feedback/HealthBarUI.h"
#include "combat/feedback/HitMarker.h"
#include "combat/feedback/MaterialCrossFader.h"
#include "lifecycle/Const.h"
#include "platform/anim/Animator.h"
#include "platform/anim/Ragdoll.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Image.h"
#include "services/audio/AudioManager.h"

namespace hf::game {

namespace {
constexpr float kDeathImpulse = 250;

// A fallen body's parts leave the enemy layer: tumbling into the living's hit boxes and into one
// another cost more physics than the whole fight, and nobody sees the difference.
void SetPartLayers(Ragdoll& ragdoll, int layer) {
    for (Collider* c : ragdoll.colliders) {
        if (c) c->gameObject->layer = layer;
    }
}
// A dead body falls for this long, then lies still.
// A fallen body is left lying once its parts have come to rest, and at the latest after this.
constexpr float kRagdollSettleSeconds = 3.0f;
constexpr float kRagdollRestCheckFrom = 0.6f;
constexpr float kRagdollRestCheckEvery = 0.1f;
constexpr float kRagdollRestSpeed = 0.6f;
// A phase-out counts as gone once the enemy has run this long toward its last waypoint.
constexpr float kPhaseOutRunSeconds = 1;
}  // namespace

void Enemy::Awake() {
    // The pose the clips give before the first frame is the one a ragdoll returns to.
    if (!ragdollRegistered) RegisterDefaultRagdollValue();
    if (!matCrossFader) {
        matCrossFader = gameObject->GetComponent<MaterialCrossFader>();
        if (!matCrossFader) {
            matCrossFader = gameObject->AddComponent<MaterialCrossFader>();
            matCrossFader->CollectRenderers();
        }
    }
    if (!healthBarAnchor) {
        // Above the head, where the bar floats (it brings its own scale).
        GameObject* anchor = GameObject::Create("healthBarAnchor", transform);
        const float height =
            EnemyManager::instance ? EnemyManager::instance->enemyAlertBarOffSet : 2.3f;
        anchor->transform.SetLocalPosition(Vec3{0, height + 0.35f, 0});
        healthBarAnchor = &anchor->transform;
    }
}

void Enemy::OnDisable() {
    // Routines end with the object; a stale bell-boy subscription would send a pooled body
    // running to the alarm on a later stage.
    SubscribeSecondBullet(false);
    myTween.Kill();
}

void Enemy::Health(float value) {
    const bool wasDead = isDead;
    health = value;
    if (wasDead) return;
    if (matCrossFader && gameObject->activeInHierarchy()) matCrossFader->CrossFadeMaterial();
    // In the first level the enemies hold fire until one is worn down far enough to stage the
    // guided tutorial: the bar as shown before this hit decides.
    if (enemy_links::FirstLevelOutsideChallenges() && healthBar && healthBar->healthBarFill &&
        healthBar->healthBarFill->fillAmount() < enemy_links::FirstEnemyPhaseRequirement() &&
        !enemy_links::TutorialTwoPrepped()) {
        enemy_links::PrepareTutorialTwo();
        PreTriggerShoot();
    }
    if (softHealth > 0 && softHealth >= health) {
        PhaseOut();
        return;
    }
    if (alert && health <= 0) Die();
}

void Enemy::Alert(bool value) {
    if (attackBehaviourIndex == static_cast<std::int32_t>(AttackBehaviour::StandBy)) return;
    alert = value;
    if (!value || isEngaged) return;
    isEngaged = true;
    if (alertAction) alertAction();
}

void Enemy::ToggleAlertUI(bool state) {
    if (alertUI) alertUI->ToggleAlertUI(state);
}

void Enemy::TriggerAnim(std::string_view triggerName) {
    if (!anim) {
        lastAnimString = triggerName;
        return;
    }
    if (!lastAnimString.empty()) anim->ResetTrigger(lastAnimString);
    lastAnimString = triggerName;
    anim->SetTrigger(triggerName);
}

void Enemy::InitializeAI() {
    ToggleRagdoll(false);
    // A pooled enemy may come back from a lost level still alert with its sign up; it starts
    // its new stage unaware (a stand-by behaviour would refuse Alert(false)).
    alert = false;
    ToggleAlertUI(false);
    isEngaged = false;
    isDead = false;
    DOKill(*transform);
    shotsFired = 0;
    reloadRoutine.Stop();
    reloadRoutine = {};
    deathReports = 0;
    phaseOutTimer_ = 0;
    maxHealth = health;
    if (enemy_links::InChallengeLevel() && enemy_links::CurrentSequence() >= 1) {
        // A phase-by-phase enemy comes back with the share of health it retreated with.
        const float missing = (1 - startingHealthMultiplier) * health;
        health -= missing;
    }
    ShowHealthBar();
    SelectBehaviour();
}

void Enemy::PreTriggerShoot() {
    preShootRoutine.Stop();
    preShootRoutine = {};
    if (health <= 0) return;
    // In the first level the enemies hold fire until the second tutorial is prepared; without
    // tutorials it counts as prepared.
    if (enemy_links::FirstLevelOutsideChallenges() && !enemy_links::TutorialTwoPrepped()) return;
    if (!gameObject->activeInHierarchy()) return;
    preShootRoutine = StartRoutine(this, PreShootTask());
}

Routine Enemy::PreShootTask() {
    ToggleAlertUI(true);
    co_await Seconds(preShootDelay);
    if (enemy_links::FirstLevelOutsideChallenges() && !enemy_links::TutorialTwoDone()) {
        enemy_links::StartTutorialTwo();
        co_await Seconds(1.0f);
    }
    TriggerAnim("SHOOT");
}

void Enemy::Shoot() {
    isEndShoot = false;
    Transform* muzzle = gunPoint ? gunPoint : transform;
    if (shotsFired == 0) {
        ToggleAlertUI(false);
        if (Transform* shootPoint = enemy_links::PlayerShootPoint()) TurnTo(shootPoint->position());
    }
    const glm::vec2 s = Random::InsideUnitCircle() * 0.3f;
    const Vec3 from = muzzle->position();
    const Vec3 comeOut = enemy_links::PlayerComeOutPoint(from + muzzle->forward() * 10.0f);
    Vec3 direction = comeOut - from + Vec3(s.x, s.y, 0);
    const float len = glm::length(direction);
    direction = len > 1e-6f ? direction / len : muzzle->forward();
    enemy_links::SpawnMuzzle(muzzleType, muzzle);
    enemy_links::FireEnemyBullet(bulletType, muzzle, enemy_links::PlayerHitbox(), direction, true);
    ++shotsFired;
    ++totalShots;
    if (AudioManager::instance && !enemy_links::LevelOver()) {
        AudioManager::instance->PlayGunSFX(weaponSfxId);
    }
    if (shotsFired >= shotsTillReload) {
        TriggerAnim("AIM");
        // Leaving the shooting clip early skips its end event, and a behaviour waiting for the
        // end of the burst would wait forever.
        isEndShoot = true;
        reloadRoutine.Stop();
        reloadRoutine = StartRoutine(this, ReloadTask());
    }
}

Routine Enemy::ReloadTask() {
    const float r = Random::Range(0.0f, shootCooldownTime * 0.5f);
    if (enemy_links::TutorialTwoOngoing()) {
        // A second of grace after the shot, then the guided tutorial lets the player go.
        co_await Seconds(1.0f);
        enemy_links::EndTutorialTwo();
    }
    co_await Seconds(shootCooldownTime + r);
    shotsFired = 0;
    // A cease-fire holds a reloaded enemy until its side may open fire again.
    co_await While([] { return !enemy_links::EnemyOpenFire(); });
    PreTriggerShoot();
}

void Enemy::PhaseOut() {
    alert = false;
    isDead = true;
    isEngaged = false;
    alertAction = {};
    ToggleAlertUI(false);
    DOKill(*transform);
    ReturnHealthBar();
    myTween.Kill();
    // A retreating enemy must not finish a burst or start the next one on its way out.
    preShootRoutine.Stop();
    reloadRoutine.Stop();
    SubscribeSecondBullet(false);
    TriggerAnim("AIM");
    if (EnemyManager::instance) EnemyManager::instance->SetActiveEnemiesAlertState(false);
    enemy_links::ReleaseAndBlockInput();

    if (assignedCombatSpots.empty() || !assignedCombatSpots.back().waypoint) {
        // Nowhere to run: leave the board at once, so the stage can still end.
        ReportToLevel();
        gameObject->SetActive(false);
        return;
    }
    const Vec3 target = assignedCombatSpots.back().waypoint->position();
    phaseOutTimer_ = 0;
    myTween = TurnTo(target).OnComplete([this, target] {
        TriggerAnim("RUN");
        myTween = MoveTo(target)
                      .OnUpdate([this] {
                          phaseOutTimer_ += Time::deltaTime();
                          if (phaseOutTimer_ > kPhaseOutRunSeconds) {
                              ReportToLevel();
                              DOKill(*transform);
                              gameObject->SetActive(false);
                          }
                      })
                      .OnComplete([this] {
                          // A short run ends before the second has passed: report on arrival,
                          // or the stage would wait for this enemy forever.
                          if (deathReports > 0) return;
                          ReportToLevel();
                          DOKill(*transform);
                          gameObject->SetActive(false);
                      });
    });
}

void Enemy::Die() {
    alert = false;
    isDead = true;
    isEngaged = false;
    DOKill(*transform);
    ReturnHealthBar();
    if (hitMarker) hitMarker->OnEnemyDeath();
    preShootRoutine.Stop();
    reloadRoutine.Stop();
    SubscribeSecondBullet(false);
    ToggleAlertUI(false);
    ReportToLevel();
    myTween.Kill();
    ToggleRagdoll(true);
    if (EnemyManager::instance) EnemyManager::instance->AddBodiedEnemy(this);
    ragdollSettle_.Stop();
    if (gameObject->activeInHierarchy()) ragdollSettle_ = StartRoutine(this, SettleRagdollTask());
    CombatEvents::Of().onEnemyKilled.Raise(*this);
}

// A body that has fallen lies still: simulating its parts for the rest of the level would cost
// more than every living enemy together, and so would letting them creep about on the floor.
Routine Enemy::SettleRagdollTask() {
    co_await Seconds(kRagdollRestCheckFrom);
    float waited = kRagdollRestCheckFrom;
    while (waited < kRagdollSettleSeconds && !RagdollAtRest()) {
        co_await Seconds(kRagdollRestCheckEvery);
        waited += kRagdollRestCheckEvery;
    }
    if (isDead && ragdoll) ragdoll->Settle();
}

bool Enemy::RagdollAtRest() const {
    if (!ragdoll) return true;
    // Travel, not spin: a limb turning on the spot is left where it lies.
    for (const Rigidbody* rb : ragdoll->bodies) {
        if (rb && glm::length(rb->velocity()) > kRagdollRestSpeed) return false;
    }
    return true;
}

void Enemy::ReportToLevel() {
    if (deathReports > 0) return;
    ++deathReports;
    enemy_links::ReportEnemyDeath(this);
}

void Enemy::RegisterDefaultRagdollValue() {
    ragdollDefaultLocalPos.clear();
    ragdollDefaultLocalRot.clear();
    for (Rigidbody* rb : ragdollRb) {
        ragdollDefaultLocalPos.push_back(rb->transform->localPosition());
        ragdollDefaultLocalRot.push_back(rb->transform->localEulerAngles());
    }
    if (ragdoll) ragdoll->RecordPose();
    ragdollRegistered = true;
}

void Enemy::ToggleRagdoll(bool state) {
    if (!ragdollRegistered) RegisterDefaultRagdollValue();
    if (state) {
        ragdollOff_.Stop();
        if (anim) anim->SetEnabled(false);
        if (myCol) myCol->isTrigger = true;
        const Vec3 back = -(myRb ? myRb->transform->forward() : transform->forward());
        if (ragdoll) {
            SetPartLayers(*ragdoll, Const::LAYER_INDEX_FALLEN);
            ragdoll->TurnOn(back * kDeathImpulse, addForceRb);
        } else if (addForceRb) {
            addForceRb->AddForce(back * kDeathImpulse, ForceMode::Impulse);
        }
        return;
    }
    ragdollOff_.Stop();
    if (anim) anim->SetEnabled(true);
    if (myCol) myCol->isTrigger = false;
    if (ragdoll) {
        ragdoll->TurnOff();
        SetPartLayers(*ragdoll, Const::LAYER_INDEX_ENEMY);
    }
    if (gameObject->activeInHierarchy()) ragdollOff_ = StartRoutine(this, RagdollOffTask());
}

Routine Enemy::RagdollOffTask() {
    // One physics step lets the bodies settle as kinematic before the pose is written back.
    co_await Seconds(0.0025f);
    const std::size_t n = std::min(ragdollRb.size(), ragdollDefaultLocalPos.size());
    for (std::size_t i = 0; i < n; ++i) {
        ragdollRb[i]->transform->SetLocalPosition(ragdollDefaultLocalPos[i]);
        ragdollRb[i]->transform->SetLocalEulerAngles(ragdollDefaultLocalRot[i]);
    }
    if (heldRagdollItem) {
        heldRagdollItem->transform->SetLocalPosition(heldItemOriPos);
        heldRagdollItem->transform->SetLocalEulerAngles(heldItemOriRot);
    }
}

void Enemy::SubscribeSecondBullet(bool on) {
    if (on == secondBulletSubscription_.active()) return;
    enemy_links::SubscribeSecondBullet(this, on, secondBulletSubscription_);
}

Tween Enemy::TurnTo(const Vec3& point) {
    return DOLookAt(*transform, point, rotateSpeed).SetSpeedBased().OnUpdate([this] {
        CheckHPUIPos();
    });
}

Tween Enemy::MoveTo(const Vec3& point) {
    return DOMove(*transform, point, pathingSpeed).SetSpeedBased().OnUpdate([this] {
        CheckHPUIPos();
    });
}

void Enemy::CheckHPUIPos() {
    if (healthBar) healthBar->RepositionHPBar();
}

}  // namespace hf::game

namespace hf::game {

void Enemy::ShowHealthBar() {
    HealthBarManager* bars = HealthBarManager::instance;
    if (!bars || !healthBarAnchor) return;
    if (healthBar) {
        healthBar->InitizeHealthUI(maxHealth, maxHealth > 0 ? health / maxHealth : 0.0f);
        return;
    }
    healthBar = bars->SpawnEnemyHealthBarUI(maxHealth, healthBarAnchor);
    if (healthBar && maxHealth > 0 && health < maxHealth) {
        healthBar->InitizeHealthUI(maxHealth, health / maxHealth);
    }
}

void Enemy::ReturnHealthBar() {
    if (healthBar && HealthBarManager::instance) {
        HealthBarManager::instance->PoolEnemyHealthBar(healthBar, this);
    }
    healthBar = nullptr;
}

}  // namespace hf::game
