// One frame of each mini-game at its busiest: game logic and physics (/0),
// and with the software renderer at 1280x720 as well (/1). The budget of a
// frame at 60 frames a second is 16.7 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>
#include <memory>

#include "GameScenes.h"
#include "HeadlessGame.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "minigames/claw_machine/ClawMachine.h"
#include "minigames/coin_drop/DropGame.h"
#include "minigames/fortune_wheel/FortuneWheel.h"
#include "minigames/knife_hit/HitReward.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/sdl/Backend.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60;

void Step() {
    Clock::Advance(kFrame);
    Engine::Step(kFrame);
}

// The lobby with a rich wallet, drawn off screen; null when there is no renderer.
std::unique_ptr<IRenderer> OpenLobby(benchmark::State& state) {
    bench::StartHeadlessGame();
    auto renderer = sdl::CreateOffscreenRenderer(1280, 720);
    if (!renderer) {
        state.SkipWithError("no off-screen renderer");
        return nullptr;
    }
    Engine::SetRenderer(nullptr);
    Engine::LoadSceneNow("Lobby");
    if (auto* wallet = GameStateManager::Instance()) wallet->playerGems = 1'000'000;
    for (int i = 0; i < 10; ++i) Step();
    return renderer;
}

// Frames of a game; `busy` starts its busiest moment again every `period` frames.
// state.range(0) 1 draws each frame with the software renderer as well.
void Frames(benchmark::State& state, IRenderer& renderer, int period, const std::function<void()>& busy) {
    const bool draw = state.range(0) == 1;
    renderer.Render();
    int frame = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (frame++ % period == 0) busy();
        state.ResumeTiming();
        Step();
        if (draw) renderer.Render();
    }
    Engine::Reset();
    Clock::SetReal();
}

void BM_FortuneWheelTurning(benchmark::State& state) {
    auto renderer = OpenLobby(state);
    if (!renderer) return;
    Timer::RegisteredLobby()->ShowSpinWheel();
    Engine::Find("FortuneWheel")->SetActive(true);
    for (int i = 0; i < 40; ++i) Step();
    Frames(state, *renderer, 240, [] {
        auto* c = FortuneWheel::GameController::ins();
        if (!c) return;
        c->TakePopup();
        c->isStarted = false;
        c->TurnWheel();
        for (int i = 0; i < 20; ++i) Step();  // up to speed
    });
}
BENCHMARK(BM_FortuneWheelTurning)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Opens mini-game button n as the lobby does.
void OpenGame(int button) {
    auto* lobby = Timer::RegisteredLobby();
    lobby->ShowMiniLobby();
    lobby->MiniGameButtonAction(button);
    for (int i = 0; i < 60; ++i) Step();
}

void BM_KnifeHitThrow(benchmark::State& state) {
    auto renderer = OpenLobby(state);
    if (!renderer) return;
    OpenGame(1);
    Frames(state, *renderer, 240, [] {
        auto* c = HitReward::GameController::ins();
        if (!c) return;
        c->ClaimReward();  // a popup left from the last throw
        c->HitReward();
    });
}
BENCHMARK(BM_KnifeHitThrow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_CoinDropFalling(benchmark::State& state) {
    auto renderer = OpenLobby(state);
    if (!renderer) return;
    OpenGame(2);
    Frames(state, *renderer, 300, [] {
        auto* c = DropGame::GameController::ins();
        if (!c) return;
        c->ClaimReward();
        c->DropCoin();
    });
}
BENCHMARK(BM_CoinDropFalling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The pile tossed in and falling: the most bodies in motion of any game.
void BM_ClawMachinePileFalling(benchmark::State& state) {
    auto renderer = OpenLobby(state);
    if (!renderer) return;
    OpenGame(5);
    Frames(state, *renderer, 150, [] {
        if (auto* c = ClawMachine::GameController::ins()) c->ResetGame();
    });
}
BENCHMARK(BM_ClawMachinePileFalling)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
