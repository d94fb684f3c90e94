#pragma once
#include <functional>

// The web build's half of the backend; nothing here exists in a native build.
namespace engine::sdl {

// Hands the frames to the browser's frame callback, which calls frame() until it
// returns false; this returns at once, so what the frames use must outlive the
// caller. Each commit of the store is copied to the browser's lasting storage.
void RunInBrowser(std::function<bool()> frame);

}  // namespace engine::sdl
