#pragma once
// Small builders shared by the screens made in code: a root canvas scaled from the portrait
// reference resolution, panels, labels and buttons. Objects take the name of the field that will
// hold them, so scripts reach them by path ("ResultCanvas/winResultUI/...").
#include <string>
#include <string_view>

#include "platform/core/Color.h"
#include "platform/core/Math.h"

namespace hf {
class GameObject;
class Transform;
}  // namespace hf
namespace hf::ui {
class Button;
class Canvas;
class Image;
class RectTransform;
class Text;
}  // namespace hf::ui

namespace hf::game::screens {

inline constexpr float kReferenceWidth = 1080;
inline constexpr float kReferenceHeight = 1920;

// A screen-space canvas stretched over the screen, with a scaler for 1080 x 1920.
ui::Canvas* MakeCanvas(std::string name, Transform* parent, int sortingOrder);
// An image stretched over its parent (a dimmed background, a full-screen fade).
ui::Image* MakeFullScreenImage(std::string name, Transform* parent, const Color& color,
                               int sprite = -1);
// A centred image of the given size and position (from the parent's centre).
ui::Image* MakePanel(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                     int sprite, const Color& color = Color::White());
ui::Text* MakeLabel(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                    float fontSize, std::string_view text);
// A button with a label child "label".
ui::Button* MakeButton(std::string name, Transform* parent, const Vec2& position, const Vec2& size,
                       int sprite, std::string_view label);
// The label a button was made with.
ui::Text* ButtonLabel(ui::Button* button);

}  // namespace hf::game::screens
