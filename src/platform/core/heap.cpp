/*
 * Where `__GLIBC__` is defined at this point, calls malloc_trim with no padding; otherwise does
 * nothing.
 */
#include "platform/core/heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace bl {

void returnFreedHeap() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace bl
