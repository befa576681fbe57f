/*
 * Clips rectangles to their overlap, where disjoint ones collapse to zero width or height instead
 * of going negative, and folds bytes into a running hash.
 */
#include "platform/ui/UiTypes.h"

#include <algorithm>

namespace hf::ui {

Rect Rect::Intersect(const Rect& o) const {
    const Vec2 lo = glm::max(min(), o.min());
    const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return MinMax(lo, hi);
}

std::uint32_t HashBytes(const void* data, std::size_t size, std::uint32_t h) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 16777619u;
    return h;
}

}  // namespace hf::ui
