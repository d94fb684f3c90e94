#pragma once
#include <cstdint>
#include <functional>
#include <optional>

namespace engine {

// The engine's state between frames, in one place: the object tree and its scenes,
// delayed calls, tweens, sequences, the clock and the shared generator live in the
// context; the stand-in services, the store, the log capture and what a layer above
// keeps (the game's channels) are reset through it. Every test and script starts
// from Reset, so no case sees what the one before it left.
class Context {
public:
    struct Options {
        std::optional<double> clock;        // virtual Unix seconds; the real clock when empty
        std::optional<std::uint64_t> seed;  // a seed from the system when empty
        bool captureLog = true;             // a fresh capture of log lines; false ends it
    };

    // The tree goes first, while its OnDisable and OnDestroy still see the store; then
    // every other part is back at the headless start state and the store is in memory.
    static void Reset(const Options& options);
    static void Reset();
    // A layer above the platform adds what it keeps to every reset.
    static void OnReset(std::function<void()> clear);
};

}  // namespace engine
