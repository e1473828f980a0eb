#include "platform/grid/GridMemory.h"

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace GridMemory {

namespace {
std::size_t rounded(std::size_t bytes)
{
    return (bytes + kBlock - 1) / kBlock * kBlock;
}
}

#if defined(__linux__)
namespace {
// All trivially destroyed, so that they are still there for a grid
// destroyed late in the program's exit.
constinit std::atomic<std::size_t> held{0};

// A few emptied single blocks are kept for the next grid (the next query of
// a report window): their pages are there already, where a new mapping is
// faulted in and zeroed by the system page by page.
constexpr int kPooledBlocks = 64;
struct Pool {
    std::atomic_flag busy;
    int count = 0;
    void* blocks[kPooledBlocks] = {};
};
constinit Pool pool;

class PoolLock {
public:
    PoolLock()
    {
        while (pool.busy.test_and_set(std::memory_order_acquire))
            pool.busy.wait(true, std::memory_order_relaxed);
    }
    ~PoolLock()
    {
        pool.busy.clear(std::memory_order_release);
        pool.busy.notify_one();
    }
};

void* pooledBlock()
{
    PoolLock g;
    return pool.count > 0 ? pool.blocks[--pool.count] : nullptr;
}

bool poolBlock(void* block)
{
    PoolLock g;
    if (pool.count == kPooledBlocks)
        return false;
    pool.blocks[pool.count++] = block;
    return true;
}
}

// Blocks are mapped from the system and unmapped on release (beyond the few
// kept), so that a closed report's memory goes back at once; the allocator
// would keep it for itself once it has raised its threshold for large
// blocks.
void* allocate(std::size_t bytes)
{
    const std::size_t size = rounded(bytes);
    if (size == kBlock) {
        if (void* p = pooledBlock()) {
            held.fetch_add(size, std::memory_order_relaxed);
            return p;
        }
    }
    // Mapped one block larger, then trimmed to a block's alignment.
    void* raw = mmap(nullptr, size + kBlock, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                     -1, 0);
    if (raw == MAP_FAILED)
        throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(raw);
    const std::uintptr_t aligned = (start + kBlock - 1) / kBlock * kBlock;
    if (aligned > start)
        munmap(raw, aligned - start);
    const std::uintptr_t tail = start + size + kBlock - (aligned + size);
    if (tail > 0)
        munmap(reinterpret_cast<void*>(aligned + size), tail);
    void* p = reinterpret_cast<void*>(aligned);
#if defined(MADV_HUGEPAGE)
    madvise(p, size, MADV_HUGEPAGE);   // a hint; without huge pages all still works
#endif
    held.fetch_add(size, std::memory_order_relaxed);
    return p;
}

void release(void* block, std::size_t bytes)
{
    if (!block)
        return;
    const std::size_t size = rounded(bytes);
    held.fetch_sub(size, std::memory_order_relaxed);
    if (size == kBlock && poolBlock(block))
        return;
    munmap(block, size);
}

std::size_t heldBytes()
{
    return held.load(std::memory_order_relaxed);
}
#else
void* allocate(std::size_t bytes)
{
    void* p = std::aligned_alloc(kBlock, rounded(bytes));
    if (!p)
        throw std::bad_alloc();
    return p;
}

void release(void* block, std::size_t)
{
    std::free(block);
}

std::size_t heldBytes()
{
    return 0;   // counted by the allocator
}
#endif

}
