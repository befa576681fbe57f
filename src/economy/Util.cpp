#include "economy/Util.h"

#include <cmath>

namespace hf::game {
namespace {

Routine DelayedTask(Action startCallBack, Action endCallBack, float delay) {
    if (startCallBack) startCallBack();
    co_await Seconds(delay);
    if (endCallBack) endCallBack();
}

}  // namespace

RoutineHandle Util::QuickDelayedTask(Component* owner, Action startCallBack, Action endCallBack,
                                     float delay) {
    return StartRoutine(owner,
                        DelayedTask(std::move(startCallBack), std::move(endCallBack), delay));
}

double Util::CalculateTimeDiff(const DateTime& time) {
    return Clock::Now().SecondsSince(time);
}

glm::vec3 Util::CalculateBezierPoint(float t, glm::vec3 startPosition, glm::vec3 endPosition,
                                     glm::vec3 controlPoint) {
    const float u = 1 - t;
    return u * u * startPosition + 2 * u * t * controlPoint + t * t * endPosition;
}

glm::vec3 Util::CenterPoint(glm::vec3 p1, glm::vec3 p2) {
    return (p1 + p2) * 0.5f;
}

glm::vec3 Util::RotateVector2D(glm::vec3 oldDirection, float angle) {
    const float radians = angle * 0.017453292f;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {c * oldDirection.x - s * oldDirection.y, c * oldDirection.y + s * oldDirection.x,
            oldDirection.z};
}

}  // namespace hf::game
