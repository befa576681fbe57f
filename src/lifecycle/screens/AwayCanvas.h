#pragma once
// The panel a returning player sees: how long the game was away and the gold its weapons earned
// meanwhile. The gold is taken as it is, or ten times over through the reward gate, with a burst
// of coins flying to the amount and a short count-up.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Math.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneSingleton.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "services/effects/CoinBurst.h"

namespace hf {
class GameObject;
}  // namespace hf
namespace hf::ui {
class Button;
class Canvas;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game {

class AwayCanvas : public SceneSingleton<AwayCanvas> {
  public:
    ui::Canvas* canvas = nullptr;
    ui::RectTransform* awayUI = nullptr;
    ui::Text* awayTimeText = nullptr;
    ui::Text* awayGoldText = nullptr;
    ui::Text* awayDoubleText = nullptr;
    ui::Button* awayDoubleButton = nullptr;
    ui::Button* awayOkButton = nullptr;
    GameObject* awayAssetHolder = nullptr;
    ui::RectTransform* coinHolder = nullptr;
    TemplateBuilder coinPrefab;
    std::int32_t coinAnimationAmount = 16;
    CoinBurstTuning coinBurst;  // the coins' hop out and flight to the counter
    float oldGoldNumber = 0;
    bool resetRevive = false;
    float totalAnimationTime = 0;
    ui::RectTransform* awayDoubleButtonRectTransform = nullptr;
    std::vector<ui::RectTransform*> spawnedCoinList;

    static constexpr float kCountUpSeconds = 0.25f;
    static constexpr float kTenfold = 10;

    void Awake() override;
    void OnDestroy() override;

    void Initialize();
    // Opens the panel for one collection of `goldEarned`; `timePassed` (the whole absence) is only
    // shown. `callBack` runs once the gold is taken.
    void DoAwayMoney(float timePassed, float goldEarned, Action callBack = nullptr);
    void DoAwayCoinAnimation(Vec2 originPos);

    bool IsOpen() const;
    // The "away" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

    // The canvas "AwayCanvas" (disabled) with "awayUI/awayOkButton", "awayUI/awayDoubleButton".
    static AwayCanvas* Build(GameObject* parent = nullptr);

  private:
    void Take();
    void Tenfold();
    void Close(bool runCallBack);
    void ResumeRevive();
    void UnbindButtons();
    Routine CoinCountDown(float goal, Action callBack);
    static std::string GoldText(float gold);

    // This opening's reward; the first of the two buttons takes it and the other finds 0.
    float goldEarned_ = 0;
    float shownSeconds_ = 0;
    Action callBack_;
    RoutineHandle countRoutine_;
    RoutineHandle delayRoutine_;
    Subscription tenfoldClick_;
    Subscription takeClick_;
};

}  // namespace hf::game
