#include "platform/sdl/RasterMaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/sdl/SvgSize.h"

namespace engine::sdl {

namespace {
constexpr int kMaxRaster = 4096;
// Each band parses the file and flattens every shape again (one to two
// milliseconds for a background), so a band is worth it past this many pixels.
constexpr long long kBandPixels = 96 * 1024;
constexpr int kMaxBands = 8;
constexpr int kMinBandRows = 16;
constexpr unsigned kMaxThreads = 8;

SurfacePtr Rasterise(const std::string& bytes, int width, std::string& error) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!rw) {
        error = SDL_GetError();
        return nullptr;
    }
    SurfacePtr s(IMG_LoadSizedSVG_RW(rw, width, 0));
    SDL_RWclose(rw);
    if (!s) error = IMG_GetError();  // the worker's own: SDL keeps errors per thread
    return s;
}

// One job's raster in the picture's own shape, and its bands.
struct Plan {
    int cw = 0;    // the width asked of the rasteriser
    float sc = 0;  // its scale, units to pixels, as the rasteriser takes it
    int fw = 0;    // the raster it makes: fw x fh
    int fh = 0;
    int bands = 1;
    std::vector<SurfacePtr> parts;
    std::vector<std::string> errors;
    std::atomic<int> left{0};
};

// SDL_image scales by width / declared width in float and rounds each side up.
void Shape(const RasterJob& job, Plan& plan) {
    const double cover = std::min({std::max(job.w / job.aw, job.h / job.ah), kMaxRaster / job.aw, kMaxRaster / job.ah});
    plan.cw = std::max(1, static_cast<int>(std::ceil(job.aw * cover - 1e-6)));
    plan.sc = static_cast<float>(plan.cw) / static_cast<float>(job.aw);
    plan.fw = static_cast<int>(std::ceil(static_cast<float>(job.aw) * plan.sc));
    plan.fh = static_cast<int>(std::ceil(static_cast<float>(job.ah) * plan.sc));
}

int BandTop(const Plan& plan, int band) {
    return static_cast<int>(static_cast<long long>(plan.fh) * band / plan.bands);
}

void MakePart(const RasterJob& job, Plan& plan, int band) {
    const auto k = static_cast<std::size_t>(band);
    if (plan.bands == 1) {
        plan.parts[k] = Rasterise(*job.svg, plan.cw, plan.errors[k]);
        return;
    }
    const int top = BandTop(plan, band), bottom = BandTop(plan, band + 1);
    const auto text =
        SvgBand(*job.svg, top / static_cast<double>(plan.sc), (bottom - top) / static_cast<double>(plan.sc));
    if (text) plan.parts[k] = Rasterise(*text, plan.cw, plan.errors[k]);
}

// The bands' rows in one raster; null when a band came out otherwise than planned.
SurfacePtr Join(Plan& plan) {
    for (int b = 0; b < plan.bands; ++b) {
        const SDL_Surface* part = plan.parts[static_cast<std::size_t>(b)].get();
        if (!part || part->w != plan.fw || part->h < BandTop(plan, b + 1) - BandTop(plan, b) ||
            part->format->BytesPerPixel != 4)
            return nullptr;
    }
    const SDL_Surface* first = plan.parts[0].get();
    SurfacePtr whole(SDL_CreateRGBSurfaceWithFormat(0, plan.fw, plan.fh, 32, first->format->format));
    if (!whole) return nullptr;
    for (int b = 0; b < plan.bands; ++b) {
        const SDL_Surface* part = plan.parts[static_cast<std::size_t>(b)].get();
        const int top = BandTop(plan, b), rows = BandTop(plan, b + 1) - top;
        for (int y = 0; y < rows; ++y)
            std::memcpy(static_cast<Uint8*>(whole->pixels) + static_cast<std::ptrdiff_t>(top + y) * whole->pitch,
                        static_cast<const Uint8*>(part->pixels) + static_cast<std::ptrdiff_t>(y) * part->pitch,
                        static_cast<std::size_t>(plan.fw) * 4);
    }
    return whole;
}

