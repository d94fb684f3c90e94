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
#include "HeadlessGame.h"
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

// A fresh headless game with an off-screen renderer (and the mixer, when
// asked): frames are drawn by the benchmark, not inside the engine's step.
// What it set up goes with it, so the next benchmark starts from nothing.
class Game {
public:
    explicit Game(bool withAudio = false, int w = 1280, int h = 720) {
        bench::StartHeadlessGame();
        renderer_ = sdl::CreateOffscreenRenderer(w, h);
        Engine::SetRenderer(nullptr);
        if (withAudio && (audio_ = sdl::MixerAudio::Open())) SetAudioBackend(audio_.get());
    }
    ~Game() {
        Engine::Reset();
        SetAudioBackend(nullptr);
        audio_.reset();
        renderer_.reset();
        Clock::SetReal();
    }
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // False (and the benchmark told) when there is no off-screen renderer.
    bool Ready(benchmark::State& state) {
        if (!renderer_) state.SkipWithError("no off-screen renderer");
        return renderer_ != nullptr;
    }
    IRenderer& renderer() { return *renderer_; }
    sdl::RenderStats Stats() const {
        auto* c = dynamic_cast<sdl::CanvasRenderer*>(renderer_.get());
        return c ? c->Stats() : sdl::RenderStats{};
    }

    // Draws one frame after each step; `between` runs untimed before each step.
    template <class F>
    void TimeFrames(benchmark::State& state, F between) {
        renderer_->Render();  // rasterise once: the frames below are the steady state
        const sdl::RenderStats before = Stats();
        long long frame = 0;
        for (auto _ : state) {
            state.PauseTiming();
            between(frame++);
            Step();
            state.ResumeTiming();
            renderer_->Render();
        }
        const sdl::RenderStats after = Stats();
        const auto perFrame = [frame](long long n) { return static_cast<double>(n) / static_cast<double>(frame); };
        // Rasters made during the frames (new labels, new sizes): few, or the caches miss.
        state.counters["made/frame"] = perFrame(after.texturesCreated - before.texturesCreated);
        state.counters["cached"] = after.texturesCached;
        // Frames whose picture changed, and cached layers redrawn, per frame.
        state.counters["drawn/frame"] = perFrame(after.framesDrawn - before.framesDrawn);
        state.counters["layers/frame"] = perFrame(after.layersBuilt - before.layersBuilt);
    }

private:
    std::unique_ptr<IRenderer> renderer_;
    std::unique_ptr<sdl::MixerAudio> audio_;
};

void OpenTable(CurrentThemeType theme) {
    Engine::LoadSceneNow("keno");
    if (auto* wallet = GameStateManager::Instance()) {
        wallet->currentTheme = theme;
        wallet->gameCoins = 1e6f;  // enough for every round a benchmark deals
    }
    Engine::LoadSceneNow("keno");
    Steps(120);  // past the loading panel
}

void BM_RenderLobby(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    Engine::LoadSceneNow("Lobby");
    Steps(120);
    game.TimeFrames(state, [](long long) {});
}
BENCHMARK(BM_RenderLobby)->Unit(benchmark::kMillisecond);

void BM_RenderKenoTableIdle(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    OpenTable(CurrentThemeType::kBeach);
    game.TimeFrames(state, [](long long) {});
}
BENCHMARK(BM_RenderKenoTableIdle)->Unit(benchmark::kMillisecond);

// The beach theme's moving background, the board with its marks, balls
// falling into the tray.
void BM_RenderKenoTableDuringDraw(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    OpenTable(CurrentThemeType::kBeach);
    long long rounds = 0;
    game.TimeFrames(state, [&](long long frame) {
        // A draw lasts about nine seconds; deal again well inside each one's end.
        if (frame % 420 == 0) {
            Deal();
            ++rounds;
            Steps(30);  // the first balls are moving
        }
    });
    state.counters["rounds"] = static_cast<double>(rounds);
}
BENCHMARK(BM_RenderKenoTableDuringDraw)->Unit(benchmark::kMillisecond);

