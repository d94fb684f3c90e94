// CPU time of one frame of each screen, drawn by the software renderer at
// 1280x720 (the off-screen path scripts use; a window draws the same way with
// SDL's software renderer): the lobby, the keno table idle and during a draw,
// each mini-game.
// Also the way to the first frame (splash, lobby) with cold caches, and what a
// long session leaves in memory.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "GameScenes.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "lobby/LobbyManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/sdl/Audio.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Renderer.h"
#include "table/ButtonManager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

void Step() {
    Clock::Advance(kFrame);
    Engine::Step(kFrame);
}

void Steps(int n) {
    for (int i = 0; i < n; ++i) Step();
}

void Deal() {
    if (auto* table = KenoGameManager::SharedInstance())
        if (auto* bar = table->gameObject()->GetComponent<ButtonManager>()) bar->OnDealPressed(false);
}

// Resident set size in MB, from /proc.
double ResidentMb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

// A fresh headless game with an off-screen renderer; frames are drawn by the
// benchmark, not inside the engine's step.
std::unique_ptr<IRenderer> Start(int w = 1280, int h = 720) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetQuiet(true);
    Engine::Reset();
    Settings::Close();
    Clock::SetVirtual(1'700'000'000.0);
    Random::Seed(5);
    app::RegisterGameScenes();
    auto renderer = sdl::CreateOffscreenRenderer(w, h);
    Engine::SetRenderer(nullptr);
    return renderer;
}

void OpenTable(CurrentThemeType theme) {
    Engine::LoadSceneNow("keno");
    if (auto* wallet = GameStateManager::Instance()) {
        wallet->currentTheme = theme;
        wallet->gameCoins = 1e6f;  // enough for every round a benchmark deals
    }
    Engine::LoadSceneNow("keno");
    Steps(120);  // past the loading panel
}

long long Made(IRenderer& r) {
    auto* c = dynamic_cast<sdl::CanvasRenderer*>(&r);
    return c ? c->Stats().texturesCreated : 0;
}
int Cached(IRenderer& r) {
    auto* c = dynamic_cast<sdl::CanvasRenderer*>(&r);
    return c ? c->Stats().texturesCached : 0;
}

// Draws one frame after each step; `between` runs untimed before each step.
template <class F>
void TimeFrames(benchmark::State& state, IRenderer& renderer, F between) {
    renderer.Render();  // rasterise once: the frames below are the steady state
    const long long madeBefore = Made(renderer);
    auto* canvas = dynamic_cast<sdl::CanvasRenderer*>(&renderer);
    const long long drawnBefore = canvas ? canvas->Stats().framesDrawn : 0;
    const long long layersBefore = canvas ? canvas->Stats().layersBuilt : 0;
    long long frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        between(frame++);
        Step();
        state.ResumeTiming();
        renderer.Render();
    }
    // Rasters made during the frames (new labels, new sizes): few, or the caches miss.
    state.counters["made/frame"] = static_cast<double>(Made(renderer) - madeBefore) / static_cast<double>(frame);
    state.counters["cached"] = Cached(renderer);
    if (canvas) {
        // Frames whose picture changed, and cached layers redrawn, per frame.
        state.counters["drawn/frame"] =
            static_cast<double>(canvas->Stats().framesDrawn - drawnBefore) / static_cast<double>(frame);
        state.counters["layers/frame"] =
            static_cast<double>(canvas->Stats().layersBuilt - layersBefore) / static_cast<double>(frame);
    }
}

void BM_RenderLobby(benchmark::State& state) {
    auto renderer = Start();
    if (!renderer) return state.SkipWithError("no off-screen renderer");
    Engine::LoadSceneNow("Lobby");
    Steps(120);
    TimeFrames(state, *renderer, [](long long) {});
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_RenderLobby)->Unit(benchmark::kMillisecond);

void BM_RenderKenoTableIdle(benchmark::State& state) {
    auto renderer = Start();
    if (!renderer) return state.SkipWithError("no off-screen renderer");
    OpenTable(CurrentThemeType::kBeach);
    TimeFrames(state, *renderer, [](long long) {});
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_RenderKenoTableIdle)->Unit(benchmark::kMillisecond);

// The beach theme's moving background, the board with its marks, balls
// falling into the tray.
void BM_RenderKenoTableDuringDraw(benchmark::State& state) {
    auto renderer = Start();
    if (!renderer) return state.SkipWithError("no off-screen renderer");
    OpenTable(CurrentThemeType::kBeach);
    long long rounds = 0;
    TimeFrames(state, *renderer, [&](long long frame) {
        // A draw lasts about nine seconds; deal again well inside each one's end.
        if (frame % 420 == 0) {
            Deal();
            ++rounds;
            Steps(30);  // the first balls are moving
        }
    });
    state.counters["rounds"] = static_cast<double>(rounds);
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_RenderKenoTableDuringDraw)->Unit(benchmark::kMillisecond);

