#pragma once
// The newest items of a stream, oldest first, in a ring of fixed slots. A new item takes the
// oldest one's slot once the ring is full, and the slots keep what they own (the room of their
// strings), so a steady stream allocates nothing once every slot has been used. Owners fill the
// ring through the protected part; readers iterate it.
#include <cstddef>
#include <iterator>
#include <utility>
#include <vector>

namespace hf {

template <class T>
class SlotRing {
  public:
    class Iterator {
      public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        Iterator() = default;
        Iterator(const SlotRing* ring, std::size_t index) : ring_(ring), index_(index) {}
        reference operator*() const { return (*ring_)[index_]; }
        pointer operator->() const { return &(*ring_)[index_]; }
        Iterator& operator++() {
            ++index_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++index_;
            return old;
        }
        bool operator==(const Iterator& o) const { return index_ == o.index_; }

      private:
        const SlotRing* ring_ = nullptr;
        std::size_t index_ = 0;
    };

    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, count_}; }
    std::size_t size() const { return count_; }
    bool empty() const { return count_ == 0; }
    // The i-th item, oldest first (i < size()).
    const T& operator[](std::size_t i) const { return ring_[(head_ + i) % ring_.size()]; }
    const T& at(std::size_t i) const { return (*this)[i]; }
    const T& back() const { return (*this)[count_ - 1]; }

  protected:
    SlotRing() = default;
    explicit SlotRing(std::vector<T> slots) : ring_(std::move(slots)) {}

    std::size_t capacity() const { return ring_.size(); }
    // The slot the next item is written into (capacity() > 0).
    T& Next() {
        if (count_ < ring_.size()) return ring_[(head_ + count_++) % ring_.size()];
        T& oldest = ring_[head_];
        head_ = (head_ + 1) % ring_.size();
        return oldest;
    }
    void Clear() { head_ = count_ = 0; }
    // New slots, keeping the newest items that fit in them.
    void Replace(std::vector<T> slots) {
        const std::size_t keep = count_ < slots.size() ? count_ : slots.size();
        for (std::size_t i = 0; i < keep; ++i) {
            slots[i] = std::move(ring_[(head_ + count_ - keep + i) % ring_.size()]);
        }
        ring_ = std::move(slots);
        head_ = 0;
        count_ = keep;
    }

  private:
    std::vector<T> ring_;
    std::size_t head_ = 0;
    std::size_t count_ = 0;
};

}  // namespace hf
