#pragma once
#include <optional>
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

}  // namespace engine::sdl
