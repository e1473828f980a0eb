#pragma once

#include <cstddef>

// Large blocks for the grid's cells, texts and rows. A report of 100,000
// rows touches tens of megabytes at once; blocks of 2 MB asked for as huge
// pages (where the system offers them) take that memory in a few page
// faults instead of thousands.
//
// The caller gives a block back with the size it asked for: nothing here is
// a static object that the program's exit could destroy before the last
// grid, so a grid may be destroyed at any time, during exit too. A block
// handed out again is not zeroed.
namespace GridMemory {
constexpr std::size_t kBlock = std::size_t(2) << 20;
// At least bytes, aligned to a block; throws std::bad_alloc.
void* allocate(std::size_t bytes);
// bytes as given to allocate.
void release(void* block, std::size_t bytes);
// The bytes of the blocks in use now (what the allocator's own figures miss).
std::size_t heldBytes();
}
