#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/Heap.h"

using engine::Heap;

namespace {

double ResidentMb() {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024;
    return 0;
}

// Blocks below the allocator's mmap threshold, touched so they are resident,
// with one kept after them: freed, they lie inside the heap, not at its top.
struct Blocks {
    std::vector<void*> held;
    void* guard = nullptr;
    void Take(int count) {
        for (int i = 0; i < count; ++i) {
            held.push_back(std::malloc(64 * 1024));
            std::memset(held.back(), 0x5a, 64 * 1024);
        }
        guard = std::malloc(64 * 1024);  // as large: from the heap's top, after them
    }
    void Free() {
        for (void* p : held) std::free(p);
        held.clear();
    }
    ~Blocks() {
        Free();
        std::free(guard);
    }
};

}  // namespace

TEST(Heap, LargeBlocksFreedLaterStillGoBackAtOnce) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer has an allocator of its own";
#endif
    Heap::MapLargeBlocks(std::size_t{256} << 10);  // first in the file: large blocks come from free heap first
    // A large block freed first: glibc would take blocks up to its size from the heap after it.
    void* volatile large = std::malloc(std::size_t{8} << 20);  // volatile: not elided
    std::free(large);
    const double before = ResidentMb();
    std::vector<void*> pictures;
    for (int i = 0; i < 16; ++i) {
        pictures.push_back(std::malloc(std::size_t{1} << 20));
        std::memset(pictures.back(), 0x5a, std::size_t{1} << 20);
    }
    void* after = std::malloc(64 * 1024);  // would pin them inside the heap
    std::memset(after, 1, 64 * 1024);
    EXPECT_GT(ResidentMb(), before + 12);
    for (void* p : pictures) std::free(p);
    EXPECT_LT(ResidentMb(), before + 4) << "freed pictures are given back without a release";
    std::free(after);
}

TEST(Heap, GivesBackWhatWasFreedInsideIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer has an allocator of its own";
#endif
    Blocks blocks;
    blocks.Take(256);  // 16 MB
    const double full = ResidentMb();
    blocks.Free();
    const std::size_t free = Heap::FreeBytes();
    if (free < (std::size_t{16} << 20)) GTEST_SKIP() << "the allocator does not tell its free bytes";

    EXPECT_FALSE(Heap::Release(free + (std::size_t{1} << 20))) << "less than the slack lies free";
    EXPECT_TRUE(Heap::Release(std::size_t{1} << 20));
    EXPECT_LT(ResidentMb(), full - 12) << "the freed pages went back to the system";
}

// Workers that allocate at the same time, as the raster threads do, each
// leave an arena behind them with its top resident.
TEST(Heap, WorkersLeaveNoArenaEachBehind) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the sanitizer has an allocator of its own";
#endif
    Heap::LimitArenas(2);
    const double before = ResidentMb();
    for (int round = 0; round < 2; ++round) {
        constexpr int kWorkers = 8;
        std::atomic<int> ready{0};
        std::vector<std::thread> workers;
        for (int t = 0; t < kWorkers; ++t)
            workers.emplace_back([&ready] {
                ++ready;
                while (ready < kWorkers) std::this_thread::yield();  // all alive at once: each wants an arena
                Blocks blocks;
                blocks.Take(4);
            });
        for (auto& w : workers) w.join();
    }
    Heap::Release(0);
    EXPECT_LT(ResidentMb(), before + 0.8) << "the workers' arenas stayed resident";
}
