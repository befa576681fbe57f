#pragma once
// The shared open, close and slide animations of panels, and the disabled look of their buttons.
#include <glm/vec3.hpp>

#include "platform/core/InlineFunction.h"

namespace hf::ui {
class Button;
class RectTransform;
}  // namespace hf::ui

namespace hf::game {

struct PanelAnimations {
    static void DoOpenPanelAnimation(ui::RectTransform* rect, Action callBack = nullptr);
    static void DOClosePanelAnimation(ui::RectTransform* rect, Action callBack = nullptr);
    static void DoSlideInPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                        Action callBack = nullptr);
    static void DoSlideOutPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                         Action callBack = nullptr);
    // Sprite swaps off for highlighted, pressed and selected; `sprite` (an index of the sprite
    // sheet) while disabled.
    static void SetDisabledSprite(ui::Button* button, int sprite);
};

}  // namespace hf::game
