#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Money arithmetic as the game does it: cash is a 32-bit float, credits are
// 64-bit hundredths. Cash becomes credits to the nearest hundredth; every other
// conversion truncates toward zero.
namespace money {

// "F2": exactly two decimals, halves rounded away from zero ($12.34, 25.00).
std::string FormatF2(float value);
// Shortest text that reads back as the same float (10, 2.5, 0.1).
std::string FormatG(float value);
// A figure ("-1234567.89", "1234567") for a small box: thousands grouped
// ("1,234,567.89"); when that is longer than maxChars, without its decimals; when
// still longer, a short form cut (never rounded up) to one decimal with K, M, B
// or T ("1.2M"). Anything that is not such a figure comes back as it is.
std::string FitFigure(const std::string& figure, std::size_t maxChars);
// The same digits, never in exponent form (3000000, 0.0001).
std::string FormatFixed(float value);
// Truncates toward zero; NaN gives 0 and values beyond the range are held at its ends.
std::int32_t ToInt32(float value);
std::int64_t ToInt64(float value);
// cash x 100 to the nearest whole credit: $525.10 is stored as 525.099976, which truncated would lose a
// cent at every table visit. NaN gives 0 and values beyond the range are held at its ends.
std::int64_t CreditsFromCash(float cash);
// A decimal integer with an optional sign and nothing else; empty when it is not one
// or does not fit in 64 bits.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace money
