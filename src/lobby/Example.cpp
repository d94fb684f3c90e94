#include "lobby/Example.h"

#include "lobby/SpinToWin.h"
#include "platform/Log.h"

void Example::Show() { SpinToWin::Show(); }

void Example::Start() {
    SpinToWin::OnSpinnerSpin.Register(this, &Example::Spun);
    SpinToWin::OnSpinnerSpinned.Register(this, &Example::Spinned);
    SpinToWin::OnPrizeClaimed.Register(this, &Example::Claimed);
    SpinToWin::OnPrizeClaimedIndex.Register(this, &Example::ClaimedIndex);
    SpinToWin::OnSpinnerClosedBeforeSpin.Register(this, &Example::Closed);
    SpinToWin::OnSpinnerClosedAfterSpin.Register(this, &Example::Closed);
}

void Example::OnDestroy() {
    SpinToWin::OnSpinnerSpin.Remove(this, &Example::Spun);
    SpinToWin::OnSpinnerSpinned.Remove(this, &Example::Spinned);
    SpinToWin::OnPrizeClaimed.Remove(this, &Example::Claimed);
    SpinToWin::OnPrizeClaimedIndex.Remove(this, &Example::ClaimedIndex);
    SpinToWin::OnSpinnerClosedBeforeSpin.Remove(this, &Example::Closed);
    SpinToWin::OnSpinnerClosedAfterSpin.Remove(this, &Example::Closed);
}

void Example::Spun() { engine::Log::Info("Spin Started"); }
void Example::Spinned() { engine::Log::Info("Spinned"); }
void Example::Claimed(std::string prize) { engine::Log::Info("prize claimed: " + prize); }
void Example::ClaimedIndex(std::int32_t index) { engine::Log::Info("prize claimed index: " + std::to_string(index)); }
void Example::Closed() { engine::Log::Info("Spin To Win Closed"); }
