/*
 * Measures elapsed seconds against the platform clock, read on each call.
 */
#include "economy/Util.h"

namespace hf::game {

double Util::CalculateTimeDiff(const DateTime& time) {
    return Clock::Now().SecondsSince(time);
}

}  // namespace hf::game
