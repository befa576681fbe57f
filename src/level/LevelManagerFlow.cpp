// The stage loop of LevelManager: setting up a stage, deaths, wins and defeats, moving on.
#include <algorithm>
#include <utility>

#include "combat/enemy/Boss.h"
#include "combat/enemy/Enemy.h"
#include "combat/enemy/EnemyManager.h"
#include "combat/projectiles/BulletManager.h"
#include "economy/Player.h"
#include "level/EnemyRecord.h"
#include "level/LevelEvents.h"
#include "level/LevelManager.h"
#include "level/LevelManagerConnector.h"
#include "level/result/ResultCanvas.h"
#include "level/soldier/BulletCamera.h"
#include "level/soldier/GameCamera.h"
#include "level/soldier/InputController.h"
#include "level/soldier/PlayerController.h"
#include "lifecycle/GameManager.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/FreedMemory.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "services/audio/AudioManager.h"
#include "squad/SquadManager.h"
#include "squad/SquadMember.h"

namespace hf::game {

namespace {
// The result screen belongs to the screen manager; small test scenes have neither.
ResultCanvas* Result() {
    // Null when there is no screen manager, so callers test the pointer before use.
    return UIManager::instance ? UIManager::instance->resultCanvas : nullptr;
}
}  // namespace

namespace {
constexpr std::string_view kTag = "level";
constexpr float kRestartPause = 2.0f;
constexpr float kReviveDelay = 0.5f;

// Null when the soldier is missing as well as when he has no input controller, so one test by the
// caller covers both.
InputController* Input() {
    return PlayerController::instance ? PlayerController::instance->inputController : nullptr;
}

GameCamera* MainCamera() {
    return GameManager::instance ? GameManager::instance->gameCam : nullptr;
}

// Ends a camera focus on defeat, on a level win and after a revive; without a game camera it does
// nothing.
void LeaveCameraFocus() {
    if (GameCamera* cam = MainCamera()) cam->FocusCamera(false, nullptr);
}

bool ActiveSceneIs(int buildIndex) {
    return SceneManager::GetActiveScene().buildIndex == buildIndex;
}
}  // namespace

// Every check that can refuse the stage comes before the first change of state, so a refused call
// leaves the running stage as it was. After that the order is: reset the flags, clear the last
// stage, place set piece and cameras, reset the squad, spawn the enemies, then send the soldier to
// cover.
void LevelManager::DoLevelSequence(int setIndex, int sequenceIndex) {
    if (!connector) return;
    const auto& sets = connector->levelSetData;
    if (setIndex < 0 || setIndex >= static_cast<int>(sets.size())) {
        Log::Info(kTag, "No set " + std::to_string(setIndex) + " in this scene; stage not started");
        return;
    }
    const LevelSetData& set = sets[static_cast<std::size_t>(setIndex)];
    if (set.sequence.empty()) {
        Log::Info(kTag, "Set " + std::to_string(setIndex) + " has no stages; stage not started");
        return;
    }
    // A saved stage past the set can only come from other content: play its last stage.
    const int lastStage = static_cast<int>(set.sequence.size()) - 1;
    if (sequenceIndex < 0 || sequenceIndex > lastStage) {
        // With 3 stages, a saved stage 5 becomes 2 and a saved stage -1 becomes 0. The set is
        // known not to be empty here, so the upper bound is at least 0.
        const int clamped = std::clamp(sequenceIndex, 0, lastStage);
        Log::Info(kTag, "Stage " + std::to_string(sequenceIndex) + " is past the " +
                            std::to_string(set.sequence.size()) + " stages of set " +
                            std::to_string(setIndex) + "; using stage " + std::to_string(clamped));
        sequenceIndex = clamped;
    }

    // A stage started before the frame's update decided the last one replaces that outcome.
    gameOver = false;
    outcome_ = Outcome::None;
    // The flag is cleared at the first stage only, so a revive offered in one stage is not offered
    // again in the later stages of the same attempt.
    if (sequenceIndex == 0) revived = false;
    if (ResultCanvas* r = Result()) r->doubledReward = false;
    currentSet = setIndex;
    // Enemies hold their fire at the start of a stage; StartCeaseFireCountdown opens it again.
    enemyOpenFire = false;
    currentSequence = sequenceIndex;
    // Both belong to the bullet-time bookkeeping of one stage. A leftover confirmation would make
    // ItsBulletTime skip its first step for the new stage's last enemy.
    lastEnemyConfirmed = false;
    bulletTimeHitCount = 0;

    // Both lists must be empty before SpawnStageEnemy fills them: ReportDeath takes an empty
    // active list as the win, so an enemy left over from the last stage would hold that win back.
    if (EnemyManager* enemies = EnemyManager::instance) {
        enemies->ClearActiveEnemies();
        enemies->ClearStandbyEnemies();
        // Bodies stay through the later stages of a level and are cleared when a level starts at
        // its first stage.
        if (sequenceIndex == 0) enemies->ClearBodiedEnemy();
    }
    if (BulletManager::instance) BulletManager::instance->ClearActiveCrosshairs();
    // Shells of the last stage (or of a lost attempt) are not this stage's targets.
    ClearPriorityTarget();

    connector->SetupSetPiece(setIndex);
    // An alarm plate stands only while the enemy who runs to it is in the stage.
    for (const LevelSequence& other : set.sequence) {
        // All plates of the set go off first, and this stage's go on in a second pass. In a single
        // pass, a plate shared by two stages could be switched off again by the record of the
        // other stage.
        for (const EnemyAndBehaviour& record : other.enemies) {
            if (record.enemySwitch) record.enemySwitch->SetActive(false);
        }
    }
    const LevelSequence& stage = set.sequence[static_cast<std::size_t>(sequenceIndex)];
    for (const EnemyAndBehaviour& record : stage.enemies) {
        if (record.enemySwitch) record.enemySwitch->SetActive(true);
    }
    // This points into the connector's own list, so it is valid only while that connector lives
    // and its levelSetData is not changed.
    currentLevelData = &stage;

    if (GameCamera* cam = MainCamera()) {
        cam->MoveToNext(stage.camPos, stage.camRot, stage.camSpeed, stage.camStartupDelay);
    }
    if (GameManager::instance) {
        if (BulletCamera* bulletCam = GameManager::instance->bulletCam) {
            bulletCam->camPos = stage.bulletCamPos;
            bulletCam->camRot = stage.bulletCamRot;
        }
        // The last stage may have ended in the slow motion of the bullet camera, so the normal
        // speed is set again here.
        Time::SetTimeScale(GameManager::instance->gameNormalSpeed);
    }

    if (SquadManager* squad = SquadManager::instance) {
        // The assist routine is stopped before the squad it works with is despawned.
        squad->StopAssistRoutine();
        squad->DespawnSquad();
        squad->SaveSquadUsage();
        squad->ShowAvailableSquadMember();
        squad->EnableSquadButtons();
    }
    if (InputController* input = Input()) input->KillInteraction();
    // This has to follow EnableSquadButtons above, so that the buttons end up shown but not yet
    // usable while the soldier is still on his way.
    if (SquadManager::instance) SquadManager::instance->SetSquadButtonsInteractable(false);

    PlayerController* player = PlayerController::instance;
    if (player) {
        player->AssignPlayerCoverAnim(static_cast<std::int32_t>(stage.playerAnimSet));
        if (SquadMember* body = player->playingMember) body->ActiveAnimLayer(body->equippedWeapon);
    }

    // The index is handed on because it is more than a loop counter: it becomes the enemy's id and
    // picks the matching enemy of the stage before.
    for (int i = 0; i < static_cast<int>(stage.enemies.size()); ++i) {
        SpawnStageEnemy(stage, setIndex, sequenceIndex, i);
    }

    if (player) {
        player->SpawnPlayerAt(stage.playerStartPoint);
        player->assignedDefaultRot = stage.playerDefaultRot;
        player->assignedHidePoint = stage.playerHidePoint;
        player->assignedShootPoint = stage.playerShootPoint;
        // The run ends later, so what depends on the soldier being in cover belongs in
        // OnArrivedInCover and not after this call.
        player->RunPlayerToGamePoint(stage.playerHidePoint, stage.playerMoveDelay,
                                     [this] { OnArrivedInCover(); });
    }

    // A countdown left running from the last stage would cease fire and drop the alert state of
    // the enemies just spawned.
    ceaseFireCountdownRoutine.Stop();
    enemyCeaseFireCountdown = 0;

    UpdateLevelName();
    UpdateLevelIndicatorUI();
}

// Makes one enemy from record i of the stage, sets its health for a regular or a challenge level,
// and puts it in the active or the stand-by list. The indices must already be in range, as
// DoLevelSequence ensures. An enemy that can't be made is logged and left out, and the rest of the
// stage goes on.
void LevelManager::SpawnStageEnemy(const LevelSequence& stage, int setIndex, int sequenceIndex,
                                   int i) {
    EnemyManager* manager = EnemyManager::instance;
    if (!manager) return;
    const EnemyAndBehaviour& record = stage.enemies[static_cast<std::size_t>(i)];
    // The first combat position doubles as the spawn point; with no positions the manager gets
    // null.
    Transform* spawnAt =
        record.combatPositions.empty() ? nullptr : record.combatPositions[0].waypoint;
    Enemy* enemy = manager->SpawnEnemy(record.enemy, spawnAt);
    if (!enemy) {
        Log::Info(kTag, "No enemy could be made from \"" + record.enemy + "\"");
        return;
    }
    enemy->id = i;
    enemy->transform->SetLocalEulerAngles(record.enemySpawnRot);
    // Enemies are pooled, so spots from an earlier use must go before this record's spots are
    // added.
    enemy->assignedCombatSpots.clear();
    enemy->assignedCombatSpots.insert(enemy->assignedCombatSpots.end(),
                                      record.combatPositions.begin(), record.combatPositions.end());

    const float base = enemy->BaseHealth();
    const LevelProgress* level = CurrentLevelRecord();
    const bool challenge = Player::instance && Player::instance->EndGame();
    if (!challenge) {
        // A base of 100 and a multiplier of 1.5 give 150; without a level record the base health
        // is kept.
        const float health = base * (level ? level->multiplier.x : 1.0f);
        enemy->MaxHealth(health);
        enemy->Health(health);
        // A pooled enemy may come from a challenge level where it phased out: without this it
        // would keep its phase threshold and run off instead of dying.
        enemy->softHealth = 0;
        enemy->startingHealthMultiplier = 1;
    } else {
        // Health grows with the number of challenge levels won. With a multiplier of 3, counts 0
        // and 1 both give a factor of 3, and count 2 gives 6. The test for 0 keeps the first
        // challenge level from multiplying health by zero.
        const float f = currentChallengeLevel > 0 ? endGameLevelEnemyBaseHealthMultiplier *
                                                        static_cast<float>(currentChallengeLevel)
                                                  : endGameLevelEnemyBaseHealthMultiplier;
        enemy->MaxHealth(base * f);
        enemy->Health(base * f);
        enemy->TriggerAnim("AIM");
        if (record.phaseByPhase) {
            // An enemy in phases carries on from the stage before. The first stage has no stage
            // before it, so the value stays 1 there.
            float starting = 1;
            if (sequenceIndex > 0 && connector) {
                const LevelSetData& set =
                    connector->levelSetData[static_cast<std::size_t>(setIndex)];
                const LevelSequence& previous =
                    set.sequence[static_cast<std::size_t>(sequenceIndex - 1)];
                // Enemies are matched between stages by their place in the list. If the stage
                // before had fewer enemies, there is no match and the value stays 1.
                if (i < static_cast<int>(previous.enemies.size())) {
                    starting =
                        previous.enemies[static_cast<std::size_t>(i)].nextPhaseEnemyHealthReq;
                }
            }
            enemy->startingHealthMultiplier = starting;
            // The threshold is a share of the scaled health: base 100, factor 3 and a requirement
            // of 0.5 give 150.
            enemy->softHealth = base * f * record.nextPhaseEnemyHealthReq;
        } else {
            enemy->softHealth = 0;
        }
    }

    enemy->Damage(1);
    enemy->Alert(false);
    ApplyEnemyRecord(*enemy, record);

    // The AI starts only after health, combat spots and the values of the record are in place.
    enemy->InitializeAI();
    // ReportDeath looks at the active list alone, so an enemy still on stand-by does not hold up
    // the end of the stage.
    if (record.attackBehaviour == AttackBehaviour::StandBy) {
        manager->AddStandbyEnemy(enemy);
    } else {
        manager->AddActiveEnemy(enemy);
    }
    // The cast is unchecked and relies on isBoss being set only on objects that really are a Boss.
    if (stage.bossStage && enemy->isBoss) static_cast<Boss*>(enemy)->StartBossChoreo();
}

void LevelManager::OnArrivedInCover() {
    // The challenge count rises only with a win, so the info is shown again when the first stage
    // of the first challenge level is replayed.
    if (Player::instance && Player::instance->EndGame() && currentChallengeLevel == 0 &&
        currentSequence == 0) {
        if (UIManager::instance) UIManager::instance->ShowChallengeInfo();
        Log::Info(kTag, "Challenge levels begin");
    }
}

LevelEvents& LevelEvents::Of() {
    return Engine::current().Service<LevelEvents>();
}

// A death only books what it changes: the level is over (so that later hits and deaths of this
// physics step change nothing), and an enemy leaves the list. What follows from it, the next
// stage, the pay and the result screen, is decided in the frame's update.
void LevelManager::ReportDeath(bool isPlayer, Enemy* deadEnemy) {
    // The first deciding death of a stage counts. If the soldier and the last enemy fall in the
    // same physics step, whichever is reported first settles the outcome.
    if (gameOver) return;
    if (isPlayer) {
        lastLevelWon = false;
        gameOver = true;
        outcome_ = Outcome::SoldierDown;
        return;
    }

    EnemyManager* enemies = EnemyManager::instance;
    // With no active enemy left there is nothing to win, so a stray report can't clear a stage.
    if (!enemies || enemies->activeEnemies.empty()) return;
    Player* wallet = Player::instance;
    const LevelProgress* level = CurrentLevelRecord();
    const float reward = level ? level->reward : 0.0f;
    const float goldDrop = wallet ? wallet->goldDropMulplier : 1.0f;
    // The amount is set anew at each enemy's death, not added up. A reward of 100 with multipliers
    // 1.5 and 2 gives 300, however many enemies fell before.
    currentAccumulatedGold = reward * (wallet ? wallet->enemyGoldDropMultiplier : 1.0f) * goldDrop;

    // The enemy that died leaves the list, wherever it stands in it: an explosion can kill one
    // that is not the current target, and the target must stay.
    auto& active = enemies->activeEnemies;
    if (deadEnemy) {
        // A dead enemy that is not in the active list, such as one on stand-by, leaves that list
        // untouched.
        if (std::find(active.begin(), active.end(), deadEnemy) != active.end()) {
            enemies->RemoveActiveEnemy(deadEnemy);
        }
    } else {
        enemies->RemoveActiveEnemy(active.front());
    }
    // The name active refers to the manager's own list, so this test already sees the removal
    // above. While enemies remain, the soldier turns to the one now at the front and the stage
    // goes on.
    if (!active.empty()) {
        if (PlayerController::instance && active.front()) {
            PlayerController::instance->UpdatePlayerDirection(
                active.front()->transform->position());
        }
        return;
    }
    lastLevelWon = true;
    gameOver = true;
    outcome_ = Outcome::StageCleared;
}

// Update runs right after the physics step, where bullets kill; LateUpdate catches what died in
// a routine or a tween of the same frame (a blast, a retreat).
void LevelManager::Update() {
    DecideOutcome();
}

void LevelManager::LateUpdate() {
    DecideOutcome();
}

void LevelManager::DecideOutcome() {
    // The outcome is taken and cleared before it is handled. The second call in the same frame
    // then finds nothing to decide, and a value set while handling it is kept for the next call.
    const Outcome outcome = std::exchange(outcome_, Outcome::None);
    if (outcome == Outcome::SoldierDown) SoldierDown();
    if (outcome == Outcome::StageCleared) StageCleared();
}

// Handles a defeat: plays the death, calms the enemies, sets the smaller pay and raises the lost
// event. It starts no stage itself; RestartLevel, Revive or Progress has to follow.
void LevelManager::SoldierDown() {
    Player* wallet = Player::instance;
    const LevelProgress* level = CurrentLevelRecord();
    const float reward = level ? level->reward : 0.0f;
    const float goldDrop = wallet ? wallet->goldDropMulplier : 1.0f;
    Log::Warning(kTag, "GAME OVER");
    if (PlayerController* player = PlayerController::instance) {
        player->OnPlayerDeath();
        if (SquadMember* body = player->playingMember) {
            body->TriggerAnim("Die");
            body->TriggerWeaponAnim("IDLE");
        }
    }
    LeaveCameraFocus();
    if (EnemyManager* enemies = EnemyManager::instance) {
        enemies->SetActiveEnemiesEngageState(false);
        enemies->OffActiveEnemiesAlertUI();
    }
    enemyOpenFire = false;
    // A defeat pays a share of the reward and leaves out the enemy drop multiplier. A reward of
    // 200, the default share of 0.25 and a gold drop of 2 give 100.
    currentAccumulatedGold = reward * loseMinRewardMultiplier * goldDrop;
    // Read before the flag is set below: the first defeat makes the offer, and later ones don't
    // until a stage 0 start clears the flag.
    const bool offerRevive = !revived;
    revived = true;
    LevelEvents::Of().onLevelLost.Raise(offerRevive);
    Log::Info(kTag, offerRevive ? "Revive offered" : "Level lost");
}

// Between stages this moves on at once. After the last stage it only books the win and raises the
// event, and the next level waits for a later call of Progress.
void LevelManager::StageCleared() {
    LitAllLevelIndicatorUI();
    if (SquadManager* squad = SquadManager::instance) {
        squad->StopAssistRoutine();
        if (SquadMember* member = squad->currentAssistingMember;
            member && member->gameObject->activeInHierarchy()) {
            member->SquadDance();
        }
    }
    if (PlayerController::instance) PlayerController::instance->OnLevelWon();

    if (!IsAllSequenceForThisLevelCompleted()) {
        // Tells Progress to look for the next stage of this set instead of starting the record of
        // currentLevel.
        confirmedNextLevel = false;
        Progress();
        // Raised after Progress, so listeners run when the next stage's set-up has already been
        // attempted.
        LevelEvents::Of().onStageCleared.Raise();
        return;
    }

    Player* wallet = Player::instance;
    if (wallet) wallet->currentLevelDeathCount = 0;
    confirmedNextLevel = true;
    // From here on CurrentLevelRecord answers for the next level, so anything that needs the
    // record of the level just won must read it earlier.
    currentLevel += 1;
    LevelWon won;
    if (wallet) {
        won.newHighLevel = wallet->OnPlayerProgressLevel();
        if (wallet->EndGame()) {
            currentChallengeLevel += 1;
            // With a best of 4, winning the fifth challenge level raises it to 5 and marks a new
            // record; a replay at a lower count leaves it alone.
            if (highestChallengeLevel < currentChallengeLevel) {
                highestChallengeLevel = currentChallengeLevel;
                won.newChallengeHighLevel = true;
            }
        }
    }
    currentSequence = 0;
    LeaveCameraFocus();
    if (SquadManager::instance) SquadManager::instance->ClearSquadUsage();
    LevelEvents::Of().onLevelWon.Raise(won);
    Log::Info(kTag, "Level won");
}

// Within the same scene the stage starts directly. Otherwise the scene is loaded, and its
// connector starts stage currentSequence, which is why Progress sets that to 0 before calling
// here.
void LevelManager::LoadOrStart(const LevelProgress& record, int setIndex) {
    // The level before is over and this one is not set up yet, behind the upgrade screen: the
    // quiet moment to give back the pages its freed blocks left resident.
    ReleaseFreedMemory();
    if (ActiveSceneIs(record.mapIndex) && connector) {
        DoLevelSequence(setIndex, 0);
    } else if (GameManager::instance) {
        GameManager::instance->LoadIntoScene(record.mapIndex, 0, {});
    }
}

// Spawns the equipped soldier and squad again, then takes one of three ways: into the challenge
// levels when the regular list is used up, on to the next stage of the set, or to the start of the
// level that currentLevel names.
void LevelManager::Progress() {
    PlayerController* player = PlayerController::instance;
    if (SquadManager* squad = SquadManager::instance) {
        if (player && Player::instance) {
            squad->SpawnSquadMember(Player::instance->equippedCharacterIndex,
                                    player->playingMemberSpawnPoint);
        }
        squad->EquipSquad();
    }

    // With 20 regular levels the last has index 19, so winning it leaves currentLevel at 20 and
    // leads here.
    if (currentLevel >= static_cast<std::int32_t>(levelProgress.size()) &&
        !(Player::instance && Player::instance->EndGame())) {
        // The endgame has to be on before CurrentLevelRecord is called below, because it decides
        // which of the two lists currentLevel indexes.
        if (Player::instance) Player::instance->EndGame(1);
        currentLevel = endGameLevelProgress.empty() ? 0 : endGameLevelProgress.front().index;
        currentSet = 0;
        currentAccumulatedGold = 0;
        currentSequence = 0;
        if (const LevelProgress* record = CurrentLevelRecord()) {
            currentSet = record->setIndex;
            LoadOrStart(*record, currentSet);
        }
        Log::Info(kTag, "YOU BEATEN THE GAME! (for now)");
        return;
    }

    if (confirmedNextLevel) {
        // The challenge levels repeat: with 6 records, level 6 becomes 0 again.
        // currentChallengeLevel is not reset, so enemy health keeps growing from round to round.
        if (Player::instance && Player::instance->EndGame() &&
            currentLevel >= static_cast<std::int32_t>(endGameLevelProgress.size())) {
            currentLevel = 0;
        }
    } else {
        const int n = currentSequence + 1;
        const LevelSetData* set = CurrentSet();
        const int stages = set ? static_cast<int>(set->sequence.size()) : 0;
        // In a set of 3 stages, stage 1 gives n = 2 and goes on here; stage 2 gives n = 3 and
        // falls through to the level start below.
        if (n <= stages - 1) {
            if (player) player->PositionTransition(false);
            if (InputController* input = Input()) input->KillInteraction();
            if (const LevelProgress* record = CurrentLevelRecord()) currentSet = record->setIndex;
            // After a defeat lastLevelWon is false, so the same stage is played again instead of
            // the next.
            DoLevelSequence(currentSet, lastLevelWon ? n : currentSequence);
            return;
        }
    }

    // Read only now, since the wrap above may have changed currentLevel.
    const LevelProgress* record = CurrentLevelRecord();
    if (!record) {
        Log::Info(kTag, "No level " + std::to_string(currentLevel) + " to move on to");
        return;
    }
    currentSet = record->setIndex;
    currentSequence = 0;
    currentAccumulatedGold = 0;
    LoadOrStart(*record, currentSet);
}

void LevelManager::RestartLevel() {
    // Stopping a restart that is still waiting keeps two calls from setting up the stage twice.
    restartRoutine_.Stop();
    restartRoutine_ = StartRoutine(this, RestartLevelRoutine());
}

// The loading screen covers the pause. The game stays over until DoLevelSequence clears the flag
// at the end, so deaths reported during the pause change nothing.
Routine LevelManager::RestartLevelRoutine() {
    if (UIManager::instance) UIManager::instance->ToggleLoadingUI(true);
    if (SquadManager::instance) SquadManager::instance->ClearSquadUsage();
    co_await Seconds(kRestartPause);
    if (UIManager::instance) UIManager::instance->ToggleLoadingUI(false);
    if (SquadManager* squad = SquadManager::instance) {
        if (PlayerController::instance && Player::instance) {
            squad->SpawnSquadMember(Player::instance->equippedCharacterIndex,
                                    PlayerController::instance->playingMemberSpawnPoint);
        }
        squad->EquipSquad();
    }
    // The indices are read after the pause, so the stage that is current at that moment is the one
    // set up.
    DoLevelSequence(currentSet, currentSequence);
}

void LevelManager::Revive() {
    reviveRoutine_.Stop();
    reviveRoutine_ = StartRoutine(this, ReviveRoutine());
}

// Does not go through DoLevelSequence, so the stage goes on with the enemies it had. A defeat not
// yet decided is dropped, and setting revived keeps a second offer from following.
Routine LevelManager::ReviveRoutine() {
    revived = true;
    gameOver = false;
    outcome_ = Outcome::None;
    co_await Seconds(kReviveDelay);
    if (AudioManager::instance) AudioManager::instance->PlayAfterReviveSFX();
    if (PlayerController* player = PlayerController::instance) {
        player->Health(PlayerMaxHealth());
        player->ReviveTransition();
    }
    LeaveCameraFocus();
}

void LevelManager::StartCeaseFireCountdown() {
    // A value above 0 means a countdown is already under way; starting again would extend the time
    // the enemies fire.
    if (enemyCeaseFireCountdown > 0) return;
    enemyOpenFire = true;
    ceaseFireCountdownRoutine.Stop();
    enemyCeaseFireCountdown = 0;
    ceaseFireCountdownRoutine = StartRoutine(this, CeaseFireCountdown());
}

// Adds up frame times until they reach enemyCeaseFireTime: with the default 5 and steps of 0.5,
// that takes ten rounds. ResetCeaseFireCountdown sets the sum back to 0 while this runs, which
// makes the enemies fire for the full time again.
Routine LevelManager::CeaseFireCountdown() {
    while (enemyCeaseFireCountdown < enemyCeaseFireTime) {
        const float step = Time::deltaTime();
        enemyCeaseFireCountdown += step;
        co_await Seconds(step);
    }
    enemyOpenFire = false;
    // Back to 0, or the test in StartCeaseFireCountdown would refuse every later start in this
    // stage.
    enemyCeaseFireCountdown = 0;
    if (EnemyManager::instance) EnemyManager::instance->SetActiveEnemiesAlertState(false);
}

}  // namespace hf::game
