#pragma once
// Internal: the pixel loops that turn a wheel's raster and put it over what lies under it.
#include <cstdint>
#include <vector>

namespace engine::sdl::turning {

// One row of a turned raster: n pixels of out, the first sampled at sx, sy of
// src (16.16 fixed point, half a pixel less), each next one stepX, stepY on.
// src has a clear border of two pixels; maxX, maxY are its width and height
// less one. Premultiplied in and out.
using Row = void (*)(const std::uint32_t* src, int stride, std::uint32_t maxX, std::uint32_t maxY, std::int32_t sx,
                     std::int32_t sy, std::int32_t stepX, std::int32_t stepY, std::uint32_t* out, int n);
// Premultiplied src over dst, n pixels in place.
using Over = void (*)(const std::uint32_t* src, std::uint32_t* dst, int n);

// What this build and processor can run, the plain loop first, the fastest last.
std::vector<Row> RowTurners();
std::vector<Over> RowOvers();

}  // namespace engine::sdl::turning