// From nothing to the splash's first frame, audio included: what the player
// waits through between the start and the first pixels (less the process's
// own loading). Every iteration starts with empty caches.
void BM_StartToSplashDrawn(benchmark::State& state) {
    for (auto _ : state) {
        auto renderer = Start();
        if (!renderer) return state.SkipWithError("no off-screen renderer");
        auto audio = sdl::MixerAudio::Open();
        if (audio) SetAudioBackend(audio.get());
        Engine::LoadSceneNow("Splash");
        Step();
        renderer->Render();
        state.PauseTiming();
        Engine::Reset();
        SetAudioBackend(nullptr);
        audio.reset();
        renderer.reset();
        state.ResumeTiming();
    }
    Clock::SetReal();
}
BENCHMARK(BM_StartToSplashDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

// Play pressed on a drawn splash: the lobby built and its first frame drawn.
void BM_PlayToLobbyDrawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto renderer = Start();
        if (!renderer) return state.SkipWithError("no off-screen renderer");
        auto audio = sdl::MixerAudio::Open();
        if (audio) SetAudioBackend(audio.get());
        Engine::LoadSceneNow("Splash");
        Step();
        renderer->Render();
        state.ResumeTiming();
        Engine::LoadSceneNow("Lobby");
        Step();
        renderer->Render();
        state.PauseTiming();
        Engine::Reset();
        SetAudioBackend(nullptr);
        audio.reset();
        renderer.reset();
        state.ResumeTiming();
    }
    Clock::SetReal();
}
BENCHMARK(BM_PlayToLobbyDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

// A long session in virtual time, every frame drawn at 1280x720: each lap
// visits the lobby, opens the next theme's table, plays two draws and goes
// home. What the renderer holds and the resident size must not grow with laps.
void BM_LongSessionMemory(benchmark::State& state) {
    auto renderer = Start();
    if (!renderer) return state.SkipWithError("no off-screen renderer");
    const CurrentThemeType themes[] = {CurrentThemeType::kBeach, CurrentThemeType::kAqua, CurrentThemeType::kChristmas};
    auto lap = [&](int i) {
        Engine::LoadSceneNow("Lobby");
        for (int f = 0; f < 90; ++f) Step(), renderer->Render();
        OpenTable(themes[i % 3]);
        for (int d = 0; d < 2; ++d) {
            Deal();
            for (int f = 0; f < 420; ++f) Step(), renderer->Render();
        }
    };
    lap(0);
    const double rssAfterFirst = ResidentMb();
    const int cachedAfterFirst = Cached(*renderer);
    int laps = 1;
    for (auto _ : state) lap(laps++);
    state.counters["laps"] = laps;
    state.counters["rssFirstLapMB"] = rssAfterFirst;
    state.counters["rssEndMB"] = ResidentMb();
    state.counters["cachedFirstLap"] = cachedAfterFirst;
    state.counters["cachedEnd"] = Cached(*renderer);
    if (auto* c = dynamic_cast<sdl::CanvasRenderer*>(renderer.get()))
        state.counters["textureMBEnd"] = static_cast<double>(c->Stats().textureBytes) / (1 << 20);
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_LongSessionMemory)->Unit(benchmark::kMillisecond)->Iterations(6);

// Each mini-game's screen over the lobby, opened as its lobby button opens it
// (1 knife hit, 2 coin drop, 3 slot machine, 4 treasure hunt, 5 claw machine);
// skipped for a game not built yet.
void BM_RenderMiniGame(benchmark::State& state) {
    auto renderer = Start();
    if (!renderer) return state.SkipWithError("no off-screen renderer");
    Engine::LoadSceneNow("Lobby");
    Steps(60);
    LobbyManager* lobby = nullptr;
    std::function<void(GameObject*)> find = [&](GameObject* g) {
        if (!lobby) lobby = g->GetComponent<LobbyManager>();
        for (auto& k : g->children()) find(k.get());
    };
    for (GameObject* root : Engine::AllRoots()) find(root);
    if (!lobby) return state.SkipWithError("no lobby");
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return state.SkipWithError("no wallet");
    lobby->MiniGameButtonAction(static_cast<int>(state.range(0)));
    Steps(2);
    if (!wallet->currentCanvas) return state.SkipWithError("this game is not built yet");
    Steps(120);
    TimeFrames(state, *renderer, [](long long) {});
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_RenderMiniGame)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

}  // namespace
