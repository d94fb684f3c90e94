#pragma once
#include <cstddef>

namespace engine {

// The allocator's free memory. Pictures come and go in megabytes, and glibc
// keeps what they freed inside its heap, where later, smaller blocks fragment
// it: without a release now and then, resident memory only grows.
class Heap {
public:
    // Bytes free inside the heap, whether or not their pages went back to the
    // system; 0 where the allocator cannot tell.
    static std::size_t FreeBytes();
    // Gives the free pages back to the system when more than `slack` bytes lie
    // free; true when it did. Pages already given back cost little to give
    // again, so a caller may do it every few seconds.
    static bool Release(std::size_t slack);
    // Blocks of `bytes` and more get pages of their own, given back when freed.
    // glibc does so from 128 KB only until the first such block is freed, then
    // takes blocks up to its size from the heap: a picture freed there leaves
    // a hole that smaller blocks split, and the heap grows past it.
    static void MapLargeBlocks(std::size_t bytes);
    // At most `arenas` malloc arenas. glibc gives a new thread an arena of its
    // own while none is free (up to eight per core), and an arena keeps a few
    // hundred kilobytes resident at its top after its thread ends: workers
    // started together each leave one behind.
    static void LimitArenas(int arenas);
};

}  // namespace engine
