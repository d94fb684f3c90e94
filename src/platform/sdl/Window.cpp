#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>

#include "platform/Log.h"
#include "platform/Widgets.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Browser.h"
#include "platform/sdl/Input.h"
#include "platform/sdl/Painter.h"

namespace engine::sdl {

namespace {

constexpr double kMaxStep = 0.1;
// Pointer id of the Space key, apart from the mouse (0) and fingers (1+).
constexpr int kSpacePointer = 1001;

class WindowRenderer : public CanvasRenderer {
public:
    WindowRenderer(SDL_Renderer* r, bool software) : r_(r), painter_(r), software_(software) {
        painter_.UseLayers(software);
    }
    // A frame that would show the same picture is skipped, so a still screen
    // costs next to nothing; a redraw now and then covers a lost window buffer.
    void Render() override {
        const std::uint64_t sig = painter_.Signature();
        const Uint64 now = SDL_GetTicks64();
        ++stepped_;
        if (!stale_ && sig == shown_ && now - drawnAt_ < kRefreshMs) {
            painter_.Skip();
            return Report(now);
        }
        Draw();
        SDL_RenderPresent(r_);
        shown_ = sig;
        drawnAt_ = now;
        stale_ = false;
        ++presented_;
        Report(now);
    }
    void Invalidate() {
        stale_ = true;
        painter_.Invalidate();
    }
    bool Screenshot(const std::string& path) override {
        Draw();  // the back buffer is undefined after a present: draw it again
        SurfacePtr s = painter_.ReadBack();
        return s && painter_.SavePng(s.get(), path);
    }
    RenderStats Stats() const override { return painter_.Stats(); }
    std::uint64_t Signature() const override { return painter_.Signature(); }

private:
    void Draw() {
        // The software renderer draws on the window's surface, made anew when the window changes size.
        if (software_) painter_.SetOutput(SDL_GetWindowSurface(SDL_RenderGetWindow(r_)));
        painter_.Draw();
    }
    // With AMBER_FRAME_STATS set, the frame rate and each scene's first frame go
    // to the log, for the window benchmark.
    void Report(Uint64 now) {
        if (!stats_) return;
        const std::string scene = SceneManager::GetActiveScene().name;
        if (presented_ > 0 && scene != scene_) {
            scene_ = scene;
            Log::Info("Window: frame stats: first frame of " + scene + " at " + std::to_string(now) + " ms");
        }
        if (now - statsAt_ >= 5000) {
            Log::Info("Window: frame stats: " + std::to_string(stepped_) + " steps, " + std::to_string(presented_) +
                      " frames drawn in " + std::to_string(now - statsAt_) + " ms");
            statsAt_ = now;
            stepped_ = presented_ = 0;
        }
    }
    const bool stats_ = std::getenv("AMBER_FRAME_STATS") != nullptr;
    std::string scene_;
    Uint64 statsAt_ = SDL_GetTicks64();
    long long stepped_ = 0, presented_ = 0;
    static constexpr Uint64 kRefreshMs = 500;
    SDL_Renderer* r_;
    Painter painter_;
    const bool software_;
    std::uint64_t shown_ = 0;
    Uint64 drawnAt_ = 0;
    bool stale_ = true;
};

class Loop {
    using Clock = std::chrono::steady_clock;

public:
    Loop(SDL_Window* w, SDL_Renderer* r, WindowRenderer* canvas, const WindowOptions& o)
        : window_(w), renderer_(r), canvas_(canvas), options_(o) {}

    void UpdateScreen() {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer_, &w, &h);
        box_ = Letterbox::Fit(w, h);
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        pixelsPerPoint_ = ww > 0 ? static_cast<float>(w) / static_cast<float>(ww) : 1;
        if (options_.simulateScreen) return;  // the phone's screen stays what it is
        Screen::width = w;
        Screen::height = h;
        Screen::safeArea = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    }

    Vec2 FromWindow(float x, float y) const { return box_.ToCanvas(x * pixelsPerPoint_, y * pixelsPerPoint_); }
    Vec2 FromWindow(int x, int y) const { return FromWindow(static_cast<float>(x), static_cast<float>(y)); }

    // Escape is the phone's back key. Space presses and releases the deal
    // button, so holding it holds the button like a finger would.
    void Key(const SDL_KeyboardEvent& k, bool down) {
        if (k.repeat) return;
        if (k.keysym.sym == SDLK_ESCAPE || k.keysym.sym == SDLK_AC_BACK) {
            if (down) Engine::Back();
            return;
        }
        const char* target = k.keysym.sym == SDLK_SPACE ? "startButton" : nullptr;
        if (!target) return;
        const int id = kSpacePointer;
        if (down) {
            Vec2 c;
            if (ReachableByName(target, c)) {
                keyPress_[id] = c;
                Engine::PointerDown(c, id);
            }
        } else if (auto it = keyPress_.find(id); it != keyPress_.end()) {
            const Vec2 c = it->second;
            keyPress_.erase(it);
            Engine::PointerUp(c, id);
        }
    }

