/*
 * Picks the camera for screen feedback and turns world points into flat overlay positions.
 */
#include "combat/feedback/FeedbackScreen.h"

#include "level/soldier/GameCamera.h"
#include "lifecycle/GameManager.h"
#include "platform/render/Camera.h"

namespace hf::game::feedback {

Camera* GameViewCamera() {
    if (GameManager* game = GameManager::instance; game && game->gameCam && game->gameCam->gameCam)
        return game->gameCam->gameCam;
    return Camera::main();
}

// For example, a point seen at (300, 500) with an `upOffset` of 40 gives (300, 540, 0).
Vec3 ScreenPointAbove(const Camera* camera, const Vec3& worldPos, float upOffset) {
    const Vec3 screen = camera ? camera->WorldToScreenPoint(worldPos) : worldPos;
    return {screen.x, screen.y + upOffset, 0};
}

}  // namespace hf::game::feedback
