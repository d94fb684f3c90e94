#pragma once
#include <optional>
#include <string>
#include <string_view>

// Pure text: no SDL here, so tests use it as is.
namespace engine::sdl {

struct SvgSize {
    double width = 0, height = 0;
};

// The size an SVG declares on its root element: its width and height when both
// are plain lengths (px or none), else its view box. nullopt when it declares
// neither usably, so the caller must rasterise to learn it.
std::optional<SvgSize> DeclaredSvgSize(std::string_view svg);

// The same SVG cut to the rows from `top` down `height` (in its own units):
// its root's height and view box say only that band, so a rasteriser draws
// just those rows at the same scale. nullopt unless the root is the plain
// form (a width and height equal to a view box at 0 0).
std::optional<std::string> SvgBand(std::string_view svg, double top, double height);

}  // namespace engine::sdl
