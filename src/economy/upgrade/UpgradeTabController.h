#pragma once
// The two tabs of the upgrade screen: the weapon cards and the character cards. The bottom panel
// follows the tab, and each tab restarts its cards' shines when it opens.
#include "platform/core/Component.h"
#include "platform/core/Event.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class RectTransform;
class ScrollRect;
}  // namespace hf::ui

namespace hf::game {

class UpgradeTabController : public Component {
  public:
    // The distance kept between the top of the guns view and the equipped weapon card.
    static constexpr float SCROLL_TOP_MARGIN = 125;

    ui::Button* gunsTabButton = nullptr;
    GameObject* gunsTabGO = nullptr;
    ui::ScrollRect* gunScrollRect = nullptr;
    ui::RectTransform* gunsContentScrollRectTransform = nullptr;
    ui::Button* characterTabButton = nullptr;
    GameObject* characterTabGO = nullptr;
    ui::ScrollRect* characterScrollRect = nullptr;
    ui::RectTransform* charaterContentScrollRectTransform = nullptr;
    ui::Button* storeTabButton = nullptr;
    GameObject* prestigeAlert = nullptr;

    void Initialize();
    void ChangeToGunTab();
    void ChangeToCharacterTab();
    void OpenStore();
    // Brings the equipped weapon card into the guns view and the character list to its top.
    void ResetScroll(ui::RectTransform* choosenGunRect, ui::RectTransform* choosenCharRect);
    void SetAllScrollRectToTop();

    bool IsCharacterTabShowing() const;

    // The tab buttons "gunsTabButton", "characterTabButton" and "storeTabButton" and
    // the badge "gunsTabButton/prestigeAlert" under `parent`, on an object "upgradeTabController".
    static UpgradeTabController* Build(Transform* parent);

  private:
    void GunsTabPressed();
    void CharacterTabPressed();
    void StoreTabPressed();

    Subscription gunsTabClick_;
    Subscription characterTabClick_;
    Subscription storeTabClick_;
};

}  // namespace hf::game
