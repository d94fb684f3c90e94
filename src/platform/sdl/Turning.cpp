// Turning groups: a wheel's pieces drawn once into a raster in the wheel's own
// frame, and that raster turned each frame with one bilinear affine copy of
// our own. SDL's software renderer rotates each picture by making a rotated
// copy of it on every call; a wheel of eight pieces, icons and labels is
// two dozen of those a frame.
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/Widgets.h"
#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

constexpr double kPi = 3.14159265358979323846;

void Mix(std::uint64_t& h, const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
}
template <class T>
void Mix(std::uint64_t& h, const T& v) {
    Mix(h, &v, sizeof v);
}

// The pixel between a row's two neighbours (top) and the next row's (bottom),
// at fx, fy (0..256) from the first.
#if defined(__SSE2__)
Uint32 Bilinear(std::uint64_t top, std::uint64_t bottom, Uint32 fx, Uint32 fy) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i t = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(top)), zero);
    const __m128i b = _mm_unpacklo_epi8(_mm_cvtsi64_si128(static_cast<long long>(bottom)), zero);
    const __m128i wy = _mm_set1_epi16(static_cast<short>(fy)), iwy = _mm_set1_epi16(static_cast<short>(256 - fy));
    const __m128i v = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(t, iwy), _mm_mullo_epi16(b, wy)), 8);
    const __m128i wx =
        _mm_unpacklo_epi64(_mm_set1_epi16(static_cast<short>(256 - fx)), _mm_set1_epi16(static_cast<short>(fx)));
    const __m128i m = _mm_mullo_epi16(v, wx);
    const __m128i sum = _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_si128(m, 8)), 8);
    return static_cast<Uint32>(_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum)));
}
#else
// a and b weighed 256 - w and w (0..256), the four channels at once.
Uint32 Lerp(Uint32 a, Uint32 b, Uint32 w) {
    const Uint32 iw = 256 - w;
    const Uint32 rb = ((((a & 0xff00ffu) * iw + (b & 0xff00ffu) * w)) >> 8) & 0xff00ffu;
    const Uint32 ag = (((a >> 8) & 0xff00ffu) * iw + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

Uint32 Bilinear(std::uint64_t top, std::uint64_t bottom, Uint32 fx, Uint32 fy) {
    const auto lo = [](std::uint64_t v) { return static_cast<Uint32>(v); };
    const auto hi = [](std::uint64_t v) { return static_cast<Uint32>(v >> 32); };
    return Lerp(Lerp(lo(top), hi(top), fx), Lerp(lo(bottom), hi(bottom), fx), fy);
}
#endif

// Premultiplied back to the straight alpha the renderer blends.
struct Unpremultiply {
    Uint32 scale[256];
    Unpremultiply() {
        scale[0] = 0;
        for (Uint32 a = 1; a < 256; ++a) scale[a] = (255u * 65536u + a / 2) / a;
    }
    Uint32 operator()(Uint32 p) const {
        const Uint32 a = p >> 24;
        if (a == 255 || a == 0) return a ? p : 0;
        const Uint32 s = scale[a];
        const auto c = [s](Uint32 v) { return std::min<Uint32>(255, (v * s + 32768) >> 16); };
        return (a << 24) | (c((p >> 16) & 0xff) << 16) | (c((p >> 8) & 0xff) << 8) | c(p & 0xff);
    }
};
const Unpremultiply kUnpremultiply;

}  // namespace

void Painter::HashLocal(const GameObject& g, std::uint64_t& h, bool root) const {
    if (!g.activeSelf() || g.destroyed()) return;
    HashOwn(g, h, true, false);
    const RectTransform& t = g.transform;
    if (!root) {
        const float local[12] = {t.anchorMin.x,        t.anchorMin.y,        t.anchorMax.x,  t.anchorMax.y,
                                 t.anchoredPosition.x, t.anchoredPosition.y, t.sizeDelta.x,  t.sizeDelta.y,
                                 t.rotation,           t.localScale.x,       t.localScale.y, 0};
        Mix(h, local);
    }
    Mix(h, t.pivot);
    Mix(h, g.RectSize());
    Mix(h, g.children().size());
    for (const auto& child : g.children()) HashLocal(*child, h, false);
}

// The square about the group's turning point that holds every object of it
// at any angle, on the output.
SDL_Rect Painter::GroupBox(const GameObject& g, std::size_t first, std::size_t count, SDL_FPoint& origin, double& angle,
                           float& radius) const {
    const Affine m = g.WorldMatrix();
    const Vec2 o = box_.ToPixels(m.Apply({0, 0}));
    origin = {o.x, o.y};
    angle = -std::atan2(m.b, m.a) * 180.0 / kPi;
    radius = 0;
    for (std::size_t k = first; k < first + count; ++k) {
        const Item& it = items_[k];
        // Half the diagonal of what it draws: its rect, and a label's overhang.
        float ex = it.p.w / 2, ey = it.p.h / 2;
        if (it.textReady) {
            const SDL_FRect& t = it.textPart;
            ex = std::max({ex, it.p.w / 2 - t.x, t.x + t.w - it.p.w / 2});
            ey = std::max({ey, it.p.h / 2 - t.y, t.y + t.h - it.p.h / 2});
        }
        radius = std::max(radius, std::hypot(it.p.centre.x - o.x, it.p.centre.y - o.y) + std::hypot(ex, ey) + 2);
    }
    const int x0 = static_cast<int>(std::floor(o.x - radius)), y0 = static_cast<int>(std::floor(o.y - radius));
    return {x0, y0, static_cast<int>(std::ceil(o.x + radius)) - x0 + 1,
            static_cast<int>(std::ceil(o.y + radius)) - y0 + 1};
}

// False when the group cannot be drawn this way (then its objects are drawn one by one).
bool Painter::DrawGroup(std::size_t index, const GameObject& g, const Item* first, std::size_t count) {
    Group& gr = groups_[index];
    const Affine m = g.WorldMatrix();
    if (m.a * m.d - m.b * m.c <= 0) return false;  // mirrored
    SDL_FPoint origin;
    double angle = 0;
    float radius = 0;
    const SDL_Rect box = GroupBox(g, static_cast<std::size_t>(first - items_.data()), count, origin, angle, radius);
    if (box.w <= 0 || box.h <= 0 || box.w > 4096 || box.h > 4096) return false;

    std::uint64_t h = 0xcbf29ce484222325ULL;
    HashLocal(g, h, true);
    // Its scale to a ten-thousandth: turning leaves float noise in the lengths.
    const long scale[3] = {std::lround(std::hypot(m.a, m.b) * 1e4f), std::lround(std::hypot(m.c, m.d) * 1e4f),
                           std::lround(box_.scale * 1e4f)};
    Mix(h, scale);
    for (std::size_t k = 0; k < count; ++k) {
        if (first[k].imgTex) Mix(h, first[k].imgTex->id);
        if (first[k].textReady) Mix(h, first[k].textTex.id);
    }
    // Once a frame: a group whose look changes frame after frame (its pieces
    // moving among themselves) is drawn piece by piece instead.
    bool changed = false;
    if (gr.seen != frames_) {
        changed = gr.hash != h;
        if (changed) {
            gr.streak = gr.changedAt == frames_ - 1 ? gr.streak + 1 : 0;
            gr.changedAt = frames_;
            gr.hash = h;
        } else {
            gr.streak = 0;
        }
        gr.seen = frames_;
    }
    if (gr.streak >= 2) {
        gr.pixels.clear();
        return false;
    }
    if (changed || gr.pixels.empty()) {
        // The objects unturned about the turning point, at its place now, into
        // a square raster (with the point at its centre), onto clear pixels:
        // the raster comes out premultiplied, as it is turned.
        const int side = static_cast<int>(std::ceil(2 * radius)) + 2;
        const float left = origin.x - static_cast<float>(side) / 2, top = origin.y - static_cast<float>(side) / 2;
        TexturePtr target(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, side, side));
        if (!target || SDL_SetRenderTarget(r_, target.get()) != 0) return false;
        const SDL_Rect pass = clip_;
        clip_ = {0, 0, side, side};
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
        SDL_RenderClear(r_);
        const double a = -angle * kPi / 180.0;
        const auto cs = static_cast<float>(std::cos(a)), sn = static_cast<float>(std::sin(a));
        for (std::size_t k = 0; k < count; ++k) {
            Item it = first[k];
            const float dx = it.p.centre.x - origin.x, dy = it.p.centre.y - origin.y;
            it.p.centre = {origin.x + dx * cs - dy * sn, origin.y + dx * sn + dy * cs};
            it.p.angle -= angle;
            DrawItem(it, left, top);
        }
        std::vector<Uint32> px(static_cast<std::size_t>(side) * side);
        const bool read = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), side * 4) == 0;
        SDL_SetRenderTarget(r_, nullptr);
        clip_ = pass;
        SDL_RenderSetClipRect(r_, &clip_);
        if (!read) return false;
        // A clear border, so every sample near an edge has its four neighbours.
        gr.w = gr.h = side + 2;
        gr.pixels.assign(static_cast<std::size_t>(gr.w) * gr.h, 0);
        for (int y = 0; y < side; ++y)
            std::memcpy(&gr.pixels[static_cast<std::size_t>(y + 1) * gr.w + 1], &px[static_cast<std::size_t>(y) * side],
                        static_cast<std::size_t>(side) * 4);
        // How far from the turning point anything is drawn: outside that, clear.
        float reach = 0;
        const float c = static_cast<float>(gr.w) / 2;
        for (int y = 0; y < gr.h; ++y)
            for (int x = 0; x < gr.w; ++x)
                if (gr.pixels[static_cast<std::size_t>(y) * gr.w + x])
                    reach =
                        std::max(reach, std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c));
        gr.radius = reach + 1.5f;
        gr.turned = 0;
        ++layersBuilt_;
    }

    // Turned once a frame, whatever the passes.
    std::uint64_t turned = h;
    Mix(turned, angle);
    Mix(turned, origin);
    if (gr.turned != turned || !gr.tex) {
        if (!gr.tex || gr.texW != box.w || gr.texH != box.h) {
            gr.tex.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, box.w, box.h));
            if (!gr.tex) return false;
            SDL_SetTextureBlendMode(gr.tex.get(), SDL_BLENDMODE_BLEND);
            gr.texW = box.w;
            gr.texH = box.h;
        }
        gr.out.resize(static_cast<std::size_t>(box.w) * box.h);
        Turn(gr, angle, origin, gr.out, box);
        SDL_UpdateTexture(gr.tex.get(), nullptr, gr.out.data(), box.w * 4);
        gr.turned = turned;
        gr.box = box;
    }
    SDL_RenderCopy(r_, gr.tex.get(), nullptr, &gr.box);
    return true;
}

