/*
 * Wraps glibc's malloc controls; with other C libraries it reports nothing free and changes
 * nothing, so callers need no platform checks.
 */
#include "platform/Heap.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace engine {

std::size_t Heap::FreeBytes() {
#if defined(__GLIBC__)
    return mallinfo2().fordblks;
#else
    return 0;
#endif
}

bool Heap::Release(std::size_t slack) {
#if defined(__GLIBC__)
    // Free memory equal to the slack is still left alone: 1000 bytes with a slack of 1000 returns
    // false.
    if (FreeBytes() <= slack) return false;
    malloc_trim(0);
    return true;
#else
    (void)slack;
    return false;
#endif
}

void Heap::MapLargeBlocks(std::size_t bytes) {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(bytes));  // a fixed threshold: it no longer follows frees
#else
    (void)bytes;
#endif
}

void Heap::LimitArenas(int arenas) {
#if defined(__GLIBC__)
    mallopt(M_ARENA_MAX, arenas);
#else
    (void)arenas;
#endif
}

}  // namespace engine