// The raster brought to the rect's own shape and the canvas's pixel format.
void Finish(RasterJob& job, Plan& plan) {
    SurfacePtr surface;
    if (plan.bands == 1) {
        surface = std::move(plan.parts[0]);
        job.error = plan.errors[0];
    } else {
        surface = Join(plan);
        if (!surface) surface = Rasterise(*job.svg, plan.cw, job.error);  // whole, as a last resort
    }
    plan.parts.clear();
    if (!surface) return;
    // In the canvas's own format: a copy between formats takes the software
    // renderer's slow converting blitters, several times a plain copy.
    if (SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)})
        surface = std::move(argb);
    if (surface->w != job.w || surface->h != job.h) {
        // Stretched once to the rect's own shape.
        SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (exact && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_SoftStretchLinear(surface.get(), nullptr, exact.get(), nullptr) == 0)
            surface = std::move(exact);
    }
    job.opaque = Opaque(surface.get());
    job.surface = std::move(surface);
}

}  // namespace

bool RasterMaker::Threaded() {
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    return false;
#else
    return true;
#endif
}

int RasterMaker::Bands(int w, int h) {
    if (!Threaded() || w <= 0 || h <= 0) return 1;
    const long long bands = static_cast<long long>(w) * h / kBandPixels;
    return static_cast<int>(std::clamp<long long>(std::min<long long>(bands, h / kMinBandRows), 1, kMaxBands));
}

void RasterMaker::Make(RasterJob& job) {
    std::vector<RasterJob> one(1);
    one[0] = std::move(job);
    Make(one);
    job = std::move(one[0]);
}

void RasterMaker::Make(std::vector<RasterJob>& jobs) {
    const auto plans = std::make_unique<Plan[]>(jobs.size());
    struct Piece {
        std::size_t job;
        int band;
        long long pixels;
    };
    std::vector<Piece> pieces;
    for (std::size_t j = 0; j < jobs.size(); ++j) {
        Plan& plan = plans[j];
        Shape(jobs[j], plan);
        plan.bands = Bands(plan.fw, plan.fh);
        plan.parts.resize(static_cast<std::size_t>(plan.bands));
        plan.errors.resize(static_cast<std::size_t>(plan.bands));
        plan.left = plan.bands;
        for (int b = 0; b < plan.bands; ++b)
            pieces.push_back({j, b, static_cast<long long>(plan.fw) * (BandTop(plan, b + 1) - BandTop(plan, b))});
    }
    // The largest first, so no thread is left with a big one at the end.
    std::stable_sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.pixels > b.pixels; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i; (i = next++) < pieces.size();) {
            const Piece& piece = pieces[i];
            Plan& plan = plans[piece.job];
            MakePart(jobs[piece.job], plan, piece.band);
            if (--plan.left == 0) Finish(jobs[piece.job], plan);  // the last band's thread
        }
    };
    long long pixels = 0;
    for (const Piece& p : pieces) pixels += p.pixels;
    unsigned threads = 1;
    if (Threaded() && pieces.size() > 1 && pixels > kBandPixels)
        threads = std::clamp(std::thread::hardware_concurrency(), 1u,
                             std::min<unsigned>(kMaxThreads, static_cast<unsigned>(pieces.size())));
    std::vector<std::thread> pool;
    for (unsigned t = 1; t < threads; ++t) {
        try {
            pool.emplace_back(work);
        } catch (const std::system_error&) {
            break;  // this thread makes the rest
        }
    }
    work();
    for (auto& t : pool) t.join();
}

bool Opaque(SDL_Surface* s) {
    if (!s->format->Amask) return true;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return false;
    bool opaque = true;
    for (int y = 0; y < s->h && opaque; ++y) {
        const Uint8* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w && opaque; ++x) {
            Uint32 p = 0;
            std::memcpy(&p, row + x * s->format->BytesPerPixel, std::min<int>(4, s->format->BytesPerPixel));
            opaque = (p & s->format->Amask) == s->format->Amask;
        }
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    return opaque;
}

}  // namespace engine::sdl