    int FingerId(SDL_FingerID f, bool release) {
        auto it = fingers_.find(f);
        int id;
        if (it != fingers_.end()) {
            id = it->second;
        } else {
            id = 1;
            for (bool taken = true; taken; ++id) {
                taken = false;
                for (auto& [k, v] : fingers_) taken = taken || v == id;
                if (!taken) break;
            }
            fingers_[f] = id;
        }
        if (release) fingers_.erase(f);
        return id;
    }

    // False when the game should end.
    bool Events() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: Engine::ApplicationQuit(); return false;
                case SDL_WINDOWEVENT:
                    switch (e.window.event) {
                        case SDL_WINDOWEVENT_SIZE_CHANGED:
                            UpdateScreen();
                            canvas_->Invalidate();
                            break;
                        case SDL_WINDOWEVENT_EXPOSED: canvas_->Invalidate(); break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: Engine::ApplicationFocus(true); break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: Engine::ApplicationFocus(false); break;
                        case SDL_WINDOWEVENT_MINIMIZED: SetPaused(true); break;
                        case SDL_WINDOWEVENT_RESTORED:
                            SetPaused(false);
                            canvas_->Invalidate();
                            break;
                        default: break;
                    }
                    break;
                case SDL_APP_WILLENTERBACKGROUND: SetPaused(true); break;
                case SDL_APP_DIDENTERFOREGROUND: SetPaused(false); break;
                case SDL_MOUSEBUTTONDOWN:
                case SDL_MOUSEBUTTONUP:
                    // Touches arrive as finger events; SDL's mouse copies of them are dropped.
                    if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                    if (e.type == SDL_MOUSEBUTTONDOWN)
                        Engine::PointerDown(FromWindow(e.button.x, e.button.y), 0);
                    else
                        Engine::PointerUp(FromWindow(e.button.x, e.button.y), 0);
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERUP: {
                    int ww = 0, wh = 0;
                    SDL_GetWindowSize(window_, &ww, &wh);
                    const Vec2 p =
                        FromWindow(e.tfinger.x * static_cast<float>(ww), e.tfinger.y * static_cast<float>(wh));
                    const bool up = e.type == SDL_FINGERUP;
                    const int id = FingerId(e.tfinger.fingerId, up);
                    if (up)
                        Engine::PointerUp(p, id);
                    else
                        Engine::PointerDown(p, id);
                    break;
                }
                case SDL_KEYDOWN: Key(e.key, true); break;
                case SDL_KEYUP: Key(e.key, false); break;
                default: break;
            }
        }
        return true;
    }

    // Sleeps up to `ms`, but a press, a release or a key ends the sleep, so a tap
    // is answered in the next step rather than after the frame's rest. Pointer
    // motion, which nothing reads, would wake the loop at the mouse's rate: it
    // is dropped instead.
    static void Rest(Uint32 ms) {
        const Uint64 end = SDL_GetTicks64() + ms;
        for (Uint64 now = SDL_GetTicks64(); now < end; now = SDL_GetTicks64()) {
            SDL_FlushEvent(SDL_MOUSEMOTION);
            SDL_FlushEvent(SDL_FINGERMOTION);
            if (SDL_WaitEventTimeout(nullptr, static_cast<int>(end - now)) == 0) return;
            if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) >
                SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_MOUSEMOTION, SDL_MOUSEMOTION) +
                    SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FINGERMOTION, SDL_FINGERMOTION))
                return;
        }
    }

    void SetPaused(bool paused) {
        if (paused == paused_) return;
        paused_ = paused;
        Engine::ApplicationPause(paused);
    }

    // One frame: events, then a step unless paused; false when the game should end.
    bool Frame() {
        if (!Events() || Engine::quitRequested) return false;
        frameStart_ = Clock::now();
        if (paused_) return true;
        const double dt = std::min(std::chrono::duration<double>(frameStart_ - last_).count(), kMaxStep);
        last_ = frameStart_;
        Engine::Step(dt);
        return true;
    }

    // True when the frames have ended; false when the browser runs them from now on.
    bool Run() {
        last_ = Clock::now();
#ifdef __EMSCRIPTEN__
        RunInBrowser([this] { return Frame(); });
        return false;
#else
        std::string scene = SceneManager::GetActiveScene().name;
        while (Frame()) {
            if (paused_) {  // minimised: no frames, and no CPU spent waiting
                SDL_WaitEventTimeout(nullptr, 100);
                last_ = Clock::now();
                continue;
            }
            // A new scene's first frame is drawn at once, not a frame later.
            if (std::string now = SceneManager::GetActiveScene().name; now != scene) {
                scene = std::move(now);
                continue;
            }
            // Vsync paces by itself; without it, or when a driver ignores it
            // (a virtual display), sleep out the rest of the frame.
            const double spent = std::chrono::duration<double>(Clock::now() - frameStart_).count();
            constexpr double kFrame = 1.0 / 60;
            if (spent < kFrame - 0.001) Rest(static_cast<Uint32>((kFrame - spent) * 1000));
        }
        return true;
#endif
    }

