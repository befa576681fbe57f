#pragma once
// Small vector formulas: a point on a quadratic curve, a midpoint, a turn in the plane.
#include <glm/vec3.hpp>

namespace hf::game {

struct VectorMath {
    // The point at `t` (0..1) of the quadratic curve from start to end bent by `controlPoint`.
    static glm::vec3 CalculateBezierPoint(float t, glm::vec3 startPosition, glm::vec3 endPosition,
                                          glm::vec3 controlPoint);
    static glm::vec3 CenterPoint(glm::vec3 p1, glm::vec3 p2);
    // `oldDirection` turned by `angle` degrees about the z axis; z is kept.
    static glm::vec3 RotateVector2D(glm::vec3 oldDirection, float angle);
};

}  // namespace hf::game
