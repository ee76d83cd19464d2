// The heap settings of the process (see heap.h).
#include "lib/heap.h"

#include <malloc.h>

namespace lib {

void keep_kernel_blocks_in_heap() {
    mallopt(M_MMAP_THRESHOLD, 4 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
}

void give_back_free_heap() { malloc_trim(0); }

}  // namespace lib
