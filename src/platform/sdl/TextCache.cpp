/*
 * Turns labels into textures and keeps them in a store, so a label that does not change is
 * rendered once. TextCache::Get looks for the exact raster first; on a miss it either draws a
 * larger raster of the same label smaller, while the label's scale is changing, or calls Render.
 * Render parses the text into styled runs, has LayOut break them into lines, and composites the
 * words onto one surface. FontSet supplies the fonts, opening each face and pixel size on demand
 * from file bytes held in memory. Layout pieces hold raw font pointers, so fonts may be trimmed
 * only before a layout starts.
 */
#include "platform/sdl/TextCache.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/Log.h"
#include "platform/Settings.h"
#include "platform/sdl/RichText.h"

namespace engine::sdl {

namespace {
constexpr long long kKeepFrames = 180;  // as the sprites: about three seconds unused
// How long a scale must hold before it is rendered exactly: if another scale was last asked for at
// frame 100, frame 112 still counts as animating and 113 does not.
constexpr long long kSettleFrames = 12;
}  // namespace

using text::Line;
using text::Piece;

namespace {

// In the order FaceIndex counts: regular, bold, oblique, both.
const char* const kDejaVu[4] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Oblique.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-BoldOblique.ttf",
};

// An unreadable file and an empty one both come back as an empty string, which callers take as
// failure.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

int FaceIndex(bool bold, bool italic) { return (bold ? 1 : 0) + (italic ? 2 : 0); }

enum class HAlign { Left, Center, Right };
HAlign Horizontal(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: return HAlign::Left;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: return HAlign::Right;
        default: return HAlign::Center;
    }
}

// Copies a glyph surface into the label, keeping the more opaque pixel where
// two overlap (italic overhangs), with the run's own alpha applied.
void Composite(SDL_Surface* dst, SDL_Surface* src, int x0, int y0, Uint8 alpha) {
    // Both surfaces must be ARGB8888, as pixels are read as whole 32-bit values with alpha on top.
    // Rows and columns outside the label are skipped, so a glyph may start at a negative position.
    for (int y = 0; y < src->h; ++y) {
        const int dy = y0 + y;
        if (dy < 0 || dy >= dst->h) continue;
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + dy * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            const int dx = x0 + x;
            if (dx < 0 || dx >= dst->w) continue;
            // Rounded product of the two alphas: a glyph pixel of 200 in a run of 128 gives (25600
            // + 127) / 255 = 100.
            const Uint32 a = ((s[x] >> 24) * alpha + 127) / 255;
            if (a > (d[dx] >> 24)) d[dx] = (a << 24) | (s[x] & 0xffffff);
        }
    }
}

}  // namespace

// Each face is read when a label first needs it: the italic ones seldom are.
const FontSet::Face& FontSet::Load(int face) {
    Face& f = faces_[face];
    if (f.loaded) return f;
    // Set before anything is read, so a face that fails is not read from disk again for each
    // label.
    f.loaded = true;
    if (!customRead_) {
        customRead_ = true;
        const std::string path = Settings::GetString("fontPath", "");
        if (!path.empty()) {
            if (std::string bytes = ReadFile(path); !bytes.empty())
                custom_ = std::make_shared<const std::string>(std::move(bytes));
            else
                Log::Warning("Renderer: cannot read the font of \"fontPath\" (" + path + "), using DejaVu Sans");
        }
    }
    // Bit 0 of the face is bold and bit 1 italic, so face 3 gets both styles. They are applied by
    // SDL_ttf where one file has to serve several faces.
    const int synthetic = (face & 1 ? TTF_STYLE_BOLD : 0) | (face & 2 ? TTF_STYLE_ITALIC : 0);
    if (custom_) {
        f = {custom_, synthetic, true};
        return f;
    }
    if (std::string bytes = ReadFile(kDejaVu[face]); !bytes.empty()) {
        f.bytes = std::make_shared<const std::string>(std::move(bytes));
        return f;
    }
    if (face == 0) {
        Log::Error(std::string("Renderer: no font: ") + kDejaVu[0] +
                   " is missing (install fonts-dejavu-core or set \"fontPath\"); labels are not drawn");
        return f;
    }
    // Goes one level deep at most, since face 0 has returned above. If the regular face has no
    // bytes either, this one has none and Get returns null.
    f = {Load(0).bytes, synthetic, true};  // the regular face, styled
    return f;
}

