#pragma once
#include <cstdint>
#include <string>

// The chest's remaining-time arithmetic, shared by Timer and ButtonTimerScript.
namespace chest {

// Seconds left of a wait of msToWait milliseconds that began at lastOpen (local
// clock ticks). The difference is unsigned on purpose: a clock set back before
// lastOpen wraps to a huge elapsed time, so the chest counts as ready at once.
float SecondsLeft(std::uint64_t lastOpen, std::uint64_t now, float msToWait);

// Ready strictly below zero: with exactly 0 seconds left the wait is not over.
inline bool IsReady(float secondsLeft) { return secondsLeft < 0; }

// h:mm:ss followed by "s" (299.4 -> "0:04:59s").
std::string CountdownText(float secondsLeft);

// The local clock now, as the chest stores it.
std::uint64_t NowTicks();

// A stored "LastButtonOpen": a decimal unsigned integer and nothing else.
bool ParseTicks(const std::string& text, std::uint64_t& out);

}  // namespace chest