// From nothing to the splash's first frame, audio included: what the player
// waits through between the start and the first pixels (less the process's
// own loading). Every iteration starts with empty caches.
void BM_StartToSplashDrawn(benchmark::State& state) {
    for (auto _ : state) {
        auto game = std::make_unique<Game>(true);
        if (!game->Ready(state)) return;
        Engine::LoadSceneNow("Splash");
        Step();
        game->renderer().Render();
        state.PauseTiming();  // not the teardown
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_StartToSplashDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

// Play pressed on a drawn splash: the lobby built and its first frame drawn.
void BM_PlayToLobbyDrawn(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<Game>(true);
        if (!game->Ready(state)) return;
        Engine::LoadSceneNow("Splash");
        Step();
        game->renderer().Render();
        state.ResumeTiming();
        Engine::LoadSceneNow("Lobby");
        Step();
        game->renderer().Render();
        state.PauseTiming();  // not the teardown
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlayToLobbyDrawn)->Unit(benchmark::kMillisecond)->Iterations(5);

// A long session in virtual time, every frame drawn at 1280x720: each lap
// visits the lobby, opens the next theme's table, plays two draws and goes
// home. What the renderer holds and the resident size must not grow with laps.
void BM_LongSessionMemory(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    IRenderer& renderer = game.renderer();
    const CurrentThemeType themes[] = {CurrentThemeType::kBeach, CurrentThemeType::kAqua, CurrentThemeType::kChristmas};
    auto lap = [&](int i) {
        Engine::LoadSceneNow("Lobby");
        for (int f = 0; f < 90; ++f) Step(), renderer.Render();
        OpenTable(themes[i % 3]);
        for (int d = 0; d < 2; ++d) {
            Deal();
            for (int f = 0; f < 420; ++f) Step(), renderer.Render();
        }
    };
    lap(0);
    const double rssAfterFirst = ResidentMb();
    const int cachedAfterFirst = game.Stats().texturesCached;
    int laps = 1;
    for (auto _ : state) lap(laps++);
    state.counters["laps"] = laps;
    state.counters["rssFirstLapMB"] = rssAfterFirst;
    state.counters["rssEndMB"] = ResidentMb();
    state.counters["cachedFirstLap"] = cachedAfterFirst;
    state.counters["cachedEnd"] = game.Stats().texturesCached;
    state.counters["textureMBEnd"] = static_cast<double>(game.Stats().textureBytes) / (1 << 20);
    state.counters["layerMBEnd"] = static_cast<double>(game.Stats().layerBytes) / (1 << 20);
}
BENCHMARK(BM_LongSessionMemory)->Unit(benchmark::kMillisecond)->Iterations(6);

// The first object in the scene, depth first, that the test picks.
GameObject* FindObject(const std::function<bool(GameObject&)>& pick) {
    std::function<GameObject*(GameObject*)> find = [&](GameObject* g) -> GameObject* {
        if (pick(*g)) return g;
        for (auto& k : g->children())
            if (GameObject* hit = find(k.get())) return hit;
        return nullptr;
    };
    for (GameObject* root : Engine::AllRoots())
        if (GameObject* hit = find(root)) return hit;
    return nullptr;
}

GameObject* FindObject(const std::string& name) {
    return FindObject([&](GameObject& g) { return g.name == name; });
}

template <class C>
C* Find() {
    GameObject* g = FindObject([](GameObject& o) { return o.GetComponent<C>() != nullptr; });
    return g ? g->GetComponent<C>() : nullptr;
}

// The lobby, opened and settled, for a benchmark that starts from it.
LobbyManager* SettledLobby() {
    Engine::LoadSceneNow("Lobby");
    Steps(60);
    return Find<LobbyManager>();
}

// Each mini-game's screen over the lobby, opened as its lobby button opens it
// (1 knife hit, 2 coin drop, 3 slot machine, 4 treasure hunt, 5 claw machine);
// skipped for a game not built yet.
void BM_RenderMiniGame(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    auto* lobby = SettledLobby();
    if (!lobby) return state.SkipWithError("no lobby");
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return state.SkipWithError("no wallet");
    lobby->MiniGameButtonAction(static_cast<int>(state.range(0)));
    Steps(2);
    if (!wallet->currentCanvas) return state.SkipWithError("this game is not built yet");
    Steps(120);
    game.TimeFrames(state, [](long long) {});
}
BENCHMARK(BM_RenderMiniGame)->DenseRange(1, 5)->Unit(benchmark::kMillisecond);

// The lobby's turning wheels, turned a few degrees each frame: 1 the fortune
// wheel, 2 the daily wheel (the knife hit's wheel turns by itself, above).
void BM_RenderTurningWheel(benchmark::State& state) {
    Game game;
    if (!game.Ready(state)) return;
    auto* lobby = SettledLobby();
    if (!lobby) return state.SkipWithError("no lobby");
    lobby->ShowSpinWheel();
    GameObject* wheel = nullptr;
    if (state.range(0) == 1) {
        if (GameObject* screen = FindObject("FortuneWheel")) screen->SetActive(true);
        wheel = FindObject("wheelParent");
    } else {
        lobby->ShowSpinner();
        wheel = FindObject("spinnerPanel");
    }
    if (!wheel) return state.SkipWithError("no wheel");
    Steps(120);
    game.TimeFrames(state, [wheel](long long) { wheel->transform.rotation += 3.7f; });
}
BENCHMARK(BM_RenderTurningWheel)->DenseRange(1, 2)->Unit(benchmark::kMillisecond);

}  // namespace
