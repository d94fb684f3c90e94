/*
 * Checks the number helpers behind cash and credit figures: text from floats, conversion to
 * integers, parsing, and fitting a figure into a given width. Small tables pair an input with the
 * expected text, and the shortest and fixed formatters are also compared with std::to_chars over a
 * large set of floats.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "core/Money.h"

TEST(Money, FormatF2ShowsTwoDecimalsOfTheFloatsTrueValue) {
    // 2147483648 is one more than a 32-bit signed integer can hold, so the whole part must not
    // pass through one.
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {25.0f, "25.00"}, {12.34f, "12.34"},
        {25.1f, "25.10"}, {12.5f, "12.50"},
        {0.0f, "0.00"},   {0.125f, "0.13"},  // an exact half goes away from zero
        {2.675f, "2.67"},                    // just below the half in binary
        {-5.0f, "-5.00"}, {2147483648.0f, "2147483648.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(money::FormatF2(c.value), c.text) << c.value;
}

TEST(Money, FormatGIsTheShortestForm) {
    EXPECT_EQ(money::FormatG(10.0f), "10");
    EXPECT_EQ(money::FormatG(2.5f), "2.5");
    EXPECT_EQ(money::FormatG(0.1f), "0.1");
    // Shortest means the fewest digits that read back as the same float: one for 0.1f, eight here.
    EXPECT_EQ(money::FormatG(0.028205128f), "0.028205128");
}

// Both are written out by hand (the browser build has no floating-point to_chars): they must give
// what std::to_chars gives, over every binade and the edges.
TEST(Money, FormatGAndFormatFixedAgreeWithToChars) {
    std::vector<float> values = {0.0f,     -0.0f,     1.0f,    100.0f,      3000000.0f,    1e20f,
                                 1e-10f,   123456.7f, 0.0001f, 16777216.0f, 3.4028235e38f, 1.17549435e-38f,
                                 1.4e-45f, -2.5f,     1e7f,    9999999.0f};
    std::mt19937 gen(7);
    std::uniform_int_distribution<std::uint32_t> bits;
    while (values.size() < 50000) {
        // Random bits rather than random values spread the sample over the exponents, so tiny and
        // huge floats turn up alike.
        const std::uint32_t b = bits(gen);
        float v;
        std::memcpy(&v, &b, sizeof v);
        if (std::isfinite(v)) values.push_back(v);
    }
    for (int i = -2000; i <= 2000; ++i) values.push_back(static_cast<float>(i) / 4.0f);
    for (float v : values) {
        char buf[64];
        // to_chars writes no terminator, hence the string up to r.ptr. 64 characters are enough:
        // the longest fixed forms, for tiny floats, take about 50.
        auto r = std::to_chars(buf, buf + sizeof buf, v);
        ASSERT_EQ(money::FormatG(v), std::string(buf, r.ptr)) << v;
        r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        ASSERT_EQ(money::FormatFixed(v), std::string(buf, r.ptr)) << v;
    }
}

TEST(Money, ConversionsTruncateTowardZeroAndHoldAtTheLimits) {
    EXPECT_EQ(money::ToInt32(12.999999f), 12);
    EXPECT_EQ(money::ToInt32(-2.9f), -2);
    // A plain cast of a float outside the integer's range, or of NaN, is undefined behaviour; the
    // helper holds at the nearest limit and turns NaN into 0.
    EXPECT_EQ(money::ToInt32(3e9f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(money::ToInt32(-3e9f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(money::ToInt32(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(money::ToInt64(1e30f), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(money::CreditsFromCash(25.1f), 2510);
    EXPECT_EQ(money::CreditsFromCash(0.5f), 50);
}

TEST(Money, ParseInt64AcceptsOnlyAWholeDecimalInteger) {
    EXPECT_EQ(money::ParseInt64("10"), 10);
    EXPECT_EQ(money::ParseInt64("-42"), -42);
    EXPECT_EQ(money::ParseInt64("+7"), 7);
    EXPECT_EQ(money::ParseInt64("9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    // Text that overflows gives no value instead of the limit, unlike ToInt64 above.
    for (const char* bad : {"", "abc", "12abc", " 12", "1.5", "+-3", "9223372036854775808"})
        EXPECT_FALSE(money::ParseInt64(bad).has_value()) << bad;
}

TEST(Money, FitFigureGroupsThousandsThenDropsDecimalsThenShortensWithoutRoundingUp) {
    const struct {
        const char* figure;
        // Counts commas, point and sign too: 1,234.56 is 8 characters, so at 7 the decimals go.
        // 1,234,567 is 9 even without decimals, so it becomes 1.2M.
        std::size_t max;
        const char* shown;
    } cases[] = {
        {"25.10", 7, "25.10"},
        {"1234.56", 8, "1,234.56"},
        {"1234.56", 7, "1,234"},
        {"123456", 7, "123,456"},
        {"1234567", 7, "1.2M"},
        {"1999999.99", 7, "1.9M"},  // cut, never more than there is
        {"1000000", 7, "1M"},
        {"2147483648.00", 7, "2.1B"},
        {"-1234567.00", 7, "-1.2M"},
        {"999", 2, "999"},  // nothing shorter to give
        {"$5", 7, "$5"},    // not a figure: left alone
    };
    for (const auto& c : cases) EXPECT_EQ(money::FitFigure(c.figure, c.max), c.shown) << c.figure;
}
