#include "platform/sdl/Painter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/Heap.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/Widgets.h"
#include "platform/sdl/Hash.h"

namespace engine::sdl {

namespace {
constexpr float kPi = 3.14159265358979f;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }
Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Under everything on the canvas.
constexpr SDL_Color kCanvasFill{18, 22, 28, 255};
// An object unchanged for this many frames goes into a layer: what
// changes every few frames (a counter, a ball landing) stays out, so the layers
// are not redrawn for it. A run of fewer than kMinLayerItems is cheaper drawn as
// it is; a long run is cut, so one change redraws only part of it.
constexpr int kStillFrames = 20;
constexpr int kChangesToLeave = 3;
constexpr std::size_t kMinLayerItems = 6;
constexpr std::size_t kMaxLayerItems = 64;
constexpr std::size_t kMaxLayers = 8;
// A theme background is cached with what lies under it when that is this little.
constexpr std::size_t kMaxUnderVideo = 8;
// Rasters and layers let go lie freed inside the heap until it gives them back:
// every two seconds or so.
constexpr long long kReleaseFrames = 120;
constexpr std::size_t kHeapSlack = std::size_t{1} << 20;
constexpr std::size_t kLargeBlock = std::size_t{256} << 10;
constexpr int kArenas = 2;
constexpr long long kFrontKeepFrames = 180;
}  // namespace

Painter::Painter(SDL_Renderer* r) : r_(r), sprites_(r), texts_(r) {
    // Rasters, layers and frames are large and come and go: each on pages of its own.
    Heap::MapLargeBlocks(kLargeBlock);
    // The raster workers allocate little, in bursts: two arenas serve them all
    // (their own arenas kept about 2 MB resident).
    Heap::LimitArenas(kArenas);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888));
    if (s) {
        SDL_FillRect(s.get(), nullptr, 0xffffffff);
        white_.reset(SDL_CreateTextureFromSurface(r_, s.get()));
        if (white_) SDL_SetTextureBlendMode(white_.get(), SDL_BLENDMODE_BLEND);
    }
}

RenderStats Painter::Stats() const {
    RenderStats st;
    st.framesDrawn = draws_;
    st.texturesCreated = sprites_.store().created() + texts_.store().created();
    st.texturesCached = sprites_.store().size() + texts_.store().size();
    st.layersBuilt = layersBuilt_;
    st.textureBytes = sprites_.store().bytes() + texts_.store().bytes();
    for (const Front& f : fronts_)
        for (const Front::Band& b : f.bands) st.textureBytes += static_cast<std::size_t>(f.w) * b.h * 4;
    st.layersHeld = static_cast<int>(layers_.size()) + (videoFrame_.tex ? 1 : 0);
    for (const Layer& l : layers_)
        for (const Layer::Piece& p : l.pieces) st.layerBytes += static_cast<std::size_t>(p.bounds.w) * p.bounds.h * 4;
    if (videoFrame_.tex) st.layerBytes += static_cast<std::size_t>(videoFrame_.bounds.w) * videoFrame_.bounds.h * 4;
    st.layersOpaque = static_cast<int>(std::count_if(
                          layers_.begin(), layers_.end(),
                          [](const Layer& l) {
                              return !l.pieces.empty() && std::all_of(l.pieces.begin(), l.pieces.end(),
                                                                      [](const Layer::Piece& p) { return p.opaque; });
                          })) +
                      (videoFrame_.tex ? 1 : 0);
    return st;
}

void Painter::Skip() {
    ++frames_;
    Age();
}

void Painter::Age() {
    sprites_.store().Evict(frames_, lastDraw_);
    texts_.store().Evict(frames_, lastDraw_);
    // As the sprites' rasters: kept about three seconds unused.
    fronts_.erase(std::remove_if(fronts_.begin(), fronts_.end(),
                                 [this](const Front& f) { return frames_ - f.seen > kFrontKeepFrames; }),
                  fronts_.end());
    if (frames_ % kReleaseFrames == 0) Heap::Release(kHeapSlack);
}

