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
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define AMBER_TURN_AVX2 1
#endif

#include "platform/Widgets.h"
#include "platform/sdl/Hash.h"
#include "platform/sdl/Painter.h"
#include "platform/sdl/Turning.h"

namespace engine::sdl {

namespace turning {

namespace {

// A sample out of reach reads the four clear pixels at the raster's corner.

// a and b weighed 256 - w and w (0..256), the four channels at once.
Uint32 Lerp(Uint32 a, Uint32 b, Uint32 w) {
    const Uint32 iw = 256 - w;
    const Uint32 rb = ((((a & 0xff00ffu) * iw + (b & 0xff00ffu) * w)) >> 8) & 0xff00ffu;
    const Uint32 ag = (((a >> 8) & 0xff00ffu) * iw + ((b >> 8) & 0xff00ffu) * w) & 0xff00ff00u;
    return rb | ag;
}

void TurnRowPlain(const Uint32* src, int stride, std::uint32_t maxX, std::uint32_t maxY, std::int32_t sx,
                  std::int32_t sy, std::int32_t stepX, std::int32_t stepY, Uint32* out, int n) {
    for (int x = 0; x < n; ++x, sx += stepX, sy += stepY) {
        const auto ix = static_cast<std::uint32_t>(sx >> 16), iy = static_cast<std::uint32_t>(sy >> 16);
        const Uint32* p =
            ix < maxX && iy < maxY ? src + static_cast<std::size_t>(iy) * static_cast<std::size_t>(stride) + ix : src;
        const auto fx = static_cast<Uint32>(((sx & 0xffff) + 0x80) >> 8),
                   fy = static_cast<Uint32>(((sy & 0xffff) + 0x80) >> 8);
        // Down first, then across, as the vector loops round.
        out[x] = Lerp(Lerp(p[0], p[stride], fy), Lerp(p[1], p[stride + 1], fy), fx);
    }
}

#if defined(__SSE2__)
void TurnRowSse2(const Uint32* src, int stride, std::uint32_t maxX, std::uint32_t maxY, std::int32_t sx,
                 std::int32_t sy, std::int32_t stepX, std::int32_t stepY, Uint32* out, int n) {
    const auto at = [&](std::int32_t x, std::int32_t y) {
        const auto ix = static_cast<std::uint32_t>(x >> 16), iy = static_cast<std::uint32_t>(y >> 16);
        return ix < maxX && iy < maxY ? src + static_cast<std::size_t>(iy) * static_cast<std::size_t>(stride) + ix
                                      : src;
    };
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(256), half = _mm_set1_epi32(0x80),
                  low = _mm_set1_epi32(0xffff);
    __m128i vx = _mm_setr_epi32(sx, sx + stepX, sx + 2 * stepX, sx + 3 * stepX);
    __m128i vy = _mm_setr_epi32(sy, sy + stepY, sy + 2 * stepY, sy + 3 * stepY);
    const __m128i step4x = _mm_set1_epi32(4 * stepX), step4y = _mm_set1_epi32(4 * stepY);
    // The weights of two pixels, each across its four channels (0..256).
    const auto spread = [](__m128i w, bool high) {
        const __m128i w16 = _mm_packs_epi32(w, w);
        const __m128i pairs = _mm_unpacklo_epi16(w16, w16);
        return high ? _mm_unpackhi_epi32(pairs, pairs) : _mm_unpacklo_epi32(pairs, pairs);
    };
    // Two pixels from their neighbours: a top and b bottom row, each two pixels' pairs.
    const auto two = [&](__m128i top, __m128i bottom, __m128i wx, __m128i wy) {
        const __m128i iwy = _mm_sub_epi16(full, wy), iwx = _mm_sub_epi16(full, wx);
        const __m128i tl = _mm_unpacklo_epi8(top, zero), tr = _mm_unpackhi_epi8(top, zero);
        const __m128i bl = _mm_unpacklo_epi8(bottom, zero), br = _mm_unpackhi_epi8(bottom, zero);
        const __m128i l = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tl, iwy), _mm_mullo_epi16(bl, wy)), 8);
        const __m128i r = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(tr, iwy), _mm_mullo_epi16(br, wy)), 8);
        return _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(l, iwx), _mm_mullo_epi16(r, wx)), 8);
    };
    for (int x = 0; x < n; x += 4) {
        const Uint32* p[4];
        for (int k = 0; k < 4; ++k) p[k] = at(sx + k * stepX, sy + k * stepY);
        sx += 4 * stepX;
        sy += 4 * stepY;
        // Two pixels' neighbours in one row: [l0 l1 r0 r1].
        const auto pairs = [&](int k, int row) {
            const __m128i a = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[k] + row));
            const __m128i b = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p[k + 1] + row));
            return _mm_unpacklo_epi32(a, b);
        };
        const __m128i fx = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(vx, low), half), 8);
        const __m128i fy = _mm_srli_epi32(_mm_add_epi32(_mm_and_si128(vy, low), half), 8);
        const __m128i a = two(pairs(0, 0), pairs(0, stride), spread(fx, false), spread(fy, false));
        const __m128i b = two(pairs(2, 0), pairs(2, stride), spread(fx, true), spread(fy, true));
        const __m128i four = _mm_packus_epi16(a, b);
        if (x + 4 <= n) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), four);
        } else {
            alignas(16) Uint32 last[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(last), four);
            std::memcpy(out + x, last, static_cast<std::size_t>(n - x) * 4);
        }
        vx = _mm_add_epi32(vx, step4x);
        vy = _mm_add_epi32(vy, step4y);
    }
}
#endif

