#pragma once
// Which objects of a pool are switched off, kept current by the objects themselves, so that the
// first free one in list order is found in a few word tests instead of by asking every object.
// A pool that only ever grows at its end (and whose objects live as long as it, or are destroyed
// before it) calls Track with each new object's index; the slot's bit then follows the object's
// own active flag.
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/GameObject.h"

namespace hf {

class InactiveSlots final : public ActiveSelfListener {
  public:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    InactiveSlots() = default;
    InactiveSlots(const InactiveSlots&) = delete;
    InactiveSlots& operator=(const InactiveSlots&) = delete;
    ~InactiveSlots() {
        for (GameObject* o : objects_) {
            if (o != nullptr) o->ListenActiveSelf(nullptr, 0);
        }
    }

    std::size_t size() const { return objects_.size(); }

    // Follows `object` as slot size(); slots must be added in the pool's list order.
    void Track(GameObject* object) {
        const std::size_t slot = objects_.size();
        objects_.push_back(object);
        if (words_.size() * 64 < objects_.size()) words_.push_back(0);
        if (object == nullptr) return;
        object->ListenActiveSelf(this, static_cast<std::uint32_t>(slot));
        ActiveSelfChanged(static_cast<std::uint32_t>(slot), object->activeSelf());
    }

    // The lowest slot at or after `from` whose object is switched off, or npos.
    std::size_t FirstInactive(std::size_t from = 0) const {
        std::size_t w = from / 64;
        if (w >= words_.size()) return npos;
        std::uint64_t bits = words_[w] & (~std::uint64_t{0} << (from % 64));
        while (bits == 0) {
            if (++w >= words_.size()) return npos;
            bits = words_[w];
        }
        return w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    }

    void ActiveSelfChanged(std::uint32_t slot, bool active) override {
        const std::uint64_t bit = std::uint64_t{1} << (slot % 64);
        if (active) {
            words_[slot / 64] &= ~bit;
        } else {
            words_[slot / 64] |= bit;
        }
    }
    // A destroyed object is never handed out again.
    void ActiveSelfGone(std::uint32_t slot) override {
        ActiveSelfChanged(slot, true);
        objects_[slot] = nullptr;
    }

  private:
    std::vector<GameObject*> objects_;
    std::vector<std::uint64_t> words_;  // bit set: that slot's object is switched off
};

}  // namespace hf