void Painter::Draw() {
    ++frames_;
    ++draws_;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    box_ = Letterbox::Fit(w, h);
    // Nothing spills into the bars.
    const SDL_Rect canvas = canvasClip_ =
        SDL_Rect{static_cast<int>(std::lround(box_.offsetX)), static_cast<int>(std::lround(box_.offsetY)),
                 static_cast<int>(std::lround(Screen::kCanvasWidth * box_.scale)),
                 static_cast<int>(std::lround(Screen::kCanvasHeight * box_.scale))};

    items_.clear();
    runs_.clear();
    for (GameObject* root : Engine::AllRoots()) Collect(*root, RootFrame(*root), items_);
    MakeRastersAhead();
    // What lies under an opaque picture over the whole canvas is never seen,
    // and its rasters are not made (the table's backdrop, the size of the canvas).
    std::size_t first = 0;
    bool covered = false;  // by an opaque picture, drawn first
    for (std::size_t k = items_.size(); k-- > 0;) {
        Item& it = items_[k];
        if (it.img) PrepareImage(it);
        if (it.text) BoundText(it);
        it.scaled = Scaled(it);
        // A raster made anew for the same look (an animation's stand-in made
        // exact) changes the picture too.
        if (it.imgTex) Mix(it.hash, it.imgTex->id);
        if (it.textReady) Mix(it.hash, it.textTex.id);
        if (Covers(it)) {
            first = k;
            covered = !it.video;
            break;
        }
    }
    for (Item& it : items_) {
        Track& t = tracks_[it.g];
        if (t.seen != draws_ - 1) t = {};  // new, or back after a while away
        if (t.hash != it.hash) {
            if (frames_ - t.since >= kStillFrames) t.changes = 0;
            ++t.changes;
            t.since = frames_;
        }
        t.hash = it.hash;
        t.seen = draws_;
        // A change now and then (a number marked) redraws the object's layer
        // with it; what keeps changing (a falling ball) is drawn on its own.
        t.still =
            layersOn_ && !it.video && (frames_ - t.since >= kStillFrames || (t.still && t.changes < kChangesToLeave));
        it.still = t.still;
    }
    // A turning group's objects change every frame, and stay out of layers
    // when it stops: it is drawn one way, turning or not.
    for (const Run& run : runs_)
        for (std::size_t k = run.first; k < run.first + run.count; ++k) items_[k].still = false;
    if (draws_ % 64 == 0) {
        for (auto i = tracks_.begin(); i != tracks_.end();)
            i = i->second.seen == draws_ ? std::next(i) : tracks_.erase(i);
        for (auto i = spins_.begin(); i != spins_.end();)
            i = i->second.seen + 64 >= draws_ ? std::next(i) : spins_.erase(i);
    }

    // The order of drawing, once for the frame: the theme background with what
    // lies under it, runs of still objects as layers, the rest one by one.
    steps_.clear();
    std::size_t layers = 0, groups = 0;
    for (std::size_t i = first; i < items_.size();) {
        const Run* run = nullptr;
        for (const Run& r : runs_)
            if (r.first == i && (!run || r.count > run->count)) run = &r;
        if (run) {
            if (groups >= groups_.size()) groups_.resize(groups + 1);
            if (groups_[groups].g != run->g) groups_[groups] = {};
            groups_[groups].g = run->g;
            SDL_Rect box, on;
            if (PrepareGroup(groups, *run->g, run->first, run->count)) {
                // All it draws lies within its disc: it changes nothing outside.
                box = groups_[groups].box;
                for (std::size_t k = run->first; k < run->first + run->count; ++k) {
                    SDL_Rect in;
                    items_[k].bounds = SDL_IntersectRect(&items_[k].bounds, &box, &in) ? in : SDL_Rect{0, 0, 0, 0};
                }
            } else {
                SDL_FPoint origin;
                double angle = 0;
                float radius = 0;
                box = GroupBox(*run->g, run->first, run->count, origin, angle, radius);
            }
            if (!SDL_IntersectRect(&box, &canvas, &on)) on = {0, 0, 0, 0};
            steps_.push_back({Step::kGroup, i, run->count, groups++, on});
            i += run->count;
            continue;
        }
        if (i == first && layersOn_) {
            std::size_t v = i;
            while (v < items_.size() && v - i < kMaxUnderVideo && !items_[v].video) ++v;
            if (v < items_.size() && items_[v].video) {
                steps_.push_back({Step::kVideo, i, v + 1 - i, 0, canvas});
                i = v + 1;
                continue;
            }
        }
        std::size_t j = i;
        while (j < items_.size() && items_[j].still && j - i < kMaxLayerItems) ++j;
        // A short run is worth a layer when it starts with an opaque picture
        // over the canvas: the layer is opaque, and copied, not blended.
        if ((j - i >= kMinLayerItems || (j - i >= 2 && i == first && Covers(items_[i]))) && layers < kMaxLayers) {
            SDL_Rect b{0, 0, 0, 0};
            for (std::size_t k = i; k < j; ++k) Unite(b, items_[k].bounds);
            steps_.push_back({Step::kLayer, i, j - i, layers++, b});
            i = j;
            continue;
        }
        if (j == i) ++j;
        for (; i < j; ++i) steps_.push_back({Step::kItem, i, 1, 0, items_[i].bounds});
    }

    // What lies still right over a turning group goes over it in the same
    // copy within its square (the renderer blending it there would cost as
    // much again); outside the square it is drawn as it is.
    const auto stays = [this](const Step& st) {
        return st.kind == Step::kLayer || (st.kind == Step::kItem && items_[st.first].still);
    };
    for (std::size_t s = 0; s < steps_.size(); ++s) {
        if (steps_[s].kind != Step::kGroup) continue;
        Group& gr = groups_[steps_[s].layer];
        std::size_t e = s + 1;
        while (gr.ready && e < steps_.size() && stays(steps_[e])) ++e;
        if (e == s + 1 || !PrepareOver(steps_[s].layer, s + 1, e)) {
            // Nothing lies still over it now: what did is drawn as it is.
            gr.overReady = false;
            gr.over = {};
            continue;
        }
        for (std::size_t k = s + 1; k < e; ++k) steps_[k].over = steps_[s].layer + 1;
    }

    // With the software renderer the output keeps the last picture, so only
    // what changed is drawn again.
    std::vector<SDL_Rect>& passes = passes_;
    passes.clear();
    videoDamage_.clear();
    const bool full = !layersOn_ || !shownValid_ || w != shownW_ || h != shownH_ || !Damage(passes);
    if (full) {
        videoDamage_.clear();
        passes.assign(1, canvas);
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
    }
    for (const SDL_Rect& pass : passes) {
        clip_ = pass;
        SDL_RenderSetClipRect(r_, &clip_);
        // The background frame, or an opaque picture, over the whole canvas: nothing under it.
        if (!covered && (steps_.empty() || steps_.front().kind != Step::kVideo)) FillCanvas();
        for (Group& gr : groups_) gr.composed = false;
        for (const Step& st : steps_) {
            if (!full && !SDL_HasIntersection(&st.bounds, &clip_)) continue;
            if (st.over && groups_[st.over - 1].composed)
                DrawAround(st, groups_[st.over - 1].box, full);
            else
                DrawStep(st, full);
        }
    }
    layers_.resize(std::min(layers_.size(), layers));  // a layer not used this frame is let go
    groups_.resize(std::min(groups_.size(), groups));
    if (steps_.empty() || steps_.front().kind != Step::kVideo) videoFrame_ = {};
    SDL_RenderSetClipRect(r_, nullptr);

    shown_.clear();
    for (const Item& it : items_) shown_.push_back({it.g, it.hash, it.bounds, it.look, it.videoTime});
    shownValid_ = true;
    shownW_ = w;
    shownH_ = h;
    lastDraw_ = frames_;
    Age();
}

