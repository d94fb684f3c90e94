#include "platform/sdl/Backend.h"

#include <iostream>

namespace engine::sdl {

std::unique_ptr<IRenderer> CreateOffscreenRenderer(int, int) { return nullptr; }

int RunWindow(const WindowOptions&, const std::function<void()>&) {
    std::cerr << "amberdraw: the window backend is not built yet\n";
    return 1;
}

}  // namespace engine::sdl
