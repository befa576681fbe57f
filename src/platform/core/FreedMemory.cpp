#include "platform/core/FreedMemory.h"

// Any header of the C library says which one it is; without one first, __GLIBC__ is unknown.
#include <cstdlib>
#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace hf {

void ReleaseFreedMemory() {
#ifdef __GLIBC__
    // No padding kept at the heap's top: the next level's set-up grows it again if it must.
    malloc_trim(0);
#endif
}

}  // namespace hf