void Painter::DrawStep(const Step& st, bool full) {
    switch (st.kind) {
        case Step::kVideo: DrawVideoFrame(&items_[st.first], st.count); break;
        case Step::kLayer:
            if (DrawLayer(st.layer, &items_[st.first], st.count)) break;
            for (std::size_t k = st.first; k < st.first + st.count; ++k)
                if (full || SDL_HasIntersection(&items_[k].bounds, &clip_)) DrawItem(items_[k], 0, 0);
            break;
        case Step::kItem: DrawItem(items_[st.first], 0, 0); break;
        case Step::kGroup:
            if (DrawGroup(st.layer)) break;
            for (std::size_t k = st.first; k < st.first + st.count; ++k)
                if (full || SDL_HasIntersection(&items_[k].bounds, &clip_)) DrawItem(items_[k], 0, 0);
            break;
    }
}

// The step drawn only in the parts of the pass around the hole.
void Painter::DrawAround(const Step& st, const SDL_Rect& hole, bool full) {
    const SDL_Rect pass = clip_;
    SDL_Rect in;
    if (!SDL_IntersectRect(&pass, &hole, &in)) return DrawStep(st, full);
    const SDL_Rect around[4] = {
        {pass.x, pass.y, pass.w, in.y - pass.y},
        {pass.x, in.y + in.h, pass.w, pass.y + pass.h - (in.y + in.h)},
        {pass.x, in.y, in.x - pass.x, in.h},
        {in.x + in.w, in.y, pass.x + pass.w - (in.x + in.w), in.h},
    };
    for (const SDL_Rect& r : around) {
        if (r.w <= 0 || r.h <= 0 || !SDL_HasIntersection(&st.bounds, &r)) continue;
        clip_ = r;
        SDL_RenderSetClipRect(r_, &clip_);
        DrawStep(st, full);
    }
    clip_ = pass;
    SDL_RenderSetClipRect(r_, &clip_);
}

// The part being drawn in the canvas's own colour. An opaque fill, not a
// blend: blending it costs the software renderer a pass per pixel.
void Painter::FillCanvas() {
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, kCanvasFill.r, kCanvasFill.g, kCanvasFill.b, 255);
    SDL_RenderFillRect(r_, &clip_);
}

// A copy drawn larger or smaller than its raster: SDL samples it from where
// the clip starts, so a part of it drawn alone would not match it drawn whole.
bool Painter::Scaled(const Item& it) {
    const Placement& p = it.p;
    if (std::abs(p.angle) > 0.01 || p.flip) return false;  // turned into a raster of its own first
    const auto off = [](float drawn, int raster) { return std::abs(drawn - static_cast<float>(raster)) >= 0.75f; };
    if (it.textReady && (off(it.textPart.w, it.textTex.w) || off(it.textPart.h, it.textTex.h))) return true;
    if (!it.img || !it.imgTex) return false;
    return it.img->preserveAspect || it.img->fillAmount < 1 || off(p.w, it.imgTex->w) || off(p.h, it.imgTex->h);
}

// Grows a part until every scaled copy that meets it lies within it, drawn
// whole: the items of a layer (first, count), else those drawn one by one.
bool Painter::GrowOverScaled(SDL_Rect& part, const Item* first, std::size_t count) {
    for (bool grown = true; grown;) {
        grown = false;
        const auto over = [&](const Item& it) {
            SDL_Rect both;
            if (!it.scaled || !SDL_IntersectRect(&it.bounds, &part, &both) || SDL_RectEquals(&both, &it.bounds)) return;
            SDL_UnionRect(&part, &it.bounds, &part);
            grown = true;
        };
        if (first)
            std::for_each(first, first + count, over);
        else
            for (const Step& st : steps_)
                if (st.kind == Step::kItem) over(items_[st.first]);
    }
    return true;
}

void Painter::Unite(SDL_Rect& into, const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    if (into.w <= 0 || into.h <= 0)
        into = r;
    else
        SDL_UnionRect(&into, &r, &into);
}

// The parts of the canvas whose picture changed since the last frame drawn:
// where an object was and where it is now, for every object added, gone,
// moved or changed. False when most of the canvas changed, or the order of
// drawing did (then the whole frame is drawn).
bool Painter::Changes(const std::vector<Shown>& was, const Item* now, std::size_t count, std::vector<SDL_Rect>& rects) {
    shownAt_.clear();
    for (std::size_t i = 0; i < was.size(); ++i) shownAt_[was[i].g] = i;
    kept_.assign(was.size(), 0);
    std::size_t last = 0;
    bool any = false;
    for (std::size_t k = 0; k < count; ++k) {
        const Item& it = now[k];
        const auto at = shownAt_.find(it.g);
        if (at == shownAt_.end()) {
            rects.push_back(it.bounds);
            continue;
        }
        if (any && at->second < last) return false;
        any = true;
        last = at->second;
        kept_[at->second] = 1;
        const Shown& before = was[at->second];
        if (before.hash == it.hash && SDL_RectEquals(&before.bounds, &it.bounds)) continue;
        // Only the background's time moved on: only its moving parts changed.
        if (it.video && before.look == it.look && SDL_RectEquals(&before.bounds, &it.bounds) &&
            VideoMotion(it, before.videoTime, rects))
            continue;
        rects.push_back(before.bounds);
        rects.push_back(it.bounds);
    }
    for (std::size_t i = 0; i < was.size(); ++i)
        if (!kept_[i]) rects.push_back(was[i].bounds);
    return true;
}

