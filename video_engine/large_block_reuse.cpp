#include "large_block_reuse.h"

#include <mutex>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vistaloom {

void reuse_large_blocks() {
#if defined(__GLIBC__)
    // By default glibc maps every block above a few megabytes afresh and
    // unmaps it when freed, so each 6 MB frame and each decoded photo costs
    // thousands of page faults and a zeroing of its pages by the kernel: a
    // render spent more than a tenth of its time there. Blocks up to 64 MB
    // now come from the heap, and up to 128 MB of freed heap is kept.
    static std::once_flag once;
    std::call_once(once, [] {
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
    });
#endif
}

}  // namespace vistaloom
