#pragma once
// Internal: draws the object tree with an SDL_Renderer.
#include <cstdint>
#include <map>
#include <string>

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
}  // namespace engine

namespace engine::sdl {

class Painter {
public:
    explicit Painter(SDL_Renderer* r);
    // Clears the output and draws every active root, depth first, children
    // after parents, later siblings on top.
    void Draw();
    // A hash of everything Draw would put on the output; equal hashes mean an
    // equal picture, so a window can skip frames that would change nothing.
    std::uint64_t Signature() const;
    RenderStats Stats() const;
    const Letterbox& letterbox() const { return box_; }
    // The output as an ARGB surface, read back from the renderer.
    SurfacePtr ReadBack() const;
    bool SavePng(SDL_Surface* s, const std::string& path) const;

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
    void DrawColliders();
    bool Place(const GameObject& g, Placement& p) const;
    void DrawObject(const GameObject& g);
    void HashObject(const GameObject& g, std::uint64_t& h) const;
    void DrawImage(const GameObject& g, const Image& img, const Placement& p);
    void DrawText(const Text& t, const Placement& p);
    void DrawVideo(const VideoPlayer& v, const Placement& p);
    // The theme backgrounds drift slowly: 30 steps a second look smooth and let
    // a still table redraw at half the frame rate.
    static double VideoTime(const VideoPlayer& v);
    // Copies tex (its sub-rect src, or all) into the part `part` of the rect,
    // in the rect's unrotated frame, turning with the rect about its centre.
    void Blit(SDL_Texture* tex, const SDL_Rect* src, const SDL_FRect& part, const Placement& p, Color tint);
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
    long long frames_ = 0;
};

}  // namespace engine::sdl