bool Painter::Damage(std::vector<SDL_Rect>& out) {
    std::vector<SDL_Rect>& rects = changedRects_;
    rects.clear();
    if (!Changes(shown_, items_.data(), items_.size(), rects)) return false;

    for (const SDL_Rect& r : rects) {
        SDL_Rect c;
        if (r.w <= 0 || r.h <= 0 || !SDL_IntersectRect(&r, &canvasClip_, &c)) continue;
        out.push_back(c);
    }
    // Many parts: first those that overlap or nearly touch become their box.
    for (bool merged = out.size() > kManyParts; merged;) {
        merged = false;
        for (std::size_t a = 0; a < out.size() && !merged; ++a)
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                SDL_Rect grown{out[a].x - 8, out[a].y - 8, out[a].w + 16, out[a].h + 16};
                if (!SDL_HasIntersection(&grown, &out[b])) continue;
                SDL_UnionRect(&out[a], &out[b], &out[a]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
                break;
            }
    }
    // Two parts become their box where it adds little; too many parts, the
    // pairs whose boxes add least.
    const auto areaOf = [](const SDL_Rect& r) { return static_cast<long long>(r.w) * r.h; };
    while (out.size() > 1) {
        std::size_t bestA = 0, bestB = 0;
        long long best = -1;
        for (std::size_t a = 0; a < out.size(); ++a)
            for (std::size_t b = a + 1; b < out.size(); ++b) {
                SDL_Rect box, both;
                SDL_UnionRect(&out[a], &out[b], &box);
                const long long shared = SDL_IntersectRect(&out[a], &out[b], &both) ? areaOf(both) : 0;
                const long long added = areaOf(box) - (areaOf(out[a]) + areaOf(out[b]) - shared);
                if (best < 0 || added < best) best = added, bestA = a, bestB = b;
            }
        SDL_Rect box;
        SDL_UnionRect(&out[bestA], &out[bestB], &box);
        if (out.size() <= kMaxPasses && best > std::max<long long>(kSmallWaste, areaOf(box) / 8)) break;
        out[bestA] = box;
        out.erase(out.begin() + static_cast<std::ptrdiff_t>(bestB));
    }
    for (SDL_Rect& r : out) GrowOverScaled(r, nullptr);
    long long area = 0;
    for (const SDL_Rect& r : out) area += static_cast<long long>(r.w) * r.h;
    return area * 4 < static_cast<long long>(canvasClip_.w) * canvasClip_.h * 3;
}

// An upright picture over the whole canvas that lets nothing through.
// Upright over the whole canvas, in full colour: it covers the canvas if its raster is opaque.
bool Painter::MayCover(const Item& it) const {
    const Placement& p = it.p;
    if (std::abs(p.angle) > 0.01) return false;
    const SDL_FRect rect{p.centre.x - p.w / 2, p.centre.y - p.h / 2, p.w, p.h};
    const auto clipX = static_cast<float>(canvasClip_.x), clipY = static_cast<float>(canvasClip_.y);
    if (rect.x > clipX || rect.y > clipY || rect.x + rect.w < clipX + static_cast<float>(canvasClip_.w) ||
        rect.y + rect.h < clipY + static_cast<float>(canvasClip_.h))
        return false;
    if (it.video) return true;
    return it.img && Byte(it.tint.a) == 255 && it.img->fillAmount >= 1 && !it.img->preserveAspect;
}

bool Painter::Covers(const Item& it) {
    if (!MayCover(it)) return false;
    const Placement& p = it.p;
    const auto opaque = [](const std::optional<CachedTexture>& t) {
        SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
        return t && t->tex && SDL_GetTextureBlendMode(t->tex, &mode) == 0 && mode == SDL_BLENDMODE_NONE;
    };
    const int w = static_cast<int>(std::lround(p.w)), h = static_cast<int>(std::lround(p.h));
    if (it.video) return opaque(sprites_.Get(VideoBack(it.video->clip), w, h, frames_));
    return it.img->sprite.empty() || opaque(it.imgTex);
}

void Painter::Collect(const GameObject& g, const Frame& f, std::vector<Item>& out) {
    if (!g.activeSelf() || g.destroyed()) return;
    const std::size_t start = out.size();
    Item it{};
    it.g = &g;
    for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get()))
            it.img = i;
        else if (auto* t = dynamic_cast<const Text*>(c.get()))
            it.text = t;
        else if (auto* v = dynamic_cast<const VideoPlayer*>(c.get()))
            it.video = v;
    }
    if ((it.img || it.text || it.video) && Place(g, f, it.p)) {
        if (it.img) it.button = g.GetComponent<Button>();
        it.hash = 0xcbf29ce484222325ULL;
        HashOwn(g, it.hash, &f);
        if (it.video) {
            it.look = 0xcbf29ce484222325ULL;
            HashOwn(g, it.look, &f, false);
            it.videoTime = VideoTime(*it.video);
        }
        // Rotated rects by their box; labels may overhang their rect.
        const double a = it.p.angle * kPi / 180.0;
        float hw = static_cast<float>(std::abs(it.p.w / 2 * std::cos(a)) + std::abs(it.p.h / 2 * std::sin(a)));
        float hh = static_cast<float>(std::abs(it.p.w / 2 * std::sin(a)) + std::abs(it.p.h / 2 * std::cos(a)));
        const SDL_Rect box{static_cast<int>(std::floor(it.p.centre.x - hw)) - 2,
                           static_cast<int>(std::floor(it.p.centre.y - hh)) - 2,
                           static_cast<int>(std::ceil(2 * hw)) + 4, static_cast<int>(std::ceil(2 * hh)) + 4};
        if (!SDL_IntersectRect(&box, &canvasClip_, &it.bounds)) it.bounds = {0, 0, 0, 0};
        out.push_back(it);
    }
    for (const auto& child : g.children()) Collect(*child, f.Of(g, *child), out);
    if (!layersOn_ || g.children().empty() || (g.transform.rotation == 0 && !spins_.count(&g))) return;
    Spin& s = spins_[&g];
    if (s.seen != draws_ - 1)
        s.turns = 0;
    else if (s.rotation != g.transform.rotation)
        ++s.turns;
    s.rotation = g.transform.rotation;
    s.seen = draws_;
    if (s.turns >= 2 && out.size() - start >= kMinGroupItems) runs_.push_back({&g, start, out.size() - start});
}

