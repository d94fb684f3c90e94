/*
 * Turns float cash amounts into text, whole numbers and 64-bit credits, and reads whole numbers
 * back from text. The shortest-text formatters first let Special answer NaN and infinities, then
 * Shortest finds the digits and exponent, which Fixed and Scientific lay out. Numeric conversions
 * widen the float to double before scaling or cutting it, and clamp before casting to an integer.
 * FitFigure works on finished text alone, and no state is kept between calls.
 */
#include "core/Money.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace money {
namespace {
template <class Int>
Int Truncate(float value) {
    if (std::isnan(value)) return 0;
    const double t = std::trunc(static_cast<double>(value));
    if (t <= static_cast<double>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
    // The 64-bit maximum becomes 2^63 as a double, one more than fits, so the test must be >= to
    // keep that value from the cast, which would be undefined.
    if (t >= static_cast<double>(std::numeric_limits<Int>::max())) return std::numeric_limits<Int>::max();
    return static_cast<Int>(t);
}

// The shortest decimal that reads back as the same float, as std::to_chars finds it; written out
// here because the browser build's C++ library has no floating-point to_chars.
struct Decimal {
    bool negative = false;
    std::string digits;  // no leading or trailing zeros ("0" for zero)
    int exponent = 0;    // of the first digit
};

// Expects a finite value: NaN never equals its own read-back, and infinity prints without an
// exponent. 12.5 stops at "1.25e+01", giving digits "125" and exponent 1.
Decimal Shortest(float value) {
    char buf[48];
    // Precision counts digits after the point, so this tries 1 to 9 significant digits; nine are
    // enough to identify any float.
    for (int precision = 0; precision < 9; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*e", precision, static_cast<double>(value));
        if (std::strtof(buf, nullptr) == value) break;
    }
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p && *p != 'e'; ++p)
        if (*p != '.') d.digits += *p;
    d.exponent = std::atoi(p + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    return d;
}

std::string Fixed(float value, const Decimal& d) {
    const int n = static_cast<int>(d.digits.size());
    std::string out = d.negative ? "-" : "";
    // The first digit sits -exponent places after the point: digits "123" with exponent -2 need
    // one zero, giving "0.0123".
    if (d.exponent < 0) return out + "0." + std::string(-d.exponent - 1, '0') + d.digits;
    // A whole number: every text of its length reads back alike, and the exact value is the closest.
    if (d.exponent + 1 >= n) {
        char buf[64];
        // The sign comes from the value here, so the prefix in out is not added.
        std::snprintf(buf, sizeof buf, "%.0f", static_cast<double>(value));
        return buf;
    }
    return out + d.digits.substr(0, d.exponent + 1) + "." + d.digits.substr(d.exponent + 1);
}

std::string Scientific(const Decimal& d) {
    std::string out = d.negative ? "-" : "";
    out += d.digits.substr(0, 1);
    // Piece by piece: GCC 12 at -O3 takes "." + a string for an overlapping copy (-Wrestrict).
    if (d.digits.size() > 1) {
        out += '.';
        out += d.digits.substr(1);
    }
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
    return out + exp;
}

bool Special(float value, std::string& out) {
    if (std::isnan(value))
        out = std::signbit(value) ? "-nan" : "nan";
    else if (std::isinf(value))
        out = value < 0 ? "-inf" : "inf";
    else
        return false;
    return true;
}
}  // namespace

std::string FormatF2(float value) {
    // value x 100 is exact in double (24 + 7 bits), so the rounding sees the float's true value.
    const double hundredths = std::round(static_cast<double>(value) * 100.0);
    // Below 9e15 a double holds every whole number exactly. Larger amounts are floats without a
    // fractional part, so printf has nothing to round; NaN and infinities also leave here, before
    // the integer cast.
    if (!std::isfinite(hundredths) || std::fabs(hundredths) >= 9e15) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(value));
        return buf;
    }
    const auto h = static_cast<std::int64_t>(std::fabs(hundredths));
    char buf[40];
    // The sign is taken from the value because h has lost it; -0.001 therefore gives "-0.00".
    std::snprintf(buf, sizeof buf, "%s%lld.%02lld", std::signbit(value) ? "-" : "", static_cast<long long>(h / 100),
                  static_cast<long long>(h % 100));
    return buf;
}

