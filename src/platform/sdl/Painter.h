#pragma once
// Internal: draws the object tree with an SDL_Renderer.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/GameObject.h"
#include "platform/sdl/Layout.h"
#include "platform/sdl/Renderer.h"
#include "platform/sdl/SdlCommon.h"
#include "platform/sdl/SpriteCache.h"
#include "platform/sdl/TextCache.h"

namespace engine {
class Image;
class Text;
class VideoPlayer;
class Button;
}  // namespace engine

namespace engine::sdl {

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    // Clears the output and draws every active root, depth first, children
    // after parents, later siblings on top.
    void Draw();
    // A frame whose picture did not change and is not drawn: caches still age.
    void Skip();
    // A hash of everything Draw would put on the output; equal hashes mean an
    // equal picture, so a window can skip frames that would change nothing.
    std::uint64_t Signature() const;
    RenderStats Stats() const;
    const Letterbox& letterbox() const { return box_; }
    // The output as an ARGB surface, read back from the renderer.
    SurfacePtr ReadBack() const;
    bool SavePng(SDL_Surface* s, const std::string& path) const;
    // Compose what stays still into cached layers (the software renderer,
    // where every copied pixel costs); off, every object is drawn each frame.
    // Also, where the output keeps its picture between frames, only what
    // changed is drawn again. After this the next frame is drawn whole (the
    // output was lost, or another picture went over it).
    void UseLayers(bool on) { layersOn_ = on; }
    // The surface the renderer draws on, when it is a software renderer's:
    // a copy of our own may go straight into it. Null: only through the renderer.
    void SetOutput(SDL_Surface* s) { output_ = s; }
    void Invalidate() { shownValid_ = false; }

private:
    // The object's rect on the output: centre, unrotated pixel size, rotation
    // for SDL (degrees clockwise), mirrored when the transform flips it.
    struct Placement {
        SDL_FPoint centre;
        float w, h;
        float scaleX, scaleY;  // world scale lengths
        double angle;
        bool flip;
    };
    // Drops what was not used for a while, and gives the heap's free pages back now and then.
    void Age();
    void DrawColliders();
    // An object's world matrix and size, made once per walk down the tree.
    struct Frame {
        Affine m;
        Vec2 size;
        // Its child's, from this one's.
        Frame Of(const GameObject& parent, const GameObject& child) const {
            return {child.WorldMatrixIn(m, size, parent.transform.pivot), child.RectSizeIn(size)};
        }
    };
    static Frame RootFrame(const GameObject& root);
    bool Place(const GameObject& g, const Frame& f, Placement& p) const;
    // One object's drawing, in tree order, with a hash of what it reads.
    struct Item {
        const GameObject* g = nullptr;
        const Image* img = nullptr;
        const Text* text = nullptr;
        const VideoPlayer* video = nullptr;
        const Button* button = nullptr;  // its picture's tint
        Placement p{};
        std::uint64_t hash = 0;
        std::uint64_t look = 0;  // a background's hash but for its time
        double videoTime = 0;
        SDL_Rect bounds{};   // on the output, clipped to the canvas
        bool still = false;  // unchanged for a few frames
        bool textReady = false;
        CachedTexture textTex{};
        SDL_FRect textPart{};  // in the rect's unrotated frame
        Color tint{};          // the picture's, with its button's
        std::optional<CachedTexture> imgTex;
        bool tinted = false;  // imgTex has the tint in it
        bool scaled = false;  // drawn at another size than its raster's
    };
    // One drawing call of a frame: the background frame, a layer or an object.
    struct Step {
        enum Kind { kVideo, kLayer, kItem, kGroup } kind;
        std::size_t first, count, layer;
        SDL_Rect bounds;
        // Still over a turning group (its index + 1): within the group's
        // square it is in the group's raster over it, drawn here only outside.
        std::size_t over = 0;
    };
    void DrawStep(const Step& st, bool full);
    void DrawAround(const Step& st, const SDL_Rect& hole, bool full);
    // What the last frame drawn showed, object by object.
    struct Shown {
        const GameObject* g;
        std::uint64_t hash;
        SDL_Rect bounds;
        std::uint64_t look = 0;
        double videoTime = 0;
    };
    bool Damage(std::vector<SDL_Rect>& out);
    // Where `now` differs from what `was` showed: the bounds of every object
    // added, gone, moved or changed, before and after. False when the objects
    // kept are in another order.
    bool Changes(const std::vector<Shown>& was, const Item* now, std::size_t count, std::vector<SDL_Rect>& rects);
    bool MayCover(const Item& it) const;
    bool Covers(const Item& it);
    static void Unite(SDL_Rect& into, const SDL_Rect& r);
    static bool Scaled(const Item& it);
    bool GrowOverScaled(SDL_Rect& part, const Item* first, std::size_t count = 0);
    static std::string VideoBack(const std::string& clip);
    void BoundText(Item& it);
    bool PlaceText(const Text& t, const Placement& p, CachedTexture& tex, SDL_FRect& part);
    void Collect(const GameObject& g, const Frame& f, std::vector<Item>& out);
    void DrawItem(Item& item, float dx, float dy);
    // A run of still items as one texture over their bounds; false when it
    // cannot be made (then the items are drawn one by one).
    bool DrawLayer(std::size_t index, const Item* first, std::size_t count);
    void HashObject(const GameObject& g, const Frame& f, std::uint64_t& h) const;
    // Without a frame, no geometry.
    void HashOwn(const GameObject& g, std::uint64_t& h, const Frame* f, bool videoTime = true) const;
    // What a subtree shows relative to its root: looks and local transforms.
    void HashLocal(const GameObject& g, std::uint64_t& h, bool root) const;
    void DrawVideoFrame(Item* first, std::size_t count);
    bool TintImage(Item& it) const;
    void MakeRastersAhead();
    void PrepareImage(Item& it);
    void DrawImage(const Item& it, const Placement& p);
    void DrawVideo(const VideoPlayer& v, const Placement& p);
    // Where the background's picture differs between two of its times, at the
    // same place: its moving layer's parts then and now. False when that is
    // not known (then all of it changed).
    bool VideoMotion(const Item& it, double from, std::vector<SDL_Rect>& out);
    // A theme's moving front layer kept only where it is not clear: bands of
    // its rows, each a texture of its own (the beach's clouds and waves take
    // under half its rows), and the parts of them that are not clear.
    struct Front {
        std::string sprite;
        int w = 0, h = 0;  // its raster's size, the size it is drawn at
        struct Band {
            TexturePtr tex;
            int y = 0, h = 0;
        };
        std::vector<Band> bands;
        std::vector<SDL_Rect> parts;  // in its pixels
        long long seen = 0;
    };
    // The front layer drawn at w x h; null when it is missing or its raster
    // is not made at that size yet (then `whole` is that raster, if any).
    const Front* FrontOf(const std::string& sprite, int w, int h, std::optional<CachedTexture>& whole);
    // The theme backgrounds drift slowly, at a rate of their own: 12 steps a
    // second (a pixel or two each) look smooth and let a still table redraw
    // one frame in five.
    static constexpr double kVideoSteps = 12;
    static double VideoTime(const VideoPlayer& v);
    // Copies tex (its sub-rect src, or all) into the part `part` of the rect,
    // in the rect's unrotated frame, turning with the rect about its centre.
    void Blit(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& part, const Placement& p, Color tint);
    void FillCanvas();
    void FillPart(const SDL_FRect& part, const Placement& p, Color c);
    void DrawPlaceholder(const Placement& p, float alpha);
    SDL_Texture* Gradient(const std::string& clip, Color top, Color bottom);

