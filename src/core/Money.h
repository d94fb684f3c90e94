#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Money arithmetic as the game does it: cash is a 32-bit float, credits are
// 64-bit hundredths, and every conversion truncates toward zero.
namespace money {

// "F2": exactly two decimals, halves rounded away from zero ($12.34, 25.00).
std::string FormatF2(float value);
// Shortest text that reads back as the same float (10, 2.5, 0.1).
std::string FormatG(float value);
// The same digits, never in exponent form (3000000, 0.0001).
std::string FormatFixed(float value);
// Truncates toward zero; NaN gives 0 and values beyond the range are held at its ends.
std::int32_t ToInt32(float value);
std::int64_t ToInt64(float value);
// cash x 100, truncated: the credits of a cash amount.
std::int64_t CreditsFromCash(float cash);
// A decimal integer with an optional sign and nothing else; empty when it is not one
// or does not fit in 64 bits.
std::optional<std::int64_t> ParseInt64(std::string_view text);

}  // namespace money