std::string FormatG(float value) {
    std::string special;
    if (Special(value, special)) return special;
    const Decimal d = Shortest(value);
    std::string fixed = Fixed(value, d), scientific = Scientific(d);
    // A tie keeps the plain form: 10000 stays as it is, while 100000 becomes "1e+05".
    return scientific.size() < fixed.size() ? scientific : fixed;
}

std::string FormatFixed(float value) {
    std::string special;
    if (Special(value, special)) return special;
    return Fixed(value, Shortest(value));
}

std::string FitFigure(const std::string& figure, std::size_t maxChars) {
    const bool negative = !figure.empty() && figure[0] == '-';
    const std::string digits = figure.substr(negative ? 1 : 0);
    const size_t dot = digits.find('.');
    const std::string whole = digits.substr(0, dot);
    const std::string decimals = dot == std::string::npos ? "" : digits.substr(dot);
    auto allDigits = [](const std::string& t, size_t from) {
        return t.size() > from && t.find_first_not_of("0123456789", from) == std::string::npos;
    };
    // Text such as "nan", "1e+10" or "12." leaves here. This also guarantees at least one whole
    // digit, which the subtraction for groups below relies on.
    if (!allDigits(whole, 0) || (!decimals.empty() && !allDigits(decimals, 1))) return figure;
    const std::string sign = negative ? "-" : "";
    std::string grouped;
    for (size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever the digits still to come are a multiple of three.
        if (i > 0 && (whole.size() - i) % 3 == 0) grouped += ',';
        grouped += whole[i];
    }
    if (sign.size() + grouped.size() + decimals.size() <= maxChars) return sign + grouped + decimals;
    if (sign.size() + grouped.size() <= maxChars) return sign + grouped;
    static const char kUnits[] = {'K', 'M', 'B', 'T'};
    // Capped at T, so longer figures keep more leading digits: 1234567890123456 gives "1234.5T".
    const size_t groups = std::min<size_t>((whole.size() - 1) / 3, sizeof kUnits);
    // Three digits or fewer have no shorter form, so the result may exceed maxChars; the short
    // form below is not checked against it either.
    if (groups == 0) return sign + grouped;
    const size_t lead = whole.size() - 3 * groups;
    std::string shortForm = whole.substr(0, lead);
    // The digit after the lead is the tenth, dropped when zero: 1234567 gives "1.2M", 1034567
    // gives "1M".
    if (whole[lead] != '0') shortForm += std::string(".") + whole[lead];
    return sign + shortForm + kUnits[groups - 1];
}

std::int32_t ToInt32(float value) { return Truncate<std::int32_t>(value); }
std::int64_t ToInt64(float value) { return Truncate<std::int64_t>(value); }

std::int64_t CreditsFromCash(float cash) {
    if (std::isnan(cash)) return 0;
    // In double the product is exact, so the rounding sees the float's true value.
    const double h = std::round(static_cast<double>(cash) * 100.0);
    // The limits are compared as doubles before the cast, as in Truncate.
    if (h <= static_cast<double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    if (h >= static_cast<double>(std::numeric_limits<std::int64_t>::max()))
        return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(h);
}

std::optional<std::int64_t> ParseInt64(std::string_view text) {
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars accepts a minus but no plus, so the plus is stripped first; without this test
        // "+-5" would then read as -5.
        if (!text.empty() && text.front() == '-') return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    std::int64_t v = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    // Stopping short of the end means trailing text, as in "12x"; overflow is reported through ec.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return v;
}

}  // namespace money