// Closes all the open fonts at once, not just the surplus, so a TTF_Font* from an earlier Get must
// not be used after it.
void FontSet::Trim(std::size_t keep) {
    if (open_.size() > keep) open_.clear();
}

TTF_Font* FontSet::Get(bool bold, bool italic, int px) {
    const int face = FaceIndex(bold, italic);
    const Face& f = Load(face);
    if (!f.bytes) return nullptr;
    px = std::clamp(px, 1, 600);
    auto key = std::make_pair(face, px);
    if (auto it = open_.find(key); it != open_.end()) return it->second.get();
    const std::string& b = *f.bytes;
    // SDL_RWFromConstMem does not copy, and SDL_ttf goes on reading from the memory while the font
    // is open. That is why the bytes are stored beside the font below; the 1 makes the font close
    // the stream itself.
    FontPtr font(TTF_OpenFontRW(SDL_RWFromConstMem(b.data(), static_cast<int>(b.size())), 1, px));
    if (!font) {
        Log::Warning(std::string("Renderer: cannot open the font: ") + TTF_GetError());
        faces_[face].bytes.reset();  // once is enough; the sizes open hold their own
        return nullptr;
    }
    TTF_SetFontStyle(font.get(), f.style);
    TTF_Font* raw = font.get();
    open_[key] = {f.bytes, std::move(font)};
    return raw;
}

// Alpha is left out of the key because Render ignores it, so a label that only fades keeps its
// raster.
std::optional<CachedTexture> TextCache::Get(const Text& t, float scale, int boxW, int boxH, long long frame,
                                            Vec2 units) {
    if (t.text.empty() || scale <= 0) return std::nullopt;
    const Color c = t.color;
    // The text, then what else its raster depends on, packed (every label
    // on show asks each frame): colours to a thousandth, the scale to a
    // ten-thousandth.
    const auto step = [](float v, double unit) {
        // llround has no defined result for NaN or infinity, so these share one fixed value.
        return std::isfinite(v) ? static_cast<long long>(std::llround(static_cast<double>(v) * unit)) : LLONG_MAX;
    };
    auto keyOf = [&](float s, int w, int h) {
        const int whole[6] = {t.fontSize, t.bold, t.richText, w, h, static_cast<int>(Horizontal(t.alignment))};
        const long long steps[4] = {step(c.r, 1e3), step(c.g, 1e3), step(c.b, 1e3), step(s, 1e4)};
        std::string key;
        key.reserve(t.text.size() + 1 + sizeof whole + sizeof steps);
        key += t.text;
        key += '\x1f';
        key.append(reinterpret_cast<const char*>(whole), sizeof whole);
        key.append(reinterpret_cast<const char*>(steps), sizeof steps);
        return key;
    };
    const std::string key = keyOf(scale, boxW, boxH);
    // A hit returns before the scales below are touched, so `asked` moves only on frames whose
    // exact raster was not in the store.
    if (auto* hit = store_.Find(key, frame)) return hit->tex ? std::optional(*hit) : std::nullopt;

    // The same label at any scale, its box in canvas units. While it was
    // asked at other scales within the last few frames it is animating, and a
    // raster at least as large is drawn smaller instead of rendering one a
    // frame; once its scale holds, it is rendered exactly.
    char same[128];
    // Uses the box in canvas units because the pixel box changes with the scale and would make
    // each step of an animation a different label.
    std::snprintf(same, sizeof same, "\x1f%d|%d|%d|%.3f,%.3f,%.3f|%.1f|%.1f|%d", t.fontSize, t.bold, t.richText, c.r,
                  c.g, c.b, static_cast<double>(units.x), static_cast<double>(units.y),
                  static_cast<int>(Horizontal(t.alignment)));
    // Swept once in 256 misses, and before `label` is taken, so the reference below cannot be to
    // an erased entry.
    if (++gets_ % 256 == 0)
        for (auto it = labels_.begin(); it != labels_.end();) {
            auto& sc = it->second.scales;
            sc.erase(std::remove_if(sc.begin(), sc.end(),
                                    [&](const Label::Scale& z) { return frame - z.asked > kKeepFrames; }),
                     sc.end());
            it = sc.empty() ? labels_.erase(it) : std::next(it);
        }
    Label& label = labels_[t.text + same];
    bool resizing = false;
    for (const auto& z : label.scales)
        if (!z.standIn && z.scale != scale) resizing = resizing || frame - z.asked <= kSettleFrames;
    const auto self = std::find_if(label.scales.begin(), label.scales.end(),
                                   [&](const Label::Scale& z) { return !z.standIn && z.scale == scale; });
    if (self == label.scales.end())
        label.scales.push_back({scale, frame, key, false});
    else
        self->asked = frame;
    float raster = scale;
    if (resizing) {
        Label::Scale* best = nullptr;
        CachedTexture* bestTex = nullptr;
        // Takes the smallest raster above this scale, which loses least when shrunk. A scale may
        // be listed without having been rendered, or its raster may be gone, so the store has the
        // last word.
        for (auto& z : label.scales)
            if (z.scale > scale && (!best || z.scale < best->scale))
                if (auto* tex = store_.Find(z.key, frame); tex && tex->tex) best = &z, bestTex = tex;
        if (bestTex) {
            if (best->standIn) best->asked = frame;  // in use
            CachedTexture out = *bestTex;
            out.scale = scale / best->scale;
            return out;
        }
        // At scale 1 a box 200 wide is rendered as 250 at 1.25 and drawn at 0.8; if the next frame
        // asks for 1.1, the same raster serves at 0.88.
        raster = scale * 1.25f;  // room to grow: the next steps fit in it too
    }
    const int w = raster == scale ? boxW : static_cast<int>(std::lround(static_cast<float>(boxW) * raster / scale));
    const int h = raster == scale ? boxH : static_cast<int>(std::lround(static_cast<float>(boxH) * raster / scale));
    // Keyed by what was really rendered, so an exact request for that scale and box finds it too.
    const std::string rasterKey = raster == scale ? key : keyOf(raster, w, h);
    int padX = 0;
    SurfacePtr s = Render(t, raster, w, h, padX);
    if (!s) return std::nullopt;
    CachedTexture out = store_.Put(rasterKey, std::move(s), r_, frame, padX);
    if (!out.tex) return std::nullopt;
    if (raster != scale) {
        label.scales.push_back({raster, frame, rasterKey, true});
        out.scale = scale / raster;
    }
    return out;
}