#if defined(AMBER_TURN_AVX2)
#define AMBER_AVX2 __attribute__((target("avx2"), always_inline)) inline
// Four pixels' pairs at the offsets `at`, laid out as the SSE2 step has them: [l0 l1 r0 r1 | l2 l3 r2 r3].
AMBER_AVX2 __m256i Pairs8(const long long* base, __m128i at) {
    return _mm256_shuffle_epi32(_mm256_i32gather_epi64(base, at, 4), _MM_SHUFFLE(3, 1, 2, 0));
}
// The weights (0..256, one a 32-bit lane) of pixels 4g .. 4g+3, each across its four channels.
AMBER_AVX2 __m256i Spread8(__m256i w, __m256i order) {
    return _mm256_permutevar8x32_epi32(_mm256_or_si256(w, _mm256_slli_epi32(w, 16)), order);
}
AMBER_AVX2 __m256i Four8(__m256i top, __m256i bottom, __m256i wx, __m256i wy) {
    const __m256i zero = _mm256_setzero_si256(), full = _mm256_set1_epi16(256);
    const __m256i iwy = _mm256_sub_epi16(full, wy), iwx = _mm256_sub_epi16(full, wx);
    const __m256i tl = _mm256_unpacklo_epi8(top, zero), tr = _mm256_unpackhi_epi8(top, zero);
    const __m256i bl = _mm256_unpacklo_epi8(bottom, zero), br = _mm256_unpackhi_epi8(bottom, zero);
    const __m256i l = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(tl, iwy), _mm256_mullo_epi16(bl, wy)), 8);
    const __m256i r = _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(tr, iwy), _mm256_mullo_epi16(br, wy)), 8);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_mullo_epi16(l, iwx), _mm256_mullo_epi16(r, wx)), 8);
}

