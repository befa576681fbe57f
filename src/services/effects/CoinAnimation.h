#pragma once
// Coins that burst out of a chest and fly to a counter: each coin splits out to its own spot,
// may bob there, then flies to `destination` and hides; extra coins (a doubled reward) follow
// the same spots a moment later.
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/routine/Routine.h"

namespace hf::ui {
class RectTransform;
}

namespace hf::game {

class CoinAnimation : public Component {
  public:
    using Action = std::function<void()>;

    std::vector<ui::RectTransform*> coinRectList;
    ui::RectTransform* destination = nullptr;
    std::vector<Vec2> transformList;  // local spot of coin i (and of extra coin i)
    std::vector<ui::RectTransform*> extraCoinRectList;

    static constexpr float kSplitSeconds = 0.5f;
    static constexpr float kFlySeconds = 0.7f;

    void HideCoin();
    void DoSplitFloatAnimation();
    void DoFastAnimation(Action action);
    void DoExtraCoin(Action action, Action action2);
    void DoFastExtraAnimation(Action action, Action action2);

  private:
    void Split(const std::vector<ui::RectTransform*>& coins, bool bob);
    void Fly(const std::vector<ui::RectTransform*>& coins, Action action);
    Routine FastRoutine(Action action);
    Routine ExtraRoutine(Action action2, float splitDelay, float flyDelay);
    Routine AfterFly(Action action);

    RoutineHandle fast_, extra_, done_, extraDone_;
};

}  // namespace hf::game
