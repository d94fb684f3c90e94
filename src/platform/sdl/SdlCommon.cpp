/*
 * Starts SDL_ttf, then SDL_image's PNG support, and shuts SDL_ttf down only if it started; its
 * failure is logged.
 */
#include "platform/sdl/SdlCommon.h"

#include "platform/Log.h"

namespace engine::sdl {

Libraries::Libraries() {
    if (TTF_Init() != 0) {
        Log::Error(std::string("Renderer: cannot start SDL_ttf: ") + TTF_GetError());
        return;
    }
    IMG_Init(IMG_INIT_PNG);
    ok_ = true;
}

Libraries::~Libraries() {
    if (!ok_) return;
    TTF_Quit();
}

}  // namespace engine::sdl
