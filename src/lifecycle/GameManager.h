#pragma once
// The root of the running game: start-up in a fixed order, scene loads behind a transition, and
// saving when the application loses focus (or quits). Lives for the whole run.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "economy/GameData.h"
#include "economy/UpgradeClasses.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSingleton.h"
#include "platform/render/RenderTexture.h"
#include "platform/routine/Routine.h"

namespace hf {
class Camera;
}  // namespace hf
namespace hf::ui {
class CanvasScaler;
class RectTransform;
class Image;
}  // namespace hf::ui

namespace hf::game {

class GameCamera;
class BulletCamera;

struct UIOffset {
    ui::RectTransform* ui = nullptr;
    Vec2 offset{0, 0};  // pixels
};

class GameManager : public SceneSingleton<GameManager> {
  public:
    using Action = std::function<void()>;

    GameData gameData;
    std::int32_t buildNumberAndroid = 1;
    float gameNormalSpeed = 1;
    float gameBulletTimeSpeed = 0.35f;
    GameCamera* gameCam = nullptr;
    BulletCamera* bulletCam = nullptr;
    float timeIntervalToShowAwayTime = 600;
    float maxAwayTime = 7200;
    float goldBonusPerUpgrade = 0.1f;
    float offlineBonusPerUpgrade = 0.1f;
    float goldBonusUpgradeBaseCost = 100;
    float offlineGoldUpgradeBaseCost = 150;
    Vec2 slimResoRef{1080, 2340};
    std::vector<ui::CanvasScaler*> canvasScalers;
    // Of those, the ones read during play (the level's name, markers and health, the wallet
    // lines). On a landscape screen, matched by height like the rest, they would be as small as
    // on a phone in the middle of a wide picture; they take kLandscapeInPlayMatch there instead,
    // which draws them about a third larger.
    std::vector<ui::CanvasScaler*> inPlayScalers;
    static constexpr float kLandscapeInPlayMatch = 0.75f;
    std::vector<Camera*> renderTextureCams;
    std::vector<RenderTexturePtr> renderTextures;
    std::vector<UIOffset> notchedUI;
    std::vector<ui::RectTransform*> notchedRect;
    std::vector<UIOffset> fatUI;
    // Moved once more on a landscape window, after the wide-screen shift.
    std::vector<UIOffset> landscapeUI;
    std::vector<ui::Image*> imageToNativeSized;
    Vec2 loggedScreenSize{0, 0};
    float currentAspectRatio = 0;
    // Character index = position: gold, weapon damage, double shot, critical chance, discount.
    std::vector<std::unique_ptr<BaseUpgradeClass>> baseUpgradesList;
    Event<> onGameStartEvent;
    Event<> onLoadEssentialEvent;
    bool isReset = false;
    bool firstLaunch = true;
    Action afterLoadAction;
    AsyncOperationHandle loadingOperation;
    RoutineHandle loadAsyncRoutine;
    bool gameStarted = false;

    // The health rule built at start-up; the wallet gets a copy.
    HpUpgradeClass hpUpgradeRule;
    // The last return from away: the whole time away and the time counted for the reward.
    double lastTimeAway = 0;
    double lastCountedAwayTime = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void RaiseLoadEssentialsEvent();
    void RaiseOnGameStartEvent();
    // styleIndex 0: loading screen, 1: circle wipe, 2: white fade, other: none. `action` runs once
    // the load is done; a later call abandons the watch of this one.
    void LoadIntoScene(int sceneIndex, int styleIndex, Action action);
    float GetCurrentAspectRatio() const { return currentAspectRatio; }

    // Fits the screens to the shape of the screen the application reports (at start-up).
    void HandleAspectRatio();
    // Fills the screen-fitting lists (canvas scalers, notched, wide and native-sized elements)
    // from the canvases of the first scene; the builder calls it once they all exist.
    void FindScreenFitTargets();
    // A resized window: the authored rectangles, scalers and sizes come back first and the
    // handling runs again, so shifts are never stacked.
    void Screen_onResize(int width, int height);
    // The character upgrade rules, made from the balance data at start-up.
    void BuildUpgradeRules();

    void OnApplicationFocus(bool focused);
    // Quitting is a loss of focus that never comes back: the same save, so nothing is lost when
    // the window is closed without losing focus first.
    void Engine_onQuit();

    // The gold the owned weapons earn in `timePassed` seconds, raised by the offline-income
    // upgrade.
    float OfflineRewardCalculation(float timePassed) const;
    // A return after `timeAway` seconds: from `timeIntervalToShowAwayTime` on, the away screen
    // opens with the earnings of the time counted (at most `maxAwayTime`). False when it did not.
    bool ShowAwayReward(double timeAway);

    // Notification 4, "Max Earnings Reached.", at the given local time.
    void ScheduleMaxEarningsNotification(const DateTime& at);

  private:
    Routine WatchSceneLoad();
    void SaveForAbsence();
    void SetUpNotifications();
    void RegisterDump();

    void CaptureAuthoredLayout();
    void RestoreAuthoredLayout();

    bool startedUp_ = false;
    Subscription focusSubscription_;
    Subscription quitSubscription_;
    Subscription resizeSubscription_;
    // What fitting the screens to the device changes, as authored.
    bool layoutCaptured_ = false;
    std::vector<Vec2> authoredNotched_, authoredFat_, authoredLandscape_, authoredRectMax_,
        authoredImageSizes_;
    std::vector<float> authoredMatch_;
};

// The notch factor of slim screens: 1 up to the reference height; above it 1 - (h - ref) / ref,
// raised by 1 when below 1.
float NotchFactor(float screenHeight, float referenceHeight);

}  // namespace hf::game
