/*
 * Holds the engine's one ContextState and puts the engine back to its start state. Reset takes the
 * tree down first, then clears the upper layers, services and settings, and last sets the clock,
 * generator and log from the options.
 */
#include "platform/Context.h"

#include "platform/Clock.h"
#include "platform/ContextState.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace engine {

namespace detail {
ContextState& Current() {
    static ContextState context;
    return context;
}
}  // namespace detail

void Context::Reset(const Options& options) {
    // The tree's OnDisable and OnDestroy may still write into the store and the log.
    Engine::Reset();
    // Hooks run in the order they were added and stay registered, so each should be added once,
    // not per reset.
    for (auto& clear : detail::Current().resets) clear();
    Services::ResetStandIns();
    Settings::Close();
    if (options.clock)
        Clock::SetVirtual(*options.clock);
    else
        Clock::SetReal();
    if (options.seed)
        Random::Seed(*options.seed);
    else
        Random::SeedFromSystem();
    if (options.captureLog)
        Log::StartCapture();
    else
        Log::StopCapture();
}

void Context::Reset() { Reset(Options{}); }

void Context::OnReset(std::function<void()> clear) { detail::Current().resets.push_back(std::move(clear)); }

}  // namespace engine
