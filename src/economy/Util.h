#pragma once
// Shared helpers of the screens: the text forms of numbers, price rounding, the panel
// animations, a two-step delayed action and a few vector formulas.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "economy/CurrencyManager.h"
#include "platform/core/Clock.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Random.h"
#include "platform/routine/Routine.h"

namespace hf {
class Component;
}  // namespace hf
namespace hf::ui {
class Button;
class RectTransform;
}  // namespace hf::ui

namespace hf::game {

class Util {
  public:
    // Short text of a gold amount: in full with thousands separators up to the third entry's
    // value, then two decimals and a suffix; empty past the table (or for NaN or infinity).
    static std::string ChangeBigNumberToString(float number);
    static std::string ChangeBigNumberToString(float number, const CurrencyTable& table);

    // The general text of a 32-bit float: up to 7 significant digits, no trailing zeros, no
    // thousands separator; exponent form ("1.234568E+07") outside 1e-5 .. 1e7.
    static std::string FloatText(float value);
    // Fixed point with no decimals, halves away from zero ("F0").
    static std::string FixedText(float value, int decimals = 0);
    // The integer part with a comma between groups of three, halves away from zero ("#,###"),
    // or with two decimals ("#,###.00").
    static std::string GroupedText(float value, int decimals);

    // Price rounding: to the nearest whole number, exact halves to the even neighbour.
    static float RoundHalfEven(float value);
    static std::int32_t RoundToIntHalfEven(float value);
    // Growth of a price: a single-precision power.
    static float GrowthPow(float base, float exponent);

    // Runs `startCallBack` now, then `endCallBack` after `delay` seconds of game time, on a
    // routine owned by `owner` (it stops with its object). Either action may be empty.
    static RoutineHandle QuickDelayedTask(Component* owner, Action startCallBack,
                                          Action endCallBack, float delay);

    // Panel animations on the UI toolkit.
    static void DoOpenPanelAnimation(ui::RectTransform* rect, Action callBack = nullptr);
    static void DOClosePanelAnimation(ui::RectTransform* rect, Action callBack = nullptr);
    static void DoSlideInPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                        Action callBack = nullptr);
    static void DoSlideOutPanelAnimation(ui::RectTransform* rect, glm::vec3 endPos,
                                         Action callBack = nullptr);
    // Sprite swaps off for highlighted, pressed and selected; `sprite` (an index of the sprite
    // sheet) while disabled.
    static void SetDisabledSprite(ui::Button* button, int sprite);

    // Seconds from `time` to now (local time).
    static double CalculateTimeDiff(const DateTime& time);
    static glm::vec3 CalculateBezierPoint(float t, glm::vec3 startPosition, glm::vec3 endPosition,
                                          glm::vec3 controlPoint);
    static glm::vec3 CenterPoint(glm::vec3 p1, glm::vec3 p2);
    static glm::vec3 RotateVector2D(glm::vec3 oldDirection, float angle);

    // A new list with the input's elements in random order; the input is left empty.
    template <class T>
    static std::vector<T> ShuffleList(std::vector<T>& inputList) {
        std::vector<T> result;
        result.reserve(inputList.size());
        while (!inputList.empty()) {
            const int pick = Random::Range(0, static_cast<int>(inputList.size()));
            result.push_back(std::move(inputList[static_cast<std::size_t>(pick)]));
            inputList.erase(inputList.begin() + pick);
        }
        return result;
    }
};

}  // namespace hf::game
