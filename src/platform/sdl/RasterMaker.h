#pragma once
// Internal: SVG rasters at the size they are drawn. Several are made at once
// on worker threads where the platform has them (not in a browser), and a
// large one in bands of rows, each band rasterised on its own.
#include <string>
#include <vector>

#include "platform/sdl/SdlCommon.h"

namespace engine::sdl {

struct RasterJob {
    const std::string* svg = nullptr;  // the source, alive until Make returns
    double aw = 0, ah = 0;             // its declared shape
    int w = 0, h = 0;                  // the raster wanted
    // Made: ARGB8888, w x h (rasterised in the picture's own shape, then
    // stretched once to the rect's); null when it does not rasterise.
    SurfacePtr surface;
    bool opaque = false;  // every pixel fully opaque
    std::string error;    // why it did not rasterise
};

class RasterMaker {
public:
    // Makes every job; returns once all are made.
    static void Make(std::vector<RasterJob>& jobs);
    static void Make(RasterJob& job);
    // The bands a raster of w x h pixels is made in: one unless threads can
    // share it. The same on every machine, so the pixels are too.
    static int Bands(int w, int h);
    static bool Threaded();
};

// True when every pixel is fully opaque.
bool Opaque(SDL_Surface* s);

}  // namespace engine::sdl
