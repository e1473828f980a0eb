#include "platform/grid/GridMemory.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <mutex>
#include <new>
#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace GridMemory {

#if defined(__linux__)
namespace {
// Blocks are mapped from the system and unmapped on release, so that a
// closed report's memory goes back at once; the allocator would keep it for
// itself once it has raised its threshold for large blocks.
std::mutex& lock()
{
    static std::mutex m;
    return m;
}
std::map<void*, std::size_t>& sizes()
{
    static std::map<void*, std::size_t> s;
    return s;
}
}

void* allocate(std::size_t bytes)
{
    const std::size_t size = (bytes + kBlock - 1) / kBlock * kBlock;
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
    std::lock_guard<std::mutex> g(lock());
    sizes()[p] = size;
    return p;
}

void release(void* block)
{
    if (!block)
        return;
    std::size_t size = 0;
    {
        std::lock_guard<std::mutex> g(lock());
        auto it = sizes().find(block);
        if (it == sizes().end())
            return;
        size = it->second;
        sizes().erase(it);
    }
    munmap(block, size);
}

std::size_t heldBytes()
{
    std::lock_guard<std::mutex> g(lock());
    std::size_t n = 0;
    for (const auto& [p, size] : sizes())
        n += size;
    return n;
}
#else
void* allocate(std::size_t bytes)
{
    const std::size_t size = (bytes + kBlock - 1) / kBlock * kBlock;
    void* p = std::aligned_alloc(kBlock, size);
    if (!p)
        throw std::bad_alloc();
    return p;
}

void release(void* block)
{
    std::free(block);
}

std::size_t heldBytes()
{
    return 0;   // counted by the allocator
}
#endif

}