void Painter::DrawItem(Item& item, float dx, float dy) {
    Placement q = item.p;
    q.centre.x -= dx;
    q.centre.y -= dy;
    if (item.img) DrawImage(item, q);
    if (item.video) DrawVideo(*item.video, q);
    if (item.text && item.textReady) Blit(item.textTex.tex, nullptr, item.textPart, q, {1, 1, 1, item.text->color.a});
}

void Painter::Groups(const Item* first, std::size_t count, std::vector<SDL_Rect>& out) const {
    out.clear();
    for (std::size_t k = 0; k < count; ++k)
        if (first[k].bounds.w > 0 && first[k].bounds.h > 0) out.push_back(first[k].bounds);
    // Boxes that meet or nearly touch become one, until none does: an item then
    // lies within one box and meets no other.
    constexpr int kNear = 8;
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < out.size(); ++a)
            for (std::size_t b = a + 1; b < out.size();) {
                const SDL_Rect grown{out[a].x - kNear, out[a].y - kNear, out[a].w + 2 * kNear, out[a].h + 2 * kNear};
                if (!SDL_HasIntersection(&grown, &out[b])) {
                    ++b;
                    continue;
                }
                SDL_UnionRect(&out[a], &out[b], &out[a]);
                out.erase(out.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
            }
    }
}

bool Painter::DrawLayer(std::size_t index, const Item* first, std::size_t count) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    SDL_Rect b{0, 0, 0, 0};
    for (std::size_t k = 0; k < count; ++k) {
        Mix(h, first[k].hash);
        const SDL_Rect& r = first[k].bounds;
        if (r.w <= 0 || r.h <= 0) continue;
        if (b.w <= 0)
            b = r;
        else
            SDL_UnionRect(&b, &r, &b);
    }
    if (b.w <= 0 || b.h <= 0) return true;  // nothing of it is on the canvas
    Mix(h, b);
    if (index >= layers_.size()) layers_.resize(index + 1);
    Layer& layer = layers_[index];
    if (layer.hash != h || layer.pieces.empty()) {
        std::vector<SDL_Rect>& boxes = groupBoxes_;
        Groups(first, count, boxes);
        // The same objects in the same groups with a few of them changed (a
        // number marked): only where those were and are is drawn again.
        bool same = !layer.pieces.empty() && SDL_RectEquals(&layer.bounds, &b) && layer.pieces.size() == boxes.size();
        for (std::size_t i = 0; same && i < boxes.size(); ++i)
            same = SDL_RectEquals(&layer.pieces[i].bounds, &boxes[i]);
        changedRects_.clear();
        SDL_Rect changed{0, 0, 0, 0};
        if (same && Changes(layer.items, first, count, changedRects_))
            for (const SDL_Rect& r : changedRects_) Unite(changed, r);
        else
            same = false;
        if (!same) layer.pieces.resize(boxes.size());
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            Layer::Piece& piece = layer.pieces[i];
            const SDL_Rect& box = boxes[i];
            SDL_Rect part{0, 0, box.w, box.h}, inPiece;
            if (same) {
                if (!SDL_IntersectRect(&changed, &box, &inPiece)) continue;  // nothing of it changed
                if (GrowOverScaled(inPiece, first, count) && SDL_IntersectRect(&inPiece, &box, &inPiece) &&
                    static_cast<long long>(inPiece.w) * inPiece.h * 2 < static_cast<long long>(box.w) * box.h)
                    part = {inPiece.x - box.x, inPiece.y - box.y, inPiece.w, inPiece.h};
            }
            if (!piece.tex || piece.bounds.w != box.w || piece.bounds.h != box.h) {
                piece.tex.reset(
                    SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, box.w, box.h));
                if (!piece.tex) {
                    layer = {};
                    return false;
                }
            }
            piece.bounds = box;
            if (!DrawPiece(piece, part, first, count)) {
                layer = {};
                return false;
            }
        }
        layer.hash = h;
        layer.bounds = b;
        layer.items.clear();
        for (std::size_t k = 0; k < count; ++k) layer.items.push_back({first[k].g, first[k].hash, first[k].bounds});
        ++layersBuilt_;
    }
    for (const Layer::Piece& piece : layer.pieces)
        if (SDL_HasIntersection(&piece.bounds, &clip_)) SDL_RenderCopy(r_, piece.tex.get(), nullptr, &piece.bounds);
    return true;
}

