/*
 * Moves two lists of coins through the same stages: Split shows them and spreads them to their
 * spots, and Fly sends them to the destination and hides them. The public Do methods chain these
 * stages with routines, and starting a chain again stops its earlier routine. Callers' actions run
 * on a timer as long as the flight, not from the coins' own tweens.
 */
#include "services/effects/CoinAnimation.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"

namespace hf::game {

void CoinAnimation::HideCoin() {
    for (ui::RectTransform* coin : coinRectList) {
        if (coin) coin->gameObject->SetActive(false);
    }
}

void CoinAnimation::Split(const std::vector<ui::RectTransform*>& coins, bool bob) {
    for (std::size_t i = 0; i < coins.size(); ++i) {
        ui::RectTransform* coin = coins[i];
        if (!coin) continue;
        // A coin without a listed spot goes to the local origin: with three spots, the fourth coin
        // ends at (0, 0).
        const Vec2 spot = i < transformList.size() ? transformList[i] : Vec2{0, 0};
        coin->gameObject->SetActive(true);
        Tween split = DOLocalMove(*coin->transform, Vec3(spot, 0), kSplitSeconds)
                          .SetEase(Ease::OutSine)
                          .SetLink(coin->gameObject);
        if (!bob) continue;
        // Each coin keeps its own pace, so the pile never bobs in step.
        const float half = Random::Range(0.5f, 1.0f);
        // The bob begins only after the split, since its lower end is taken from where the coin
        // then rests. It loops until Fly kills it.
        split.OnComplete([coin, half] {
            ui::DOAnchorPosY(*coin, coin->anchoredPosition().y - 10, half)
                .SetEase(Ease::InOutSine)
                .SetLoops(-1, LoopType::Yoyo)
                .SetLink(coin->gameObject);
        });
    }
}

void CoinAnimation::Fly(const std::vector<ui::RectTransform*>& coins, Action action) {
    const Vec3 to = destination ? destination->transform->position() : Vec3(0);
    for (ui::RectTransform* coin : coins) {
        if (!coin) continue;
        // The split moves the transform and the bob moves the rect transform, so both targets are
        // cleared before the flight takes over.
        DOKill(*coin->transform);
        tween::KillTarget(coin);
        DOMove(*coin->transform, to, kFlySeconds)
            .SetEase(Ease::InQuad)
            .SetLink(coin->gameObject)
            .OnComplete([coin] {
                DOKill(*coin->transform);
                tween::KillTarget(coin);
                coin->transform->SetLocalPosition(Vec3(0));
                coin->gameObject->SetActive(false);
            });
    }
    // The action waits for the flight, coins or not.
    RoutineHandle& handle = &coins == &coinRectList ? done_ : extraDone_;
    // The list is recognised by its address, so a copy of coinRectList would count as the extra
    // coins. Stopping the handle drops an action still waiting from an earlier flight of the same
    // list.
    handle.Stop();
    handle = StartRoutine(this, AfterFly(std::move(action)));
}

Routine CoinAnimation::AfterFly(Action action) {
    co_await Seconds(kFlySeconds);
    if (action) action();
}

void CoinAnimation::DoSplitFloatAnimation() {
    Split(coinRectList, true);
}

void CoinAnimation::DoFastAnimation(Action action) {
    fast_.Stop();
    fast_ = StartRoutine(this, FastRoutine(std::move(action)));
}

Routine CoinAnimation::FastRoutine(Action action) {
    Split(coinRectList, false);
    // Shorter than the 0.5 second split, so the coins take off before they reach their spots.
    co_await Seconds(0.3f);
    Fly(coinRectList, std::move(action));
}

void CoinAnimation::DoExtraCoin(Action action, Action action2) {
    // The first action runs after 0.7 seconds; the extra coins leave at 0.5, so action2 runs at
    // about 1.2.
    Fly(coinRectList, std::move(action));
    Split(extraCoinRectList, false);
    extra_.Stop();
    extra_ = StartRoutine(this, ExtraRoutine(std::move(action2), -1, 0.5f));
}

void CoinAnimation::DoFastExtraAnimation(Action action, Action action2) {
    DoFastAnimation(std::move(action));
    extra_.Stop();
    // The extra coins split at 0.3 seconds, as the first ones take off, and fly at 0.65, so
    // action2 runs at about 1.35.
    extra_ = StartRoutine(this, ExtraRoutine(std::move(action2), 0.3f, 0.35f));
}

Routine CoinAnimation::ExtraRoutine(Action action2, float splitDelay, float flyDelay) {
    // A negative delay means the caller has already split the extra coins.
    if (splitDelay >= 0) {
        co_await Seconds(splitDelay);
        Split(extraCoinRectList, false);
    }
    co_await Seconds(flyDelay);
    Fly(extraCoinRectList, std::move(action2));
}

}  // namespace hf::game