TextCache::Layout TextCache::LayOut(const std::vector<TextRun>& runs, bool bold, float baseSize, float scale,
                                    int wrapPx) {
    Layout out;
    // Without the base font the layout stays empty, which Render turns into no surface.
    TTF_Font* baseFont = fonts_.Get(bold, false, static_cast<int>(std::lround(baseSize * scale)));
    if (!baseFont) return out;
    auto& lines = out.lines;
    lines.resize(1);
    auto addMetrics = [](Line& l, TTF_Font* f) {
        // SDL_ttf gives the descent as a negative number, hence the sign. Taking the maximum lets
        // a line of mixed sizes fit its tallest run.
        l.ascent = std::max(l.ascent, TTF_FontAscent(f));
        l.descent = std::max(l.descent, -TTF_FontDescent(f));
        l.skip = std::max(l.skip, TTF_FontLineSkip(f));
    };
    for (const auto& run : runs) {
        const int px = std::max(1, static_cast<int>(std::lround(run.style.size * scale)));
        out.maxPx = std::max(out.maxPx, px);
        TTF_Font* font = fonts_.Get(run.style.bold, run.style.italic, px);
        if (!font) continue;
        auto b = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        const SDL_Color col{b(run.style.color.r), b(run.style.color.g), b(run.style.color.b), b(run.style.color.a)};
        // Words and runs of spaces are the units of wrapping.
        size_t i = 0;
        const std::string& s = run.text;
        while (i < s.size()) {
            if (s[i] == '\n') {
                // Gives a blank line the height of the run it stands in.
                addMetrics(lines.back(), font);
                lines.emplace_back();
                ++i;
                continue;
            }
            const bool space = s[i] == ' ';
            size_t j = i;
            while (j < s.size() && s[j] != '\n' && (s[j] == ' ') == space) ++j;
            // Cutting at spaces and newlines cannot split a UTF-8 character, whose further bytes
            // are all above 127. A change of run ends a piece too, so a line may also wrap there.
            Piece p{s.substr(i, j - i), font, col, 0, space};
            i = j;
            TTF_SizeUTF8(font, p.text.c_str(), &p.w, nullptr);
            Line* line = &lines.back();
            // With 100 to wrap at and 80 used, a word of 30 goes to a new line. A word wider than
            // the box stays on a line that is still empty; Render then shrinks the text.
            if (wrapPx > 0 && !space && line->ContentWidth() > 0 && line->w + p.w > wrapPx) {
                lines.emplace_back();
                line = &lines.back();
            }
            if (space && line->pieces.empty() && lines.size() > 1 && wrapPx > 0) continue;  // no indent after a wrap
            addMetrics(*line, font);
            line->w += p.w;
            line->pieces.push_back(std::move(p));
        }
    }
    for (auto& l : lines) {
        // Lines that got no piece and no newline, such as the one after a final newline, take the
        // base font's height.
        if (l.skip == 0) addMetrics(l, baseFont);
        out.width = std::max(out.width, l.ContentWidth());
        out.height += l.Height();
    }
    return out;
}

