#include "platform/sdl/RasterMaker.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "platform/sdl/SvgSize.h"

namespace engine::sdl {

namespace {
constexpr int kMaxRaster = 4096;
// Each band parses the file and flattens every shape again (one to two
// milliseconds for a background), so a band is worth it past this many pixels.
constexpr long long kBandPixels = 48 * 1024;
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
    SurfacePtr whole;  // in the canvas's format; each band writes its own rows
    std::vector<std::string> errors;
    std::atomic<bool> failed{false};  // a band came out otherwise than planned
    std::atomic<bool> seeThrough{false};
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

// SDL_image's rows (ABGR8888) into the canvas's format (ARGB8888): red and
// blue trade places. SDL's own conversion of these takes its generic blitter,
// several times slower. False when some pixel is not fully opaque.
bool CopyRows(const SDL_Surface* from, SDL_Surface* to, int top, int rows) {
    Uint32 all = 0xFF000000u;
    for (int y = 0; y < rows; ++y) {
        const Uint8* src = static_cast<const Uint8*>(from->pixels) + static_cast<std::ptrdiff_t>(y) * from->pitch;
        Uint8* dst = static_cast<Uint8*>(to->pixels) + static_cast<std::ptrdiff_t>(top + y) * to->pitch;
        for (int x = 0; x < to->w; ++x) {
            Uint32 p;
            std::memcpy(&p, src + 4 * x, 4);
            all &= p;
            p = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
            std::memcpy(dst + 4 * x, &p, 4);
        }
    }
    return (all >> 24) == 0xFFu;
}

void MakePart(const RasterJob& job, Plan& plan, int band) {
    const auto k = static_cast<std::size_t>(band);
    const int top = BandTop(plan, band), rows = BandTop(plan, band + 1) - top;
    SurfacePtr part;
    if (plan.bands == 1)
        part = Rasterise(*job.svg, plan.cw, plan.errors[k]);
    else if (const auto text =
                 SvgBand(*job.svg, top / static_cast<double>(plan.sc), rows / static_cast<double>(plan.sc)))
        part = Rasterise(*text, plan.cw, plan.errors[k]);
    if (!plan.whole || !part || part->w != plan.fw || part->h < rows ||
        part->format->format != SDL_PIXELFORMAT_ABGR8888) {
        plan.failed = true;
        return;
    }
    if (!CopyRows(part.get(), plan.whole.get(), top, rows)) plan.seeThrough = true;
}

// The raster brought to the rect's own shape.
void Finish(RasterJob& job, Plan& plan) {
    SurfacePtr surface;
    bool opaque = false;
    if (!plan.failed) {
        surface = std::move(plan.whole);
        opaque = !plan.seeThrough;
    } else {
        // Whole, in SDL's own way: the rasteriser sized it otherwise than expected.
        plan.whole.reset();
        surface = Rasterise(*job.svg, plan.cw, job.error);
        if (!surface) return;
        if (SurfacePtr argb{SDL_ConvertSurfaceFormat(surface.get(), SDL_PIXELFORMAT_ARGB8888, 0)})
            surface = std::move(argb);
        opaque = Opaque(surface.get());
    }
    if (surface->w != job.w || surface->h != job.h) {
        // Stretched once to the rect's own shape; blending opaque pixels keeps them opaque.
        SurfacePtr exact(SDL_CreateRGBSurfaceWithFormat(0, job.w, job.h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (exact && surface->format->format == SDL_PIXELFORMAT_ARGB8888 &&
            SDL_SoftStretchLinear(surface.get(), nullptr, exact.get(), nullptr) == 0)
            surface = std::move(exact);
    }
    job.opaque = opaque;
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
        plan.whole.reset(SDL_CreateRGBSurfaceWithFormat(0, plan.fw, plan.fh, 32, SDL_PIXELFORMAT_ARGB8888));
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
            try {
                MakePart(jobs[piece.job], plan, piece.band);
            } catch (const std::exception&) {  // out of memory: a worker must not end the game
                plan.failed = true;
            }
            if (--plan.left == 0) {  // the last band's thread
                try {
                    Finish(jobs[piece.job], plan);
                } catch (const std::exception& e) {
                    jobs[piece.job].surface.reset();
                    jobs[piece.job].error = e.what();
                }
            }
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