// As TurnRowSse2, eight pixels a step, where the processor has AVX2: the pairs
// gathered, the sums as above, so it rounds the same.
__attribute__((target("avx2"))) void TurnRowAvx2(const Uint32* src, int stride, std::uint32_t maxX, std::uint32_t maxY,
                                                 std::int32_t sx, std::int32_t sy, std::int32_t stepX,
                                                 std::int32_t stepY, Uint32* out, int n) {
    const __m256i half = _mm256_set1_epi32(0x80), low = _mm256_set1_epi32(0xffff), none = _mm256_set1_epi32(-1),
                  limX = _mm256_set1_epi32(static_cast<int>(maxX)), limY = _mm256_set1_epi32(static_cast<int>(maxY)),
                  rows = _mm256_set1_epi32(stride);
    const __m256i first = _mm256_setr_epi32(0, 0, 1, 1, 2, 2, 3, 3), second = _mm256_setr_epi32(4, 4, 5, 5, 6, 6, 7, 7);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(sx), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepX)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(sy), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepY)));
    const __m256i step8x = _mm256_set1_epi32(8 * stepX), step8y = _mm256_set1_epi32(8 * stepY);
    const auto* base = reinterpret_cast<const long long*>(src);
    for (int x = 0; x < n; x += 8) {
        const __m256i ix = _mm256_srai_epi32(vx, 16), iy = _mm256_srai_epi32(vy, 16);
        // Out of reach: the clear corner, offset 0.
        const __m256i in =
            _mm256_and_si256(_mm256_and_si256(_mm256_cmpgt_epi32(ix, none), _mm256_cmpgt_epi32(limX, ix)),
                             _mm256_and_si256(_mm256_cmpgt_epi32(iy, none), _mm256_cmpgt_epi32(limY, iy)));
        const __m256i at = _mm256_and_si256(_mm256_add_epi32(_mm256_mullo_epi32(iy, rows), ix), in);
        const __m256i next = _mm256_add_epi32(at, rows);
        const __m256i fx = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(vx, low), half), 8);
        const __m256i fy = _mm256_srli_epi32(_mm256_add_epi32(_mm256_and_si256(vy, low), half), 8);
        const __m256i a = Four8(Pairs8(base, _mm256_castsi256_si128(at)), Pairs8(base, _mm256_castsi256_si128(next)),
                                Spread8(fx, first), Spread8(fy, first));
        const __m256i b =
            Four8(Pairs8(base, _mm256_extracti128_si256(at, 1)), Pairs8(base, _mm256_extracti128_si256(next, 1)),
                  Spread8(fx, second), Spread8(fy, second));
        // [p0 p1 p4 p5 | p2 p3 p6 p7] back in order.
        const __m256i eight = _mm256_permute4x64_epi64(_mm256_packus_epi16(a, b), _MM_SHUFFLE(3, 1, 2, 0));
        if (x + 8 <= n) {
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + x), eight);
        } else {
            alignas(32) Uint32 last[8];
            _mm256_store_si256(reinterpret_cast<__m256i*>(last), eight);
            std::memcpy(out + x, last, static_cast<std::size_t>(n - x) * 4);
        }
        vx = _mm256_add_epi32(vx, step8x);
        vy = _mm256_add_epi32(vy, step8y);
    }
}
#undef AMBER_AVX2
#endif

// Premultiplied src over the opaque or straight dst, in place: dst's colour
// and alpha times 1 - src's alpha, plus src.
void OverRowPlain(const Uint32* src, Uint32* dst, int n) {
    for (int x = 0; x < n; ++x) {
        const Uint32 s = src[x], ia = 255 - (s >> 24);
        if (ia == 255) continue;
        Uint32 o = 0;
        for (int c = 0; c < 32; c += 8) {
            const Uint32 m = ((dst[x] >> c) & 0xff) * ia + 128;
            o |= std::min<Uint32>(255, ((m + (m >> 8)) >> 8) + ((s >> c) & 0xff)) << c;
        }
        dst[x] = o;
    }
}

#if defined(__SSE2__)
void OverRowSse2(const Uint32* src, Uint32* dst, int n) {
    const __m128i zero = _mm_setzero_si128(), bias = _mm_set1_epi16(128), ones = _mm_set1_epi16(255);
    const auto times = [&](__m128i d, __m128i s) {  // d times (255 - s's alpha) / 255, two pixels in 16 bits
        __m128i ia = _mm_shufflelo_epi16(s, _MM_SHUFFLE(3, 3, 3, 3));
        ia = _mm_shufflehi_epi16(ia, _MM_SHUFFLE(3, 3, 3, 3));
        const __m128i m = _mm_add_epi16(_mm_mullo_epi16(d, _mm_sub_epi16(ones, ia)), bias);
        return _mm_srli_epi16(_mm_add_epi16(m, _mm_srli_epi16(m, 8)), 8);
    };
    const __m128i opaque = _mm_set1_epi32(255);
    int x = 0;
    for (; x + 4 <= n; x += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + x));
        // Four clear pixels change nothing; four opaque ones are copied: most
        // of a wheel, or of what lies over it, and the pixels under them are not read.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff) continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(s, 24), opaque)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + x));
        const __m128i lo = times(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = times(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x), _mm_adds_epu8(_mm_packus_epi16(lo, hi), s));
    }
    for (; x < n; ++x) {
        const __m128i s = _mm_cvtsi32_si128(static_cast<int>(src[x]));
        const __m128i d = _mm_cvtsi32_si128(static_cast<int>(dst[x]));
        const __m128i v = times(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        dst[x] = static_cast<Uint32>(_mm_cvtsi128_si32(_mm_adds_epu8(_mm_packus_epi16(v, v), s)));
    }
}
#endif

}  // namespace

