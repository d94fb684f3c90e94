#pragma once
// Internal: the painter's hash of what a picture reads, to tell whether it
// changed since it was drawn. Its values live only as long as the process.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/Math.h"
#include "platform/sdl/SdlCommon.h"

namespace engine::sdl {

constexpr std::uint64_t kHashSeed = 0xcbf29ce484222325ULL;

// Eight bytes a step. Each step is a bijection of the hash (rotate, xor, an
// odd multiplier), so two runs of values that differ in one step never hash
// alike.
inline void Mix(std::uint64_t& h, const void* data, std::size_t n) {
    const auto step = [&h](std::uint64_t w) { h = ((h << 23 | h >> 41) ^ w) * 0x9e3779b97f4a7c15ULL; };
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        step(w);
    }
    if (n > 0) {
        std::uint64_t w = 0;
        std::memcpy(&w, p, n);
        step(w ^ static_cast<std::uint64_t>(n) << 56);
    }
}
template <class T>
void Mix(std::uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}
inline void Mix(std::uint64_t& h, const std::string& s) {
    Mix(h, s.size());
    Mix(h, s.data(), s.size());
}
inline void Mix(std::uint64_t& h, Color c) {
    const float v[4] = {c.r, c.g, c.b, c.a};
    Mix(h, v, sizeof v);
}
inline void Mix(std::uint64_t& h, const SDL_Rect& r) {
    const int v[4] = {r.x, r.y, r.w, r.h};
    Mix(h, v, sizeof v);
}

}  // namespace engine::sdl
