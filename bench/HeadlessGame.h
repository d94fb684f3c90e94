#pragma once
#include <cstdlib>

#include "GameScenes.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace bench {

// The game from nothing, headless and quiet, on a fixed clock and seed, so
// every benchmark measures the same frames.
inline void StartHeadlessGame() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::Log::SetQuiet(true);
    engine::Engine::Reset();
    engine::Settings::Close();
    engine::Clock::SetVirtual(1'700'000'000.0);
    engine::Random::Seed(5);
    app::RegisterGameScenes();
}

}  // namespace bench