// Redraws `part` of the piece (in its pixels) from the items that meet it.
bool Painter::DrawPiece(Layer::Piece& piece, const SDL_Rect& part, const Item* first, std::size_t count) {
    const SDL_Rect& box = piece.bounds;
    const bool whole = part.w == box.w && part.h == box.h;
    // Drawn onto clear pixels the run comes out premultiplied by its alpha;
    // divided back, it blends over what lies below as the items would.
    if (SDL_SetRenderTarget(r_, piece.tex.get()) != 0) return false;
    SDL_RenderSetClipRect(r_, &part);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderFillRect(r_, &part);
    const SDL_Rect onCanvas{part.x + box.x, part.y + box.y, part.w, part.h};
    for (std::size_t k = 0; k < count; ++k)
        if (SDL_HasIntersection(&first[k].bounds, &onCanvas))
            DrawItem(const_cast<Item&>(first[k]), static_cast<float>(box.x), static_cast<float>(box.y));
    // Read back, divided back and written back a band of rows at a time:
    // a redraw takes no memory of the layer's size.
    constexpr int kBand = 16;
    band_.resize(static_cast<std::size_t>(part.w) * kBand);
    // Over an opaque picture of the whole canvas every pixel is opaque: SDL's
    // blending leaves the alpha a level or two short there, the colour right.
    const bool covered = Covers(first[0]);
    bool read = true, opaque = true;
    for (int y = 0; y < part.h && read; y += kBand) {
        const SDL_Rect rows{part.x, part.y + y, part.w, std::min(kBand, part.h - y)};
        read = SDL_RenderReadPixels(r_, &rows, SDL_PIXELFORMAT_ARGB8888, band_.data(), part.w * 4) == 0;
        if (!read) break;
        for (std::size_t i = 0, n = static_cast<std::size_t>(part.w) * rows.h; i < n; ++i) {
            Uint32& p = band_[i];
            const Uint32 a = p >> 24;
            if (a == 255) continue;
            if (covered) {
                p |= 0xff000000u;
                continue;
            }
            opaque = false;
            if (a == 0) {
                p = 0;
                continue;
            }
            auto un = [a](Uint32 c) { return std::min<Uint32>(255, (c * 255 + a / 2) / a); };
            p = (a << 24) | (un((p >> 16) & 0xff) << 16) | (un((p >> 8) & 0xff) << 8) | un(p & 0xff);
        }
        read = SDL_UpdateTexture(piece.tex.get(), &rows, band_.data(), part.w * 4) == 0;
    }
    SDL_SetRenderTarget(r_, nullptr);
    SDL_RenderSetClipRect(r_, &clip_);
    if (!read) return false;
    // All opaque, it is copied, not blended.
    piece.opaque = opaque && (whole || piece.opaque);
    SDL_SetTextureBlendMode(piece.tex.get(), piece.opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    return true;
}

// The theme background and what lies under it (the first few objects, over
// the canvas's own colour): an opaque picture, copied whole each frame and
// drawn anew only when the background moves on or one of them changes.
void Painter::DrawVideoFrame(Item* first, std::size_t count) {
    const SDL_Rect b = canvasClip_;
    if (b.w <= 0 || b.h <= 0) return;
    std::uint64_t h = 0xcbf29ce484222325ULL, look = h;
    double time = 0;
    bool scaled = false;
    for (std::size_t k = 0; k < count; ++k) {
        Mix(h, first[k].hash);
        Mix(look, first[k].video ? first[k].look : first[k].hash);
        if (first[k].video) time = first[k].videoTime;
        scaled = scaled || first[k].scaled;
    }
    Mix(h, b);
    Mix(look, b);
    if (videoFrame_.hash != h || !videoFrame_.tex) {
        // Only the background moved on from the picture held: only where its
        // moving layer was and is now is drawn again.
        bool whole = scaled || videoDamage_.empty() || videoFrame_.look != look || videoFrame_.time != videoDamageFrom_;
        if (!videoFrame_.tex || videoFrame_.bounds.w != b.w || videoFrame_.bounds.h != b.h) {
            videoFrame_.tex.reset(SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, b.w, b.h));
            if (videoFrame_.tex) SDL_SetTextureBlendMode(videoFrame_.tex.get(), SDL_BLENDMODE_NONE);
            whole = true;
        }
        if (!videoFrame_.tex || SDL_SetRenderTarget(r_, videoFrame_.tex.get()) != 0) {
            videoFrame_ = {};
            FillCanvas();
            for (std::size_t k = 0; k < count; ++k) DrawItem(first[k], 0, 0);
            return;
        }
        const SDL_Rect pass = clip_;
        const SDL_Rect all{0, 0, b.w, b.h};
        const std::size_t parts = whole ? 1 : videoDamage_.size();
        for (std::size_t i = 0; i < parts; ++i) {
            if (whole) {
                clip_ = all;
            } else {
                const SDL_Rect r{videoDamage_[i].x - b.x, videoDamage_[i].y - b.y, videoDamage_[i].w,
                                 videoDamage_[i].h};
                if (!SDL_IntersectRect(&r, &all, &clip_)) continue;
            }
            SDL_RenderSetClipRect(r_, &clip_);
            FillCanvas();
            for (std::size_t k = 0; k < count; ++k)
                DrawItem(first[k], static_cast<float>(b.x), static_cast<float>(b.y));
        }
        clip_ = pass;
        SDL_SetRenderTarget(r_, nullptr);
        SDL_RenderSetClipRect(r_, &clip_);
        videoFrame_.hash = h;
        videoFrame_.look = look;
        videoFrame_.time = time;
        videoFrame_.bounds = b;
        ++layersBuilt_;
    }
    SDL_RenderCopy(r_, videoFrame_.tex.get(), nullptr, &videoFrame_.bounds);
}

Painter::Frame Painter::RootFrame(const GameObject& root) {
    const Vec2 canvas{Screen::kCanvasWidth, Screen::kCanvasHeight};
    return {root.WorldMatrixIn(Affine{}, canvas, {0, 0}), root.RectSizeIn(canvas)};
}

bool Painter::Place(const GameObject& g, const Frame& f, Placement& p) const {
    const Affine& m = f.m;
    const Vec2 size = f.size;
    const Vec2 pivot = g.transform.pivot;
    const Vec2 centre = m.Apply({size.x * (0.5f - pivot.x), size.y * (0.5f - pivot.y)});
    p.scaleX = std::hypot(m.a, m.b);
    p.scaleY = std::hypot(m.c, m.d);
    p.flip = m.a * m.d - m.b * m.c < 0;
    p.w = size.x * p.scaleX * box_.scale;
    p.h = size.y * p.scaleY * box_.scale;
    if (!(p.w >= 0.5f && p.h >= 0.5f) || !std::isfinite(p.w) || !std::isfinite(p.h)) return false;
    const Vec2 c = box_.ToPixels(centre);
    p.centre = {c.x, c.y};
    // Canvas turns counter-clockwise with y up; SDL turns clockwise with y down.
    p.angle = -std::atan2(m.b, m.a) * 180.0 / kPi;
    return std::isfinite(c.x) && std::isfinite(c.y);
}

