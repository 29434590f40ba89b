#include "engine/core/MemoryPolicy.h"

#include <cstdlib>  // defines __GLIBC__
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

void ApplyMemoryPolicy() {
#if defined(__GLIBC__)
    // A fixed threshold also stops glibc moving it; 256 KiB keeps the many small and middling
    // blocks of a frame on the heap, where they are reused without a system call.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
