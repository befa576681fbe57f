#pragma once
// The in-level wallet labels. They follow the wallet's change events, so every gold or gem
// change anywhere in the game shows up here without the spender knowing about the labels.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf {
class GameObject;
}  // namespace hf
namespace hf::ui {
class Canvas;
class Text;
}  // namespace hf::ui

namespace hf::game {

class CurrencyCanvas : public Component {
  public:
    static inline CurrencyCanvas* instance = nullptr;

    ui::Canvas* canvas = nullptr;
    ui::Text* gemText = nullptr;
    ui::Text* goldText = nullptr;

    // Creates the canvas object "CurrencyCanvas" under `parent` (the scene root when null) with
    // its labels "gemText" and "goldText", and returns its component.
    static CurrencyCanvas* Build(GameObject* parent = nullptr);

    void Awake() override;
    void OnDestroy() override;

    // Subscribes to the wallet's gem and gold events (once; a second call changes nothing).
    void Initialize();

    void Instance_onGemChanged(std::int32_t gem);
    void Instance_onGoldChanged(float gold);

  private:
    std::vector<Subscription> subscriptions_;  // to the wallet's gems and gold
};

}  // namespace hf::game
