/*
 * Runs a boss's attack cycle as a routine of its own. StartBossChoreo resets the state and starts
 * BossChoreo, which takes two passes for each attack: actionCleared selects the wind-up first,
 * then the attack, after which choreoIndex moves on.
 */
#include "combat/enemy/Boss.h"

#include "combat/enemy/EnemyLinks.h"
#include "combat/projectiles/CombatTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace hf::game {

void Boss::StartBossChoreo() {
    // A restart ends the running routine first, or two would share the same index and flag.
    choreoRoutine.Stop();
    actionCleared = true;
    choreoIndex = 0;
    if (bossAttacks.empty()) {
        Log::Info("enemy", "Boss without attacks has no choreography");
        return;
    }
    choreoRoutine = StartRoutine(this, BossChoreo());
}

Routine Boss::BossChoreo() {
    while (health > 0) {
        // An index out of range starts again at the first attack. The list must not become empty
        // while the routine runs.
        if (choreoIndex < 0 || static_cast<std::size_t>(choreoIndex) >= bossAttacks.size()) {
            choreoIndex = 0;
        }
        // A copy, so the waits below do not depend on the list staying unchanged.
        const BossAttack a = bossAttacks[static_cast<std::size_t>(choreoIndex)];
        if (actionCleared) {
            ShowWindUp(true, a.attackWindUpDuration);
            co_await Seconds(a.attackWindUpDuration);
            ShowWindUp(false, 0);
            actionCleared = false;
            co_await NextFrame();
            // Going back to the loop test means a boss that dies during the wind-up does not
            // attack.
            continue;
        }
        PerformAttack(a);
        co_await Seconds(a.attackDuration);
        // With three attacks the index runs 0, 1, 2 and back to 0.
        choreoIndex = (choreoIndex + 1) % static_cast<std::int32_t>(bossAttacks.size());
        actionCleared = true;
        co_await NextFrame();
    }
    ShowWindUp(false, 0);
}

void Boss::PerformAttack(const BossAttack& a) {
    switch (a.attackType) {
        case BossAttackType::Attack1:
            Log::Info("enemy", "DOING ATTACK 1");
            break;
        case BossAttackType::Attack2: {
            Log::Info("enemy", "DOING ATTACK 2");
            // The lobbed shell flies with its collider off: it harms where it lands.
            GameObject* shell = enemy_links::FireEnemyBullet(
                bullet_kind::kBossShell, gunPoint ? gunPoint : transform,
                enemy_links::PlayerTransform(), {0, 0, 0}, false);
            if (shell) enemy_links::AddPriorityTarget(shell);
            break;
        }
        case BossAttackType::Attack3:
            Log::Info("enemy", "DOING ATTACK 3");
            break;
    }
}

void Boss::ShowWindUp(bool on, float seconds) {
    // An earlier swell must not go on scaling the marker after it is hidden or restarted.
    windUpTween_.Kill();
    if (!windUpMarker) return;
    if (!on) {
        windUpMarker->SetActive(false);
        return;
    }
    // The marker swells over the wind-up, so the player sees how long is left before the attack.
    windUpMarker->transform.SetLocalScale(Vec3(0.2f));
    windUpMarker->SetActive(true);
    windUpTween_ = DOScale(windUpMarker->transform, 1.0f, seconds);
}

}  // namespace hf::game