std::vector<Row> RowTurners() {
    std::vector<Row> all{TurnRowPlain};
#if defined(__SSE2__)
    all.push_back(TurnRowSse2);
#endif
#if defined(AMBER_TURN_AVX2)
    if (__builtin_cpu_supports("avx2")) all.push_back(TurnRowAvx2);
#endif
    return all;
}

std::vector<Over> RowOvers() {
    std::vector<Over> all{OverRowPlain};
#if defined(__SSE2__)
    all.push_back(OverRowSse2);
#endif
    return all;
}

}  // namespace turning

namespace {

constexpr double kPi = 3.14159265358979323846;
// Clear pixels round a group's raster.
constexpr int kBorder = 2;

const turning::Row kTurnRow = turning::RowTurners().back();
const turning::Over kOverRow = turning::RowOvers().back();

}  // namespace

void Painter::HashLocal(const GameObject& g, std::uint64_t& h, bool root) const {
    if (!g.activeSelf() || g.destroyed()) return;
    HashOwn(g, h, nullptr);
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

bool Painter::PrepareGroup(std::size_t index, const GameObject& g, std::size_t firstItem, std::size_t count) {
    Group& gr = groups_[index];
    gr.ready = false;
    const Item* first = items_.data() + firstItem;
    const Affine m = g.WorldMatrix();
    if (m.a * m.d - m.b * m.c <= 0) return false;  // mirrored
    SDL_FPoint origin;
    double angle = 0;
    float radius = 0;
    const SDL_Rect bound = GroupBox(g, firstItem, count, origin, angle, radius);
    if (bound.w <= 0 || bound.h <= 0 || bound.w > 4096 || bound.h > 4096) return false;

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
    // A group whose look changes frame after frame (its pieces moving among
    // themselves) is drawn piece by piece instead.
    const bool changed = gr.hash != h;
    if (changed) {
        gr.streak = gr.changedAt == frames_ - 1 ? gr.streak + 1 : 0;
        gr.changedAt = frames_;
        gr.hash = h;
    } else {
        gr.streak = 0;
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
        // How far from the turning point anything is drawn: outside that, clear.
        float reach = 0;
        const float c = static_cast<float>(side) / 2;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (px[static_cast<std::size_t>(y) * side + x])
                    reach =
                        std::max(reach, std::hypot(static_cast<float>(x) + 0.5f - c, static_cast<float>(y) + 0.5f - c));
        // Only the square within reach is kept (the pieces' rects reach far
        // past what they draw), with a clear border, so every sample near an
        // edge has its four neighbours, and one out of reach four clear ones
        // at the corner. Cut the same on each side, its centre stays the
        // turning point.
        const int cut = std::max(0, (side - 2 * (static_cast<int>(std::ceil(reach)) + 2)) / 2);
        const int kept = side - 2 * cut;
        gr.w = gr.h = kept + 2 * kBorder;
        gr.pixels.assign(static_cast<std::size_t>(gr.w) * gr.h, 0);
        for (int y = 0; y < kept; ++y)
            std::memcpy(&gr.pixels[static_cast<std::size_t>(y + kBorder) * gr.w + kBorder],
                        &px[static_cast<std::size_t>(y + cut) * side + cut], static_cast<std::size_t>(kept) * 4);
        gr.radius = reach + 1.5f;
        gr.turned = 0;
        ++layersBuilt_;
    }
    // The disc's square on the output.
    const int x0 = static_cast<int>(std::floor(origin.x - gr.radius)) - 1,
              y0 = static_cast<int>(std::floor(origin.y - gr.radius)) - 1;
    const SDL_Rect box{x0, y0, static_cast<int>(std::ceil(origin.x + gr.radius)) + 1 - x0,
                       static_cast<int>(std::ceil(origin.y + gr.radius)) + 1 - y0};

    std::uint64_t turned = h;
    Mix(turned, angle);
    Mix(turned, origin);
    if (gr.turned != turned || !SDL_RectEquals(&gr.box, &box)) {
        gr.out.resize(static_cast<std::size_t>(box.w) * box.h);
        Turn(gr, angle, origin, gr.out, gr.spans, box);
        gr.turned = turned;
        gr.box = box;
    }
    gr.ready = true;
    return true;
}

bool Painter::PrepareOver(std::size_t index, std::size_t from, std::size_t to) {
    Group& gr = groups_[index];
    const SDL_Rect box = gr.box;
    std::uint64_t h = 0xcbf29ce484222325ULL;
    Mix(h, box);
    for (std::size_t s = from; s < to; ++s)
        for (std::size_t k = steps_[s].first; k < steps_[s].first + steps_[s].count; ++k) {
            Mix(h, items_[k].hash);
            Mix(h, items_[k].bounds);
        }
    if (gr.overReady && gr.overHash == h) return true;
    gr.overReady = false;
    // Onto clear pixels, as a layer: it comes out premultiplied.
    TexturePtr target(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
    if (!target || SDL_SetRenderTarget(r_, target.get()) != 0) return false;
    const SDL_Rect pass = clip_;
    clip_ = {0, 0, box.w, box.h};
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
    for (std::size_t s = from; s < to; ++s)
        for (std::size_t k = steps_[s].first; k < steps_[s].first + steps_[s].count; ++k)
            if (SDL_HasIntersection(&items_[k].bounds, &box))
                DrawItem(items_[k], static_cast<float>(box.x), static_cast<float>(box.y));
    gr.over.resize(static_cast<std::size_t>(box.w) * box.h);
    const bool read = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, gr.over.data(), box.w * 4) == 0;
    SDL_SetRenderTarget(r_, nullptr);
    clip_ = pass;
    SDL_RenderSetClipRect(r_, &clip_);
    if (!read) return false;
    gr.overSpans.assign(static_cast<std::size_t>(box.h), {0, 0});
    for (int y = 0; y < box.h; ++y) {
        const Uint32* row = gr.over.data() + static_cast<std::size_t>(y) * box.w;
        int a = 0, b = box.w;
        while (a < b && !row[a]) ++a;
        while (b > a && !row[b - 1]) --b;
        gr.overSpans[static_cast<std::size_t>(y)] = {a, b};
    }
    gr.overHash = h;
    gr.overReady = true;
    ++layersBuilt_;
    return true;
}

// False when the group cannot be drawn this way (then its objects are drawn one by one).
bool Painter::DrawGroup(std::size_t index) {
    Group& gr = groups_[index];
    gr.composed = gr.ready && Compose(gr);
    return gr.composed;
}

bool Painter::Compose(Group& gr) {
    // Over what is drawn under it, read back, and copied: the renderer
    // blending it would cost as much again as turning it.
    SDL_Rect area;
    if (!SDL_IntersectRect(&gr.box, &clip_, &area)) return true;
    const SDL_Rect part{area.x - gr.box.x, area.y - gr.box.y, area.w, area.h};
    // Each row's pixels within reach, over the pixels at `pixels` (the part's
    // first), pitch bytes a row.
    const auto overRows = [&](const std::vector<Uint32>& src, const std::vector<std::pair<int, int>>& spans,
                              void* pixels, int pitch) {
        for (int y = 0; y < part.h; ++y) {
            const int row = part.y + y;
            const int from = std::max(part.x, spans[static_cast<std::size_t>(row)].first),
                      to = std::min(part.x + part.w, spans[static_cast<std::size_t>(row)].second);
            if (from >= to) continue;
            kOverRow(src.data() + static_cast<std::size_t>(row) * gr.box.w + from,
                     reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::size_t>(y) * pitch) +
                         (from - part.x),
                     to - from);
        }
    };
    // The wheel, then what lies still over it.
    const auto over = [&](void* pixels, int pitch) {
        overRows(gr.out, gr.spans, pixels, pitch);
        if (gr.overReady) overRows(gr.over, gr.overSpans, pixels, pitch);
    };
    // Straight onto the pixels the renderer draws on, where they are known
    // and 32-bit colour the same way round.
    SDL_Surface* s = output_;
    const SDL_Rect all{0, 0, s ? s->w : 0, s ? s->h : 0};
    if (s && (s->format->format == SDL_PIXELFORMAT_ARGB8888 || s->format->format == SDL_PIXELFORMAT_RGB888) &&
        SDL_HasIntersection(&area, &all) && area.x >= 0 && area.y >= 0 && area.x + area.w <= s->w &&
        area.y + area.h <= s->h && !SDL_GetRenderTarget(r_) && SDL_RenderFlush(r_) == 0 &&
        (!SDL_MUSTLOCK(s) || SDL_LockSurface(s) == 0)) {
        over(static_cast<Uint8*>(s->pixels) + static_cast<std::size_t>(area.y) * s->pitch +
                 static_cast<std::size_t>(area.x) * 4,
             s->pitch);
        if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
        return true;
    }
    // Else read back into a texture, and copied.
    if (!gr.tex || gr.texW != gr.box.w || gr.texH != gr.box.h) {
        gr.tex.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, gr.box.w, gr.box.h));
        if (!gr.tex) return false;
        SDL_SetTextureBlendMode(gr.tex.get(), SDL_BLENDMODE_NONE);
        gr.texW = gr.box.w;
        gr.texH = gr.box.h;
    }
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(gr.tex.get(), &part, &locked, &pitch) != 0) return false;
    const bool read = SDL_RenderReadPixels(r_, &area, SDL_PIXELFORMAT_ARGB8888, locked, pitch) == 0;
    if (read) over(locked, pitch);
    SDL_UnlockTexture(gr.tex.get());
    if (!read) return false;
    SDL_RenderCopy(r_, gr.tex.get(), &part, &area);
    return true;
}