std::uint64_t Painter::Signature() const {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    int w = 0, ht = 0;
    SDL_GetRendererOutputSize(r_, &w, &ht);
    Mix(h, w);
    Mix(h, ht);
    for (GameObject* root : Engine::AllRoots()) HashObject(*root, RootFrame(*root), h);
    return h;
}

// Follows Collect and hashes what each drawing call reads.
void Painter::HashObject(const GameObject& g, const Frame& f, std::uint64_t& h) const {
    if (!g.activeSelf() || g.destroyed()) return;
    HashOwn(g, h, &f);
    Mix(h, g.children().size());
    for (const auto& child : g.children()) HashObject(*child, f.Of(g, *child), h);
}

void Painter::HashOwn(const GameObject& g, std::uint64_t& h, const Frame* f, bool videoTime) const {
    Mix(h, &g);
    for (const auto& c : g.components()) {
        if (!c->enabled()) continue;
        if (auto* i = dynamic_cast<const Image*>(c.get())) {
            Mix(h, i->sprite);
            Mix(h, i->color);
            Mix(h, i->fillAmount);
            Mix(h, i->preserveAspect);
            if (auto* b = g.GetComponent<Button>()) Mix(h, b->StateTint());
        } else if (auto* t = dynamic_cast<const Text*>(c.get())) {
            Mix(h, t->text);
            Mix(h, t->color);
            Mix(h, t->fontSize);
            Mix(h, t->alignment);
            Mix(h, t->richText);
            Mix(h, t->bold);
        } else if (auto* v = dynamic_cast<const VideoPlayer*>(c.get())) {
            Mix(h, v->clip);
            if (videoTime) Mix(h, VideoTime(*v));
        } else {
            continue;
        }
        if (!f) continue;
        const Affine& m = f->m;
        const float geo[6] = {m.a, m.b, m.c, m.d, m.tx, m.ty};
        Mix(h, geo, sizeof geo);
        Mix(h, f->size);
        Mix(h, g.transform.pivot);
    }
}

