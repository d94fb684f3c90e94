#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "platform/sdl/Turning.h"

// The loops that turn a wheel's raster: each this processor can run (plain,
// SSE2, AVX2) gives the plain loop's pixels to the last bit, for rows that
// start and end anywhere, run off the raster, and end between vector steps.
using namespace engine::sdl;

namespace {

TEST(TurningRows, EveryLoopGivesThePlainLoopsPixels) {
    std::mt19937 rng(7);
    const auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(rng() % n); };
    constexpr int kSide = 64;
    // Premultiplied noise inside a clear border of two pixels.
    std::vector<std::uint32_t> src(kSide * kSide, 0);
    for (int y = 2; y < kSide - 2; ++y)
        for (int x = 2; x < kSide - 2; ++x) {
            const std::uint32_t a = below(256);
            src[static_cast<std::size_t>(y) * kSide + x] =
                a << 24 | below(a + 1) << 16 | below(a + 1) << 8 | below(a + 1);
        }
    const auto turners = turning::RowTurners();
    const auto overs = turning::RowOvers();
    ASSERT_FALSE(turners.empty());
    ASSERT_FALSE(overs.empty());
    for (int row = 0; row < 3000; ++row) {
        SCOPED_TRACE(row);
        // From well off the raster to well past it, any way round, 0 to 70 pixels.
        const auto sx = static_cast<std::int32_t>(below(96u << 16)) - (16 << 16),
                   sy = static_cast<std::int32_t>(below(96u << 16)) - (16 << 16);
        const auto stepX = static_cast<std::int32_t>(below(2u << 16)) - (1 << 16),
                   stepY = static_cast<std::int32_t>(below(2u << 16)) - (1 << 16);
        const int n = static_cast<int>(below(71));
        std::vector<std::uint32_t> plain(static_cast<std::size_t>(n) + 1, 0xdeadbeef);
        turners.front()(src.data(), kSide, kSide - 1, kSide - 1, sx, sy, stepX, stepY, plain.data(), n);
        for (int x = 0; x < n; ++x) {
            const std::uint32_t p = plain[static_cast<std::size_t>(x)], a = p >> 24;
            ASSERT_TRUE(((p >> 16) & 0xff) <= a && ((p >> 8) & 0xff) <= a && (p & 0xff) <= a) << "premultiplied";
        }
        for (std::size_t k = 1; k < turners.size(); ++k) {
            std::vector<std::uint32_t> out(plain.size(), 0xdeadbeef);
            turners[k](src.data(), kSide, kSide - 1, kSide - 1, sx, sy, stepX, stepY, out.data(), n);
            ASSERT_EQ(out, plain) << "loop " << k << " (the last pixel is past the row's end)";
        }
        // Over, as turned and with runs of clear and of opaque pixels in it.
        std::vector<std::uint32_t> runs = plain;
        for (std::size_t x = 0; x < runs.size(); ++x)
            if (x / 4 % 3 == 0)
                runs[x] = 0;
            else if (x / 4 % 3 == 1)
                runs[x] |= 0xff000000u;
        std::vector<std::uint32_t> under(static_cast<std::size_t>(n));
        for (std::uint32_t& p : under) p = static_cast<std::uint32_t>(rng());
        for (const auto* top : {&plain, &runs}) {
            std::vector<std::uint32_t> want = under;
            overs.front()(top->data(), want.data(), n);
            for (std::size_t k = 1; k < overs.size(); ++k) {
                std::vector<std::uint32_t> got = under;
                overs[k](top->data(), got.data(), n);
                ASSERT_EQ(got, want) << "over " << k;
            }
        }
    }
}

// Over opaque pixels: a clear pixel leaves them, an opaque one replaces them,
// half of one lets half through.
TEST(TurningRows, OverMixesByTheAlphaOnTop) {
    struct Case {
        std::uint32_t top, under, want;
    } cases[] = {
        {0x00000000, 0xff123456, 0xff123456},
        {0xff808080, 0xff123456, 0xff808080},
        {0x80400000, 0xff0000ff, 0xff40007f},
        {0x80808080, 0xffffffff, 0xffffffff},
    };
    for (const turning::Over over : turning::RowOvers())
        for (const auto& c : cases) {
            std::uint32_t px = c.under;
            over(&c.top, &px, 1);
            EXPECT_EQ(px, c.want) << std::hex << c.top << " over " << c.under;
        }
}

}  // namespace
