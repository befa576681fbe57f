/*
 * Runs the game's start-up, scene changes and saving on absence from one scene singleton. Awake
 * claims the instance and subscribes to focus, quit and resize; Start then builds the upgrade
 * rules, initializes the managers that exist and has the save read, which ends in the
 * load-essentials broadcast. Scene loads run behind a transition while a routine watches for their
 * end. The gameStarted flag gates both saving and the away reward, so neither happens before the
 * game-start event is raised.
 */
#include "lifecycle/GameManager.h"

#include "combat/abilities/AbilityManager.h"
#include "economy/CurrencyCanvas.h"
#include "economy/CurrencyManager.h"
#include "economy/Player.h"
#include "economy/UpgradeCanvas.h"
#include "economy/weapons/WeaponManager.h"
#include "level/LevelManager.h"
#include "lifecycle/DataManager.h"
#include "lifecycle/SaveDataJson.h"
#include "lifecycle/screens/UIManager.h"
#include "platform/core/Application.h"
#include "platform/core/Clock.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/StateDump.h"
#include "platform/core/Time.h"
#include "services/analytics/AnalyticsManager.h"
#include "services/audio/AudioManager.h"
#include "services/reward/AdsManager.h"
#include "services/tutorials/TutorialManager.h"
#include "squad/SquadManager.h"

