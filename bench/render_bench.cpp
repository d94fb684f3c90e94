// CPU time of one frame of the real keno table during a draw, drawn by the
// software renderer at 1280x720: the beach theme's moving background, the
// board with four cards marked in the switch view, balls falling into the tray.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/sdl/Backend.h"
#include "platform/sdl/Renderer.h"
#include "shell/GameScenes.h"
#include "table/ButtonManager.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

void Step() {
    Clock::Advance(kFrame);
    Engine::Step(kFrame);
}

void Deal() {
    if (auto* table = KenoGameManager::SharedInstance())
        if (auto* bar = table->gameObject()->GetComponent<ButtonManager>()) bar->OnDealPressed(false);
}

void BM_RenderKenoTableDuringDraw(benchmark::State& state) {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Log::SetQuiet(true);
    Engine::Reset();
    Settings::Close();
    Clock::SetVirtual(1'700'000'000.0);
    Random::Seed(5);
    shell::RegisterGameScenes();
    auto renderer = sdl::CreateOffscreenRenderer(1280, 720);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return;
    }
    // The frames are drawn here, not inside the engine's step.
    Engine::SetRenderer(nullptr);
    Engine::LoadSceneNow("keno");
    if (auto* wallet = GameStateManager::Instance()) {
        wallet->currentTheme = CurrentThemeType::kBeach;
        wallet->gameCoins = 1e6f;  // enough for every round the benchmark deals
    }
    Engine::LoadSceneNow("keno");
    for (int i = 0; i < 120; ++i) Step();  // past the loading panel
    renderer->Render();                    // rasterise once: the frames below are the steady state

    auto* canvas = dynamic_cast<sdl::CanvasRenderer*>(renderer.get());
    const long long madeBefore = canvas ? canvas->Stats().texturesCreated : 0;
    int frame = 0;
    long long rounds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // A draw lasts about nine seconds; deal again well inside each one's end.
        if (frame++ % 420 == 0) {
            Deal();
            ++rounds;
            for (int i = 0; i < 30; ++i) Step();  // the first balls are moving
        }
        Step();
        state.ResumeTiming();
        renderer->Render();
    }
    state.counters["rounds"] = static_cast<double>(rounds);
    // Rasters made during the frames (new labels, new sizes): few, or the caches miss.
    if (canvas) state.counters["made/frame"] = static_cast<double>(canvas->Stats().texturesCreated - madeBefore) / frame;
    Engine::Reset();
    Clock::SetReal();
}
BENCHMARK(BM_RenderKenoTableDuringDraw)->Unit(benchmark::kMillisecond);

}  // namespace
