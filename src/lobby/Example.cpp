/*
 * Writes the spin wheel's events to the log. Start connects the handlers and keeps the connections
 * in spinEvents_, and OnDestroy drops them.
 */
#include "lobby/Example.h"

#include "lobby/SpinToWin.h"
#include "platform/Log.h"

void Example::Show() { SpinToWin::Show(); }

void Example::Start() {
    spinEvents_.push_back(SpinToWin::OnSpinnerSpin.Connect(this, &Example::Spun));
    spinEvents_.push_back(SpinToWin::OnSpinnerSpinned.Connect(this, &Example::Spinned));
    spinEvents_.push_back(SpinToWin::OnPrizeClaimed.Connect(this, &Example::Claimed));
    spinEvents_.push_back(SpinToWin::OnPrizeClaimedIndex.Connect(this, &Example::ClaimedIndex));
    spinEvents_.push_back(SpinToWin::OnSpinnerClosedBeforeSpin.Connect(this, &Example::Closed));
    // Both ways of closing share one handler, so the log does not tell whether a spin came first.
    spinEvents_.push_back(SpinToWin::OnSpinnerClosedAfterSpin.Connect(this, &Example::Closed));
}

// The handlers are bound to this object, so the connections must go before it does.
void Example::OnDestroy() { spinEvents_.clear(); }

void Example::Spun() { engine::Log::Info("Spin Started"); }
void Example::Spinned() { engine::Log::Info("Spinned"); }
void Example::Claimed(std::string prize) { engine::Log::Info("prize claimed: " + prize); }
void Example::ClaimedIndex(std::int32_t index) { engine::Log::Info("prize claimed index: " + std::to_string(index)); }
void Example::Closed() { engine::Log::Info("Spin To Win Closed"); }
