/*
 * Draws the object tree into a memory surface with SDL's software renderer, and decodes image
 * files into packed 32-bit pixels. CreateOffscreenRenderer hands out an object only after Init has
 * built surface, renderer and painter, so the other methods use all three without checking. Render
 * compares the painter's signature with the one last drawn to choose between drawing and skipping.
 * ReadImage and LooksBlank share no state with the renderer.
 */
#include "platform/sdl/Backend.h"

#include <algorithm>
#include <unordered_map>

#include "platform/Log.h"
#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

// Draws into an SDL_Surface with the software renderer: no display needed.
class OffscreenRenderer : public CanvasRenderer {
public:
    bool Init(int w, int h, bool layers) {
        if (!libs_.ok()) return false;
        surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!surface_) return Fail();
        renderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
        if (!renderer_) return Fail();
        painter_ = std::make_unique<Painter>(renderer_.get());
        painter_->UseLayers(layers);
        painter_->SetOutput(surface_.get());
        return true;
    }
    // The surface keeps the last picture: a frame that would show the same is skipped.
    void Render() override {
        const std::uint64_t sig = painter_->Signature();
        // The count guards the first frame: shown_ starts at 0, which proves nothing until
        // something has been drawn.
        if (painter_->Stats().framesDrawn > 0 && sig == shown_) return painter_->Skip();
        painter_->Draw();
        // SDL may queue draw commands; the flush puts their pixels in the surface, which
        // Screenshot reads directly.
        SDL_RenderFlush(renderer_.get());
        shown_ = sig;
    }
    bool Screenshot(const std::string& path) override {
        if (painter_->Stats().framesDrawn == 0) Render();
        return painter_->SavePng(surface_.get(), path);
    }
    RenderStats Stats() const override { return painter_->Stats(); }
    std::uint64_t Signature() const override { return painter_->Signature(); }

private:
    bool Fail() {
        Log::Error(std::string("Renderer: cannot create the off-screen renderer: ") + SDL_GetError());
        return false;
    }
    // Declared in the order they must be released in reverse.
    Libraries libs_;
    std::uint64_t shown_ = 0;
    SurfacePtr surface_;
    RendererPtr renderer_;
    std::unique_ptr<Painter> painter_;
};

}  // namespace

std::unique_ptr<IRenderer> CreateOffscreenRenderer(int width, int height, bool layers) {
    if (width <= 0 || height <= 0) return nullptr;
    auto r = std::make_unique<OffscreenRenderer>();
    if (!r->Init(width, height, layers)) return nullptr;
    return r;
}

std::optional<RgbaImage> ReadImage(const std::string& path) {
    SurfacePtr raw(IMG_Load(path.c_str()));
    if (!raw) return std::nullopt;
    SurfacePtr s(SDL_ConvertSurfaceFormat(raw.get(), SDL_PIXELFORMAT_RGBA8888, 0));
    if (!s) return std::nullopt;
    RgbaImage img;
    img.width = s->w;
    img.height = s->h;
    // Widened before multiplying, so a large picture's pixel count does not overflow int.
    img.pixels.resize(static_cast<size_t>(s->w) * s->h);
    for (int y = 0; y < s->h; ++y) {
        // The pitch is in bytes and may exceed four times the width, so rows are copied one by one
        // and the padding is left out.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::copy(row, row + s->w, img.pixels.begin() + static_cast<size_t>(y) * s->w);
    }
    return img;
}

bool LooksBlank(const RgbaImage& img, double share) {
    if (img.pixels.empty()) return true;
    std::unordered_map<std::uint32_t, size_t> counts;
    size_t most = 0;
    // Keeps the highest count as it goes, so no second pass over the map is needed. With 100
    // pixels and a share of 0.95, 95 equal pixels are enough to call the picture blank.
    for (std::uint32_t p : img.pixels) most = std::max(most, ++counts[p]);
    return static_cast<double>(most) >= share * static_cast<double>(img.pixels.size());
}

}  // namespace engine::sdl
