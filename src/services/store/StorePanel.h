#pragma once
// The gold store of the upgrade screen: four packs of gold sold for gems. A purchase takes the
// gems at once and bursts coins out of the card that fly to the panel's gold counter, which
// counts up once they have arrived; a pack the player cannot afford shows a notice asking for
// more gems. Closed with its close button or the back key.
#include <cstdint>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Scene.h"
#include "platform/routine/Routine.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"
#include "services/effects/CoinBurst.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace hf::ui

namespace hf::game {

class StorePanel;

enum class StoreItemType { COIN };

struct StoreItemDetail {
    StoreItemType storeItemType = StoreItemType::COIN;
    float quantity = 0;
    float price = 0;
    std::int32_t tier = 0;
};

// One card of the store.
class StoreItem : public Component {
  public:
    ui::Text* storeItemQuantityText = nullptr;
    ui::Text* storeItemPriceText = nullptr;
    std::vector<int> goldTierSprites;
    ui::Button* buyStoreItemButton = nullptr;
    ui::Image* storeItemIMG = nullptr;
    StoreItemDetail detail;
    StorePanel* storeRef = nullptr;
    ui::RectTransform* buyButtonRectTransformRef = nullptr;

    void PopulateData(const StoreItemDetail& itemDetail, StorePanel* store);
    void Buy();

    // A card "storeItem" with its labels, taking its button and image from itself.
    static GameObject* Build();

  private:
    Subscription buyClick_;
};

class StorePanel : public Component {
  public:
    static inline StorePanel* instance = nullptr;

    // The panel itself, shown while open; the component stays awake on its parent.
    GameObject* storeUI = nullptr;
    ui::Button* closeStoreButton = nullptr;
    ui::Text* storeGemText = nullptr;
    ui::Text* storeCoinText = nullptr;
    ui::RectTransform* coinContainerRect = nullptr;
    TemplateBuilder storeItemPrefab;
    ui::ScrollRect* storeScrollRect = nullptr;
    TemplateBuilder coinPrefab;
    ui::Image* getMoreGemIMG = nullptr;
    ui::Text* getMoreGemText = nullptr;
    std::int32_t coinAnimationAmount = 16;
    CoinBurstTuning coinBurst;  // the coins' hop out and flight to the counter
    ui::RectTransform* coinHolder = nullptr;
    float oldGoldNumber = 0;
    float oldGemNumber = 0;
    float totalAnimationTime = 0;
    bool coinDelay = false;
    std::vector<StoreItemDetail> storeItemDetails;
    std::vector<ui::RectTransform*> spawnedCoinList;
    std::vector<StoreItem*> storeItems;

    static constexpr float kCountUpSeconds = 0.25f;
    static constexpr float kNoticeDelay = 0.2f;
    static constexpr float kNoticeFade = 1.8f;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Initialize();
    // Shows the panel, then OnOpenStore().
    void OpenStore();
    void OnOpenStore();
    void CloseStore();
    void OnCloseStore();
    void Instance_onGoldChanged(float goldAmt);
    void Instance_onGemChanged(std::int32_t gemAmt);
    void ShowGetMoreGem();
    void DoCoinAnimation(float originPos_x, float originPos_y);

    bool IsOpen() const;
    bool IsNoticeShown() const;
    // The "store" section of the state dump.
    void DumpTo(nlohmann::ordered_json& section) const;

    // "storePanel" under `parent`, with the hidden panel "storeUI" and its cards
    // "storeUI/storeBody/storeScrollRect/viewport/coinContainerRect/storeItem_N".
    static StorePanel* Build(Transform* parent);

  private:
    Routine CoinCountDown(float goal);

    bool initialized_ = false;
    std::vector<Subscription> subscriptions_;  // to the wallet's gems and gold
    Subscription closeClick_;
    Tween noticeImageTween_;
    Tween noticeTextTween_;
    RoutineHandle countRoutine_;
    RoutineHandle delayRoutine_;
};

}  // namespace hf::game