// Each pixel of the box from the raster, turned by `angle` (degrees clockwise)
// about its centre put at `origin`, sampled bilinearly between pixel centres.
void Painter::Turn(const Group& gr, double angle, SDL_FPoint origin, std::vector<Uint32>& out, const SDL_Rect& box) {
    const double a = angle * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
    // Fixed point, 16 bits of fraction; the raster's centre is its turning point.
    constexpr double kOne = 65536.0;
    const double cx = gr.w / 2.0, cy = gr.h / 2.0;
    const auto stepX = static_cast<std::int64_t>(std::llround(cs * kOne)),
               stepY = static_cast<std::int64_t>(std::llround(-sn * kOne));
    const auto w = static_cast<std::uint64_t>(gr.w - 1), h = static_cast<std::uint64_t>(gr.h - 1);
    const Uint32* src = gr.pixels.data();
    std::fill(out.begin(), out.end(), 0);
    for (int y = 0; y < box.h; ++y) {
        // Only the row's pixels within reach of the turning point.
        const double dy = box.y + y + 0.5 - origin.y, r = gr.radius;
        if (std::abs(dy) >= r) continue;
        const double half = std::sqrt(r * r - dy * dy);
        const int from = std::max(0, static_cast<int>(std::floor(origin.x - half - box.x))),
                  to = std::min(box.w, static_cast<int>(std::ceil(origin.x + half - box.x)) + 1);
        // The source point of the first pixel centre, less half a pixel: the
        // sample's top-left neighbour and its weights.
        const double dx = box.x + from + 0.5 - origin.x;
        auto sx = static_cast<std::int64_t>(std::llround((cx + dx * cs + dy * sn - 0.5) * kOne));
        auto sy = static_cast<std::int64_t>(std::llround((cy - dx * sn + dy * cs - 0.5) * kOne));
        Uint32* row = out.data() + static_cast<std::size_t>(y) * box.w;
        for (int x = from; x < to; ++x, sx += stepX, sy += stepY) {
            const std::int64_t ix = sx >> 16, iy = sy >> 16;
            if (static_cast<std::uint64_t>(ix) >= w || static_cast<std::uint64_t>(iy) >= h) {
                row[x] = 0;
                continue;
            }
            const Uint32* p = src + iy * gr.w + ix;
            std::uint64_t top, bottom;
            std::memcpy(&top, p, 8);
            std::memcpy(&bottom, p + gr.w, 8);
            // Clear all round, or one colour all round (most of a wheel): no sums.
            if ((top | bottom) == 0) {
                row[x] = 0;
                continue;
            }
            if (top == bottom && (top >> 32) == (top & 0xffffffffu)) {
                row[x] = kUnpremultiply(static_cast<Uint32>(top));
                continue;
            }
            const auto fx = static_cast<Uint32>((sx >> 8) & 0xff) + ((sx & 0xff) >= 0x80 ? 1u : 0u);
            const auto fy = static_cast<Uint32>((sy >> 8) & 0xff) + ((sy & 0xff) >= 0x80 ? 1u : 0u);
            row[x] = kUnpremultiply(Bilinear(top, bottom, fx, fy));
        }
    }
}

}  // namespace engine::sdl