private:
    SDL_Window* window_;
    SDL_Renderer* renderer_;
    WindowRenderer* canvas_;
    WindowOptions options_;
    Letterbox box_;
    float pixelsPerPoint_ = 1;
    bool paused_ = false;
    Clock::time_point last_, frameStart_;
    std::map<int, Vec2> keyPress_;
    std::map<SDL_FingerID, int> fingers_;
};

bool HasRenderNode() {
#ifdef __linux__
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator("/dev/dri", ec))
        if (e.path().filename().string().rfind("renderD", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}

// GL_RENDERER of an OpenGL renderer's context (current once the renderer is
// made); empty for other renderers.
std::string OpenGlRendererName(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0) return "";
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    return name ? reinterpret_cast<const char*>(name) : "";
}

}  // namespace

GameObject* ReachableByName(const std::string& name, Vec2& centre) {
    GameObject* found = nullptr;
    std::function<void(GameObject*)> visit = [&](GameObject* g) {
        if (found || !g->activeSelf() || g->destroyed()) return;
        if (g->name == name) {
            const Vec2 c = g->WorldRect().Center();
            if (Engine::Raycast(c) == g) {
                found = g;
                centre = c;
                return;
            }
        }
        for (auto& k : g->children()) visit(k.get());
    };
    for (auto* r : Engine::AllRoots()) visit(r);
    return found;
}

int RunWindow(const WindowOptions& options, const std::function<void()>& boot) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || SDL_GetNumVideoDisplays() < 1) {
        std::cerr << "amberdraw: no display available\n";
        Log::Info(std::string("Window: ") + SDL_GetError());
        SDL_Quit();
        return 1;
    }
    int exitCode = 0;
    {
        // What the frames use lives on the heap: a browser runs them after this call has returned.
        struct Running {
            Libraries libs;
            WindowPtr window;
            RendererPtr renderer;
            std::unique_ptr<MixerAudio> audio;
            std::unique_ptr<WindowRenderer> canvas;
            std::unique_ptr<Loop> loop;
        };
        auto running = std::make_unique<Running>();
        Libraries& libs = running->libs;
        int w = options.width, h = options.height;
        SDL_Rect usable;
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0)
            std::tie(w, h) = FitWindow(w, h, usable.w * 9 / 10, usable.h * 9 / 10);
        auto openWindow = [&] {
            return WindowPtr(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w,
                                              h, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
        };
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
        const RendererPlan plan =
            PlanRenderer(std::getenv("SDL_RENDER_DRIVER"), std::getenv("LIBGL_ALWAYS_SOFTWARE"), HasRenderNode());
        std::string why = plan.reason;
        WindowPtr& window = running->window;
        RendererPtr& renderer = running->renderer;
        if (plan.tryGpu && (window = openWindow())) {
            renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
            const std::string gl = renderer ? OpenGlRendererName(renderer.get()) : "";
            if (!renderer) {
                why = std::string("no GPU renderer: ") + SDL_GetError();
            } else if (!plan.forced && IsSoftwareOpenGl(gl)) {
                why = "OpenGL is " + gl + ", a software rasteriser";
                renderer.reset();
                window.reset();  // its framebuffer would stay on OpenGL
            }
        }
        bool software = false;
        if (!renderer) {
            // The window's pixels go straight to the display, not through OpenGL.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            if (!window) window = openWindow();
            if (window) renderer.reset(SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_SOFTWARE));
            software = true;
        }
        if (!window || !renderer || !libs.ok()) {
            std::cerr << "amberdraw: no display available\n";
            Log::Info(std::string("Window: ") + SDL_GetError());
            exitCode = 1;
        } else {
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(renderer.get(), &info);
            const bool vsync = info.flags & SDL_RENDERER_PRESENTVSYNC;
            Log::Info(std::string("Window: ") + std::to_string(w) + "x" + std::to_string(h) + ", renderer " +
                      info.name +
                      (software ? ", framebuffer acceleration off (" + why + ")" : std::string(" on the GPU")) +
                      (vsync ? ", vsync" : ", no vsync"));
            if (options.simulateScreen) {
                Screen::width = options.width;
                Screen::height = options.height;
                Screen::safeArea = SimulatedSafeArea(options.width, options.height);
            }
            running->audio = MixerAudio::Open();
            if (running->audio) SetAudioBackend(running->audio.get());
            running->canvas = std::make_unique<WindowRenderer>(renderer.get(), software);
            Engine::SetRenderer(running->canvas.get());
            running->loop = std::make_unique<Loop>(window.get(), renderer.get(), running->canvas.get(), options);
            Loop& loop = *running->loop;
            loop.UpdateScreen();
            if (boot) boot();
            if (!loop.Run()) {
                running.release();  // the page runs the frames from now on
                return 0;
            }
            // The scene goes before what it draws with and plays on.
            Engine::Reset();
            Engine::SetRenderer(nullptr);
            SetAudioBackend(nullptr);
        }
    }
    SDL_Quit();
    return exitCode;
}

}  // namespace engine::sdl
