#pragma once
// Where feedback that lives on the screen sits: the game camera's view of a world point. Every
// floating number, hit marker and crosshair goes through here so they all agree with the picture.
#include "platform/core/Math.h"

namespace hf {
class Camera;
}

namespace hf::game::feedback {

// The level's game camera, else the main camera, else none (menus, tests without a level).
Camera* GameViewCamera();
// The screen pixel of `worldPos` seen by `camera`, raised by `upOffset` pixels; z is flattened so
// the item lies on the overlay. Without a camera the world point's x and y are used as they are.
Vec3 ScreenPointAbove(const Camera* camera, const Vec3& worldPos, float upOffset);

}  // namespace hf::game::feedback
