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
// Trivially destroyed, so that it is still there for a grid destroyed late
// in the program's exit.
constinit std::atomic<std::size_t> held{0};
}

// Blocks are mapped from the system and unmapped on release, so that a
// closed report's memory goes back at once; the allocator would keep it for
// itself once it has raised its threshold for large blocks.
void* allocate(std::size_t bytes)
{
    const std::size_t size = rounded(bytes);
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
    munmap(block, size);
    held.fetch_sub(size, std::memory_order_relaxed);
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