void Painter::Blit(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& part, const Placement& p, Color tint) {
    if (!tex || tint.a <= 0) return;
    SDL_FRect dst{p.centre.x - p.w / 2 + part.x, p.centre.y - p.h / 2 + part.y, part.w, part.h};
    SDL_SetTextureColorMod(tex, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(tint.a));
    if (std::abs(p.angle) > 0.01 || p.flip) {
        // SDL truncates the unturned corner toward zero: where it lies left of
        // or above the target's origin (a turned picture in a layer) the copy
        // would land a pixel off the same copy onto the canvas. On whole
        // pixels, with the pivot kept, it lands the same in both.
        dst.x = std::floor(dst.x);
        dst.y = std::floor(dst.y);
        const SDL_FPoint pivot{p.centre.x - dst.x, p.centre.y - dst.y};
        SDL_RenderCopyExF(r_, tex, src, &dst, p.angle, &pivot, p.flip ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
        return;
    }
    // Upright and about the texture's own size: a plain copy on whole pixels,
    // which stays sharp and is much cheaper for the software renderer.
    int tw = 0, th = 0;
    if (src)
        tw = src->w, th = src->h;
    else
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
    if (std::abs(dst.w - static_cast<float>(tw)) < 0.75f && std::abs(dst.h - static_cast<float>(th)) < 0.75f)
        dst = {std::round(dst.x), std::round(dst.y), static_cast<float>(tw), static_cast<float>(th)};
    SDL_RenderCopyF(r_, tex, src, &dst);
}

void Painter::FillPart(const SDL_FRect& part, const Placement& p, Color c) {
    if (std::abs(p.angle) > 0.01) {
        Blit(white_.get(), nullptr, part, p, c);
        return;
    }
    // Upright fills skip texturing: a stretched copy costs the software renderer dearly.
    const SDL_FRect dst{p.centre.x - p.w / 2 + part.x, p.centre.y - p.h / 2 + part.y, part.w, part.h};
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    SDL_RenderFillRectF(r_, &dst);
}

void Painter::DrawPlaceholder(const Placement& p, float alpha) {
    const float border = std::max(1.0f, std::min(p.w, p.h) * 0.06f);
    FillPart({0, 0, p.w, p.h}, p, {0.35f, 0.36f, 0.40f, alpha});
    FillPart({border, border, p.w - 2 * border, p.h - 2 * border}, p, {0.62f, 0.63f, 0.66f, alpha});
}

// The picture's colour with its button's; false when no picture is drawn.
bool Painter::TintImage(Item& it) const {
    const Image& img = *it.img;
    it.tint = img.color;
    if (it.button) it.tint = Times(it.tint, it.button->StateTint());
    return it.tint.a > 0 && img.fillAmount > 0 && !img.sprite.empty();
}

// A new scene asks for many pictures in its first frame: made together, not
// one after another.
void Painter::MakeRastersAhead() {
    wanted_.clear();
    for (std::size_t k = items_.size(); k-- > 0;) {
        Item& it = items_[k];
        if (it.img && TintImage(it))
            wanted_.push_back({&it.img->sprite, static_cast<int>(std::lround(it.p.w)),
                               static_cast<int>(std::lround(it.p.h)), it.img->preserveAspect});
        if (MayCover(it)) break;  // what lies under it is likely hidden: made only if asked for
    }
    sprites_.MakeAhead(wanted_, frames_);
}

// Every picture on show is asked of the cache each frame, drawn or not, so
// the cache keeps what is on show.
void Painter::PrepareImage(Item& it) {
    const Image& img = *it.img;
    if (!TintImage(it)) return;
    it.imgTex = sprites_.Get(img.sprite, static_cast<int>(std::lround(it.p.w)), static_cast<int>(std::lround(it.p.h)),
                             frames_, img.preserveAspect);
    // The software renderer modulates in its slowest blitters: a steady tint goes into the raster.
    const SDL_Color tint{Byte(it.tint.r), Byte(it.tint.g), Byte(it.tint.b), Byte(it.tint.a)};
    if (layersOn_ && it.imgTex && (tint.r & tint.g & tint.b & tint.a) != 255)
        if (auto tinted = sprites_.Tinted(*it.imgTex, tint, frames_)) {
            it.imgTex = tinted;
            it.tinted = true;
        }
}

void Painter::DrawImage(const Item& it, const Placement& p) {
    const Image& img = *it.img;
    const Color tint = it.tint;
    const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
    if (tint.a <= 0 || fill <= 0) return;
    if (img.sprite.empty()) {
        FillPart({0, 0, p.w * fill, p.h}, p, tint);
        return;
    }
    const auto& tex = it.imgTex;
    if (!tex) {
        DrawPlaceholder(p, tint.a);
        return;
    }
    SDL_FRect area{0, 0, p.w, p.h};
    if (img.preserveAspect) {
        const auto texW = static_cast<float>(tex->w), texH = static_cast<float>(tex->h);
        const float s = std::min(p.w / texW, p.h / texH);
        area = {(p.w - texW * s) / 2, (p.h - texH * s) / 2, texW * s, texH * s};
    }
    const SDL_Rect src{0, 0, std::max(1, static_cast<int>(std::lround(static_cast<float>(tex->w) * fill))), tex->h};
    area.w *= fill;
    Blit(tex->tex, &src, area, p, it.tinted ? Color::White() : tint);
}

// Where the label's texture goes in the rect's unrotated frame.
bool Painter::PlaceText(const Text& t, const Placement& p, CachedTexture& tex, SDL_FRect& part) {
    if (t.color.a <= 0 || p.scaleY <= 0) return false;
    const float scale = box_.scale * p.scaleY;  // raster scale; a wider x scale stretches
    const float stretch = p.scaleX / p.scaleY;
    // A hair over, so a turning label's box, a float's rounding off a whole
    // pixel, keeps one raster instead of trading two.
    const int boxW = static_cast<int>(std::floor(p.w / stretch + 0.01f)),
              boxH = static_cast<int>(std::floor(p.h + 0.01f));
    const Vec2 units{p.w / (p.scaleX * box_.scale), p.h / (p.scaleY * box_.scale)};
    const auto got = texts_.Get(t, scale, boxW, boxH, frames_, units);
    if (!got || !got->tex) return false;
    tex = *got;
    const float tw = static_cast<float>(tex.w) * tex.scale * stretch, th = static_cast<float>(tex.h) * tex.scale,
                pad = static_cast<float>(tex.padX) * tex.scale * stretch;
    float x = 0, y = 0;
    switch (t.alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::MiddleLeft:
        case TextAnchor::LowerLeft: x = -pad; break;
        case TextAnchor::UpperRight:
        case TextAnchor::MiddleRight:
        case TextAnchor::LowerRight: x = p.w - tw + pad; break;
        default: x = (p.w - tw) / 2; break;
    }
    switch (t.alignment) {
        case TextAnchor::UpperLeft:
        case TextAnchor::UpperCenter:
        case TextAnchor::UpperRight: y = 0; break;
        case TextAnchor::LowerLeft:
        case TextAnchor::LowerCenter:
        case TextAnchor::LowerRight: y = p.h - th; break;
        default: y = (p.h - th) / 2; break;
    }
    part = {x, y, tw, th};
    return true;
}

// A label may overhang its rect: its bounds take in the texture where it is drawn.
void Painter::BoundText(Item& it) {
    it.textReady = PlaceText(*it.text, it.p, it.textTex, it.textPart);
    if (!it.textReady) return;
    const Placement& p = it.p;
    const SDL_FRect& t = it.textPart;
    const float ex = std::max(p.w / 2 - std::min(0.0f, t.x), std::max(p.w, t.x + t.w) - p.w / 2);
    const float ey = std::max(p.h / 2 - std::min(0.0f, t.y), std::max(p.h, t.y + t.h) - p.h / 2);
    const double a = p.angle * kPi / 180.0;
    const float hw = static_cast<float>(std::abs(ex * std::cos(a)) + std::abs(ey * std::sin(a)));
    const float hh = static_cast<float>(std::abs(ex * std::sin(a)) + std::abs(ey * std::cos(a)));
    const SDL_Rect box{static_cast<int>(std::floor(p.centre.x - hw)) - 2,
                       static_cast<int>(std::floor(p.centre.y - hh)) - 2, static_cast<int>(std::ceil(2 * hw)) + 4,
                       static_cast<int>(std::ceil(2 * hh)) + 4};
    SDL_Rect on;
    if (SDL_IntersectRect(&box, &canvasClip_, &on)) Unite(it.bounds, on);
}

SurfacePtr Painter::ReadBack() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(r_, &w, &h);
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) return nullptr;
    return s;
}

bool Painter::SavePng(SDL_Surface* s, const std::string& path) const {
    if (!s) return false;
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (IMG_SavePNG(s, path.c_str()) != 0) {
        Log::Error("Renderer: cannot write the screenshot " + path + ": " + IMG_GetError());
        return false;
    }
    return true;
}

}  // namespace engine::sdl