    SDL_Renderer* r_;
    Letterbox box_;
    SpriteCache sprites_;
    TextCache texts_;
    TexturePtr white_;
    std::map<std::string, TexturePtr> gradients_;  // stand-ins of missing theme pictures
    SDL_Rect canvasClip_{};
    SDL_Rect clip_{};  // of the part being drawn
    static constexpr std::size_t kMaxPasses = 12;
    static constexpr std::size_t kMinGroupItems = 6;
    static constexpr std::size_t kManyParts = 32;
    static constexpr long long kSmallWaste = 48 * 48;  // pixels a pass costs about as much as
    std::vector<Step> steps_;
    std::vector<SDL_Rect> passes_;
    std::vector<Shown> shown_;
    std::unordered_map<const GameObject*, std::size_t> shownAt_;
    std::vector<char> kept_;
    std::vector<SDL_Rect> changedRects_;
    bool shownValid_ = false;
    int shownW_ = 0, shownH_ = 0;
    long long lastDraw_ = 0;  // the clock at the last drawn frame
    long long frames_ = 0;    // drawn or skipped: the caches' clock
    long long draws_ = 0;

    bool layersOn_ = false;
    SDL_Surface* output_ = nullptr;
    std::vector<Item> items_;
    std::vector<SpriteCache::Wanted> wanted_;
    struct Track {
        std::uint64_t hash = 0;
        long long since = 0;  // the clock when it last changed
        long long seen = 0;   // the draw it was last in
        int changes = 0;      // since it was last still for a while
        bool still = false;
    };
    std::unordered_map<const GameObject*, Track> tracks_;
    // A run of still objects drawn once into textures: one for each group of
    // them that lies apart from the rest, so the clear space between groups
    // (most of a run that spans the table) takes no memory and no blending.
    struct Layer {
        std::uint64_t hash = 0;
        SDL_Rect bounds{};
        struct Piece {
            SDL_Rect bounds{};
            TexturePtr tex;
            bool opaque = false;
        };
        std::vector<Piece> pieces;  // apart from one another
        std::vector<Shown> items;   // what it was drawn from
    };
    // The boxes of the items' groups that lie apart: no box meets another.
    void Groups(const Item* first, std::size_t count, std::vector<SDL_Rect>& out) const;
    bool DrawPiece(Layer::Piece& piece, const SDL_Rect& part, const Item* first, std::size_t count);
    std::vector<Layer> layers_;
    std::vector<Uint32> band_;  // rows of a layer read back
    std::vector<SDL_Rect> groupBoxes_;
    // An object that turns from frame to frame with what hangs under it still
    // relative to it (a wheel): its objects are drawn once, unturned, into a
    // raster, and that raster is turned each frame by one affine copy instead
    // of each object being rotated by the renderer.
    struct Spin {
        float rotation = 0;
        long long seen = 0;
        int turns = 0;  // draws in a row it has turned in (kept once it stops)
    };
    std::unordered_map<const GameObject*, Spin> spins_;
    struct Run {
        const GameObject* g;
        std::size_t first, count;
    };
    std::vector<Run> runs_;
    struct Group {
        const GameObject* g = nullptr;
        std::uint64_t hash = 0;
        int w = 0, h = 0;            // the raster, a square about the turning point
        float radius = 0;            // of the disc its objects lie within
        std::vector<Uint32> pixels;  // premultiplied, with a clear border
        std::uint64_t turned = 0;    // what out shows: angle and place
        SDL_Rect box{};              // where out goes on the output: the disc's square
        std::vector<Uint32> out;     // turned, premultiplied
        bool ready = false;          // out is this frame's
        bool composed = false;       // in this pass
        // What lies still over it within its square, premultiplied, and of
        // each row the pixels that are not clear.
        std::vector<Uint32> over;
        std::vector<std::pair<int, int>> overSpans;
        std::uint64_t overHash = 0;
        bool overReady = false;
        // Of out's rows, the pixels within reach of the turning point.
        std::vector<std::pair<int, int>> spans;
        TexturePtr tex;
        int texW = 0, texH = 0;
        long long changedAt = 0;
        int streak = 0;  // frames in a row its look changed
    };
    std::vector<Group> groups_;
    SDL_Rect GroupBox(const GameObject& g, std::size_t first, std::size_t count, SDL_FPoint& origin, double& angle,
                      float& radius) const;
    // Its raster made again if its look changed, and turned for this frame;
    // false when it is drawn piece by piece instead.
    bool PrepareGroup(std::size_t index, const GameObject& g, std::size_t first, std::size_t count);
    bool DrawGroup(std::size_t index);
    bool Compose(Group& gr);
    // The items of steps [from, to) into the group's raster over it; false when it cannot be made.
    bool PrepareOver(std::size_t index, std::size_t from, std::size_t to);
    static void Turn(const Group& gr, double angle, SDL_FPoint origin, std::vector<Uint32>& out,
                     std::vector<std::pair<int, int>>& spans, const SDL_Rect& box);
    long long layersBuilt_ = 0;
    // The theme background drawn into a texture of its own, redrawn only when
    // its picture moves on.
    struct VideoFrame {
        std::uint64_t hash = 0;
        SDL_Rect bounds{};
        TexturePtr tex;
        std::uint64_t look = 0;
        double time = 0;
    } videoFrame_;
    // This frame's parts where only the background moved, from the time the
    // background frame shows; empty when not known.
    std::vector<SDL_Rect> videoDamage_;
    double videoDamageFrom_ = 0;
    std::vector<Front> fronts_;
};

}  // namespace engine::sdl
