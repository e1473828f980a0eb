#pragma once

#include <cstddef>

// Large blocks for the grid's cells, texts and rows. A report of 100,000
// rows touches tens of megabytes at once; blocks of 2 MB asked for as huge
// pages (where the system offers them) take that memory in a few page
// faults instead of thousands.
namespace GridMemory {
constexpr std::size_t kBlock = std::size_t(2) << 20;
// At least bytes, aligned to a block; throws std::bad_alloc.
void* allocate(std::size_t bytes);
void release(void* block);
// The bytes of the blocks held now (what the allocator's own figures miss).
std::size_t heldBytes();
}
