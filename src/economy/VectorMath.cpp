/*
 * Plain vector arithmetic without state.
 */
#include "economy/VectorMath.h"

#include <cmath>

namespace hf::game {

glm::vec3 VectorMath::CalculateBezierPoint(float t, glm::vec3 startPosition, glm::vec3 endPosition,
                                           glm::vec3 controlPoint) {
    const float u = 1 - t;
    // The weights sum to 1: t = 0.5 takes a quarter of each end and half the control point.
    return u * u * startPosition + 2 * u * t * controlPoint + t * t * endPosition;
}

glm::vec3 VectorMath::CenterPoint(glm::vec3 p1, glm::vec3 p2) {
    return (p1 + p2) * 0.5f;
}

glm::vec3 VectorMath::RotateVector2D(glm::vec3 oldDirection, float angle) {
    // Degrees to radians; a positive angle turns x towards y, so 90 takes (1, 0) to (0, 1).
    const float radians = angle * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * oldDirection.x - s * oldDirection.y, c * oldDirection.y + s * oldDirection.x,
            oldDirection.z};
}

}  // namespace hf::game
