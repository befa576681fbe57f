#pragma once
// The prestige panel of the upgrade screen: from a threshold level on the player may give up gold,
// weapons and level progress for gems. The gem button opens a confirmation stating the reward;
// confirming resets the run, moves to the first level behind a white fade and plays a short scene
// in which an aircraft crosses the screen dropping one gem per gem of the reward; the gems fly to
// the gem label and are credited once, when the last one arrives.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "economy/GameData.h"
#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Tween.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class PrestigeUI : public Component {
  public:
    static inline PrestigeUI* instance = nullptr;

    GameObject* prestigePopUpPanel = nullptr;
    ui::RectTransform* prestigePopupUI = nullptr;
    ui::Text* prestigePopupDescText = nullptr;
    ui::Text* confirmPrestigeButtonText = nullptr;
    ui::Text* prestigeButtonText = nullptr;
    ui::Button* confirmPrestigeButton = nullptr;
    ui::Button* rejectPrestigeButton = nullptr;
    ui::Image* prestigeGemIMG = nullptr;
    GameObject* bonusBadgeGo = nullptr;
    GameObject* bonusGemBadgeGo = nullptr;
    Color prestigeBonusTextColor{0.02f, 1.0f, 0.0f, 1};
    GameObject* prestigeSceneUI = nullptr;
    std::vector<ui::Image*> prestigeSceneFadingUI;
    ui::RectTransform* prestigePlane = nullptr;
    // The aircraft's picture, a child that rides a little up and down while the aircraft flies.
    ui::RectTransform* prestigePlaneArt = nullptr;
    Transform* prestigePlaneGemSpawnPoint = nullptr;
    Transform* prestigePlaneDestination = nullptr;
    Color notAvailableColor = Color::White();
    Color availableColor = Color::White();
    ui::Text* headerText = nullptr;
    ui::Text* descText = nullptr;
    ui::Text* gemValueText = nullptr;
    int availableSprite = -1;
    int notAvailableSprite = -1;
    ui::Button* prestigeGemButton = nullptr;
    ui::Image* backGroundIMG = nullptr;
    ui::Image* flashIMG = nullptr;
    GameObject* shineOBJ = nullptr;
    Transform* bounceAnim = nullptr;
    TemplateBuilder prestigeGemPrefab;
    Transform* prestigeGemHolder = nullptr;
    Vec2 leftRightXLimit{-220, 220};
    // Where the dropped gems land and heap up, on the ground below the aircraft.
    Transform* prestigeGemPile = nullptr;
    std::vector<GameObject*> gemPool;
    std::int32_t calculatedPrestigeReward = 0;
    std::int32_t loggedCalculatedPrestigeReward = 0;
    std::int32_t gemSpawnIndex = 0;
    const GameData* gameData = nullptr;
    bool justPrestiged = false;
    std::string availableDes = "Reset the game for Gems and come back stronger.";
    std::vector<GameObject*> readyToFlyGemPool;

    // Timings of the scene, in seconds.
    static constexpr float kPlaneFlightSeconds = 5.0f;
    static constexpr float kFirstGemAfter = 1.0f;
    static constexpr float kScatterSeconds = 4.0f;
    static constexpr float kPlaneSoundFadeAfter = 3.0f;
    static constexpr float kGemFlySeconds = 0.75f;
    // A dropped gem drifts aside, falls to the ground bouncing, then hops onto the heap.
    static constexpr float kGemScatterSeconds = 0.5f;
    static constexpr float kGemFallSeconds = 0.75f;
    static constexpr float kGemGatherSeconds = 0.4f;
    // A reward from a damaged save can be millions of gems: the scene shows at most this many
    // (all of the reward is still credited), so it keeps its length and its pool stays small.
    static constexpr std::int32_t kMostGemsShown = 200;

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    void CheckPrestige();
    void OnAvailablePrestige();
    void OnUnavailablePrestige();
    void SwapState(bool state);
    void OnClickGemButton();
    void OnClickConfirm();
    void OnClickReject();
    void FlashBG();
    void DoPrestigeScene();
    void EndPrestigeScene();
    void SpawnGem(Vec3 spawnPos);
    Vec3 GetRandomMoveToPos(Vec3 pos) const;
    void FlyReadyGem();

    bool JustPrestiged() const { return justPrestiged; }
    void JustPrestiged(bool value) { justPrestiged = value; }
    bool IsAvailable() const { return available_; }
    bool IsPopupShown() const;
    bool IsSceneRunning() const;
    // The "prestige" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

    // The panel "prestigeUI" under `panelParent` (the guns tab), its pop-up "prestigePopUpPanel"
    // under `overlayParent` and the scene layer
    // "PrestigeScene" as a canvas of its own above the screens.
    static PrestigeUI* Build(Transform* panelParent, Transform* overlayParent);

  private:
    void ResetRun();
    void SetPopupButtons(bool interactable);
    void MoveToFirstLevel();
    Routine GemScatterRoutine(std::int32_t count);
    Vec3 GemSpawnPosition() const;
    // Screen pixels per unit of the scene's canvas: scatter, heap and hop sizes are in units.
    float SceneUnit() const;
    // The world position of heap place `slot`: rows that narrow upwards, then more layers on top.
    Vec3 PileSlot(std::int32_t slot) const;
    void WriteTexts();

    bool initialized_ = false;
    bool available_ = false;
    Subscription prestigeGemClick_;
    Subscription confirmPrestigeClick_;
    Subscription rejectPrestigeClick_;
    bool offered_ = false;
    bool sceneRunning_ = false;
    bool planeSoundFading_ = false;
    bool scatterStarted_ = false;
    float elapsed_ = 0;
    std::int32_t gemsToDrop_ = 0;
    Tween bounceTween_;
    Tween planeTween_;
    Tween planeBobTween_;
    Tween flashTween_;
    RoutineHandle scatterRoutine_;
    // Buffers the reward and unlock labels are composed in.
    std::string plusLabel_;
    std::string popupLabel_;
    std::string descLabel_;
};

}  // namespace hf::game
