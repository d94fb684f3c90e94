#pragma once
// Numbers typed on the command line or in a script: the whole text must be the
// number, with no blanks around it, or there is none.
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace app {

template <class T>
std::optional<T> ParseWhole(const std::string& s) {
    T v{};
    const auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || ptr != s.data() + s.size()) return std::nullopt;
    return v;
}

// Finite values only: too large a number reads as infinity and is refused with nan and inf.
template <class F>
std::optional<F> ParseFinite(const std::string& s) {
    // strtod skips leading blanks, so they are refused here.
    if (s.empty() || std::isspace(static_cast<unsigned char>(s.front()))) return std::nullopt;
    char* end = nullptr;
    F v;
    if constexpr (sizeof(F) == sizeof(float))
        v = std::strtof(s.c_str(), &end);
    else
        v = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(v)) return std::nullopt;
    return v;
}

}  // namespace app
