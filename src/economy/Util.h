#pragma once
// The screens' helpers under the one name they are called by (`Util::ChangeBigNumberToString`,
// `Util::QuickDelayedTask`, ...). Each group lives in a header of its own; include that one
// where only the group is needed.
#include <cstddef>
#include <utility>
#include <vector>

#include "economy/DelayedTask.h"
#include "economy/NumberFormat.h"
#include "economy/PanelAnimations.h"
#include "economy/VectorMath.h"
#include "platform/core/Clock.h"
#include "platform/core/Random.h"

namespace hf::game {

struct Util : NumberFormat, PanelAnimations, DelayedTask, VectorMath {
    // Seconds from `time` to now (local time).
    static double CalculateTimeDiff(const DateTime& time);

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