SurfacePtr TextCache::Render(const Text& t, float scale, int boxW, int boxH, int& padX) {
    // Must come before LayOut, whose pieces keep pointers to the open fonts until the drawing
    // below is done.
    fonts_.Trim(32);
    RunStyle base;
    base.bold = t.bold;
    base.color = {t.color.r, t.color.g, t.color.b, 1};  // the label's alpha is applied when drawn
    base.size = static_cast<float>(t.fontSize);
    const auto runs = ParseRichText(t.text, base, t.richText);
    // Text that overflows its rect (a long word, too many lines) shrinks to
    // fit, down to about half its size, so labels stay inside their buttons.
    Layout lay;
    // Runs at most seven times, at 1, 0.9, 0.81, 0.73, 0.66, 0.59 and 0.53 of the scale; the last
    // layout is used even if it still overflows. A box without a width or height accepts the
    // first.
    for (float s = scale;; s *= 0.9f) {
        lay = LayOut(runs, base.bold, base.size, s, boxW);
        const bool fits = boxW <= 0 || boxH <= 0 || (lay.width <= boxW && lay.height <= boxH);
        if (fits || s < scale * 0.55f) break;
    }
    if (lay.width <= 0 || lay.height <= 0) return nullptr;
    const int width = lay.width;
    // A largest font of 48 pixels leaves 8 blank columns on each side. The caller passes this on
    // with the texture.
    padX = std::max(2, lay.maxPx / 6);
    SurfacePtr out(SDL_CreateRGBSurfaceWithFormat(0, width + 2 * padX, lay.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!out) return nullptr;
    // Composite writes only where a glyph is more opaque than what is there, so the label must
    // start fully transparent.
    SDL_FillRect(out.get(), nullptr, 0);
    const HAlign h = Horizontal(t.alignment);
    int top = 0;
    for (auto& l : lay.lines) {
        const int lw = l.ContentWidth();
        // Aligned within the widest line, not the box: with a width of 200, a line of 120 starts
        // 80 in when right-aligned and 40 when centred.
        int x = padX + (h == HAlign::Left ? 0 : h == HAlign::Right ? width - lw : (width - lw) / 2);
        // Height beyond ascent and descent is split above and below: ascent 30 and descent 8 in a
        // height of 42 put the baseline at 32.
        const int baseline = top + l.ascent + (l.Height() - l.ascent - l.descent) / 2;
        for (auto& p : l.pieces) {
            if (!p.space) {
                // Rendered opaque, as the run's alpha is multiplied in by Composite and would
                // otherwise count twice.
                SurfacePtr g(TTF_RenderUTF8_Blended(p.font, p.text.c_str(), {p.color.r, p.color.g, p.color.b, 255}));
                if (g) {
                    SurfacePtr conv(SDL_ConvertSurfaceFormat(g.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                    // Subtracting each font's own ascent puts pieces of different sizes on one
                    // baseline.
                    if (conv) Composite(out.get(), conv.get(), x, baseline - TTF_FontAscent(p.font), p.color.a);
                }
            }
            x += p.w;
        }
        top += l.Height();
    }
    return out;
}

}  // namespace engine::sdl
