#include "platform/grid/GridMemory.h"

#include <cstdlib>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace GridMemory {

void* allocate(std::size_t bytes)
{
    const std::size_t size = (bytes + kBlock - 1) / kBlock * kBlock;
    void* p = std::aligned_alloc(kBlock, size);
    if (!p)
        throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(p, size, MADV_HUGEPAGE);   // a hint; without huge pages all still works
#endif
    return p;
}

void release(void* block)
{
    std::free(block);
}

}
