#pragma once
// For pools that grow on demand up to a bound: once every member is busy and the pool is full,
// the busy members are taken back in turn, so a showing is cut short only after every other
// member has had its own since. A pool that grew to each new peak of demand would grow all run
// long when the peaks keep rising (faster guns, bigger volleys, level after level).
#include <cstddef>
#include <vector>

namespace hf {

// The member to take back, advancing `next` (none for an empty pool). The caller switches it
// off first, so that it starts its new showing afresh.
template <class T>
T* TakeInTurn(const std::vector<T*>& pool, std::size_t& next) {
    if (pool.empty()) return nullptr;
    T* member = pool[next % pool.size()];
    next = (next + 1) % pool.size();
    return member;
}

}  // namespace hf