namespace hf::game {

namespace {
constexpr std::string_view kTag = "game";
}

// Above the reference height the first result is below 1, so the raise by 1 applies. For a height
// of 2340 against 1920: 1 - 420 / 1920 = 0.78125, raised to 1.78125. The early return also covers
// equal heights, which give 1.
float NotchFactor(float screenHeight, float referenceHeight) {
    if (screenHeight <= referenceHeight) return 1.0f;
    float k = 1.0f - (screenHeight - referenceHeight) / referenceHeight;
    if (k < 1.0f) k += 1.0f;
    return k;
}

void GameManager::Awake() {
    // A second manager stops here, before it subscribes, so one loss of focus does not save twice.
    if (!ClaimInstance()) return;
    focusSubscription_ =
        Application::onFocusChanged().Subscribe(this, &GameManager::OnApplicationFocus);
    quitSubscription_ = Engine::current().onQuit.Subscribe(this, &GameManager::Engine_onQuit);
    resizeSubscription_ = Screen::onResize().Subscribe(this, &GameManager::Screen_onResize);
    RegisterDump();
}

void GameManager::OnDestroy() {
    // An object that did not hold the instance must leave now: the dump entries are removed by
    // name, and it would take away those of the living manager.
    if (!ReleaseInstance()) return;
    focusSubscription_.Reset();
    resizeSubscription_.Reset();
    quitSubscription_.Reset();
    StateDump::Unregister("game");
    StateDump::Unregister("save");
}

void GameManager::Start() {
    // Start-up runs once, and only for the manager that holds the instance.
    if (instance != this || startedUp_) return;
    startedUp_ = true;

    Time::SetTargetFrameRate(60);

    // Width over height, cast first because integer division would drop the fraction: 1080 by 2340
    // gives about 0.46.
    currentAspectRatio = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    HandleAspectRatio();

    // Must come before the save is read: DataManager takes the number of characters and their
    // upgrade limits from these lists when it fits the saved values. The player also receives the
    // finished health rule below.
    BuildUpgradeRules();

    // Managers, each once, in this order.
    if (AudioManager::instance) AudioManager::instance->Initialize();
    if (AdsManager::instance) AdsManager::instance->Initialize();
    if (CurrencyManager::instance) CurrencyManager::instance->Initialize();
    if (AbilityManager::instance) AbilityManager::instance->Initialize();
    if (LevelManager::instance) LevelManager::instance->Initialize();
    // The screen manager sets up the upgrade screen, the currency canvas, the result screen and
    // the floating combat texts; without it (small test scenes) the two first are set up here.
    if (UIManager::instance) {
        UIManager::instance->Initialize();
    } else {
        if (CurrencyCanvas::instance) CurrencyCanvas::instance->Initialize();
        if (UpgradeCanvas::instance) UpgradeCanvas::instance->Initialize();
    }
    if (SquadManager::instance) SquadManager::instance->Initialize();
    if (WeaponManager::instance) WeaponManager::instance->Initialize();
    if (Player::instance) Player::instance->Initialize(hpUpgradeRule);
    if (TutorialManager::instance) TutorialManager::instance->Initialize();
    if (AnalyticsManager::instance) AnalyticsManager::instance->Initialize();

    // LoadData raises the load-essentials broadcast itself, even when no save is found. Raising it
    // here only in the other branch gives listeners exactly one broadcast at start-up either way.
    if (DataManager::instance) {
        DataManager::instance->LoadData();
    } else {
        RaiseLoadEssentialsEvent();
    }

    SetUpNotifications();
}

// Copies the balance data into fresh rule objects, leaving gameData unchanged. The copy helpers
// are generic because source and target types differ from rule to rule.
void GameManager::BuildUpgradeRules() {
    const GameData& d = gameData;
    auto copyFive = [](auto& rule, const auto& from) {
        rule.baseValue = from.baseValue;
        rule.multiplierValue = from.multiplierValue;
        rule.upgradeCost = from.upgradeCost;
        rule.upgradeSprite = from.upgradeSprite;
        rule.descs = from.descs;
    };
    // For the rules whose multiplierValue is not taken from the balance data.
    auto copyFour = [](auto& rule, const auto& from) {
        rule.baseValue = from.baseValue;
        rule.upgradeCost = from.upgradeCost;
        rule.upgradeSprite = from.upgradeSprite;
        rule.descs = from.descs;
    };
    hpUpgradeRule = HpUpgradeClass{};
    copyFive(hpUpgradeRule, d.HPUpgrade);

    auto gold = std::make_unique<GoldUpgradeClass>();
    copyFive(*gold, d.goldUpgrade);
    auto damage = std::make_unique<WeaponDamageUpgradeClass>();
    copyFive(*damage, d.weaponDamageUpgrade);
    auto doubleShot = std::make_unique<DoubleShotUpgradeClass>();
    copyFour(*doubleShot, d.doubleShotUpgrade);
    auto critical = std::make_unique<CriticalChanceUpgradeClass>();
    copyFour(*critical, d.criticalChanceUpgrade);
    auto discount = std::make_unique<WeaponDiscountClass>();
    copyFour(*discount, d.weaponDiscountUpgrade);

    // Cleared first so that a second call replaces the rules and does not append five more. The
    // push order below is the character index, and DataManager matches upgrade limits to saved
    // characters by it, so reordering would apply the wrong limits.
    baseUpgradesList.clear();
    baseUpgradesList.push_back(std::move(gold));
    baseUpgradesList.push_back(std::move(damage));
    baseUpgradesList.push_back(std::move(doubleShot));
    baseUpgradesList.push_back(std::move(critical));
    baseUpgradesList.push_back(std::move(discount));
}

void GameManager::RaiseLoadEssentialsEvent() {
    onLoadEssentialEvent.Raise();
}

void GameManager::RaiseOnGameStartEvent() {
    // Set before the broadcast, so listeners already see the game as started and a save they
    // trigger through loss of focus is not refused.
    gameStarted = true;
    onGameStartEvent.Raise();
}

void GameManager::LoadIntoScene(int sceneIndex, int styleIndex, Action action) {
    // Only the watch is abandoned; a load already under way still completes.
    loadAsyncRoutine.Stop();
    loadAsyncRoutine = {};
    // Drops the handle of the earlier load, so its completion cannot be taken for that of the new
    // one.
    loadingOperation.reset();

    // Without a screen manager the scene still loads, just with no transition.
    if (UIManager* ui = UIManager::instance) {
        if (styleIndex == 2) {
            ui->ToggleWhiteFadeTransitionUI(true, nullptr);
        } else if (styleIndex == 1) {
            ui->ToggleCircleTransitionUI(true, nullptr);
        } else if (styleIndex == 0) {
            ui->ToggleLoadingUI(true);
        }
    }

    afterLoadAction = std::move(action);
    if (!SceneManager::IsRegistered(sceneIndex)) {
        Log::Error(kTag, "No scene with build index " + std::to_string(sceneIndex));
        return;
    }
    loadingOperation = SceneManager::LoadSceneAsync(sceneIndex);
    loadAsyncRoutine = StartRoutine(this, WatchSceneLoad());
}

// Waits at least one second before looking at the load, so the transition does not merely flash
// by: a load done in 0.2 seconds still ends after one, a load of three seconds after about three.
// The action runs last, once the loading screen is off.
Routine GameManager::WatchSceneLoad() {
    co_await Seconds(1.0f);
    while (!(loadingOperation && loadingOperation->isDone())) co_await NextFrame();
    // The loading screen goes whatever style was shown; a wipe or fade stays for its owner.
    if (UIManager::instance) UIManager::instance->ToggleLoadingUI(false);
    if (afterLoadAction) afterLoadAction();
    loadAsyncRoutine = {};
    loadingOperation.reset();
}

void GameManager::SaveForAbsence() {
    // Before the game has started there is no progress to keep, and after DeleteSave a write would
    // bring the deleted file back.
    if (!gameStarted || isReset) return;
    if (DataManager::instance) DataManager::instance->SaveData();
    // The reward stops growing at maxAwayTime, so the notice is set for that moment: with 7200
    // seconds, two hours from now.
    ScheduleMaxEarningsNotification(Clock::Now().AddSeconds(maxAwayTime));
}

void GameManager::OnApplicationFocus(bool focused) {
    if (!focused) {
        SaveForAbsence();
        return;
    }
    if (!gameStarted) return;
    // Read from disk because currentSaveData still holds the start-up record, whose time would be
    // too old. The file carries the time of the last save: one written 900 seconds ago passes 900
    // on. With no usable file there is no reward.
    std::optional<hf::game::SaveData> record = DataManager::ReadFromDisk();
    if (!record) return;
    ShowAwayReward(Clock::Now().SecondsSince(ParseSaveTime(record->lastActiveTime)));
}

void GameManager::Engine_onQuit() {
    SaveForAbsence();
}

// The callbacks look the instances up when a dump is taken, so they hold no pointer to this
// object.
void GameManager::RegisterDump() {
    StateDump::Register("game", [](nlohmann::ordered_json& j) {
        GameManager* g = GameManager::instance;
        if (!g) return;
        j["gameStarted"] = g->gameStarted;
        j["isReset"] = g->isReset;
        j["firstLaunch"] = g->firstLaunch;
        j["currentAspectRatio"] = FloatToJson(g->currentAspectRatio);
    });
    // Shows the record read at start-up, not what later saves wrote, and null when there was none.
    StateDump::Register("save", [](nlohmann::ordered_json& j) {
        DataManager* d = DataManager::instance;
        if (!d || !d->currentSaveData) {
            j = nullptr;
            return;
        }
        j = SaveDataToJson(*d->currentSaveData);
    });
}

}  // namespace hf::game