// The box's pixels from the raster, turned by `angle` (degrees clockwise)
// about its centre put at `origin`, sampled bilinearly between pixel centres,
// premultiplied; of each row only the span within reach of the turning point
// (spans), the rest left as it was.
void Painter::Turn(const Group& gr, double angle, SDL_FPoint origin, std::vector<Uint32>& out,
                   std::vector<std::pair<int, int>>& spans, const SDL_Rect& box) {
    const double a = angle * kPi / 180.0, cs = std::cos(a), sn = std::sin(a);
    // Fixed point, 16 bits of fraction; the raster's centre is its turning point.
    constexpr double kOne = 65536.0;
    const double cx = gr.w / 2.0, cy = gr.h / 2.0;
    const auto stepX = static_cast<std::int32_t>(std::lround(cs * kOne)),
               stepY = static_cast<std::int32_t>(std::lround(-sn * kOne));
    const auto maxX = static_cast<std::uint32_t>(gr.w - 1), maxY = static_cast<std::uint32_t>(gr.h - 1);
    spans.assign(static_cast<std::size_t>(box.h), {0, 0});
    for (int y = 0; y < box.h; ++y) {
        const double dy = box.y + y + 0.5 - origin.y, r = gr.radius;
        if (std::abs(dy) >= r) continue;
        const double half = std::sqrt(r * r - dy * dy);
        const int from = std::max(0, static_cast<int>(std::floor(origin.x - half - box.x))),
                  to = std::min(box.w, static_cast<int>(std::ceil(origin.x + half - box.x)) + 1);
        if (from >= to) continue;
        spans[static_cast<std::size_t>(y)] = {from, to};
        // The source point of the first pixel centre, less half a pixel.
        const double dx = box.x + from + 0.5 - origin.x;
        const auto sx = static_cast<std::int32_t>(std::lround((cx + dx * cs + dy * sn - 0.5) * kOne));
        const auto sy = static_cast<std::int32_t>(std::lround((cy - dx * sn + dy * cs - 0.5) * kOne));
        kTurnRow(gr.pixels.data(), gr.w, maxX, maxY, sx, sy, stepX, stepY,
                 out.data() + static_cast<std::size_t>(y) * box.w + from, to - from);
    }
}

}  // namespace engine::sdl
