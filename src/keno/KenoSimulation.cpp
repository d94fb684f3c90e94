#include "keno/KenoSimulation.h"

#include <algorithm>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoScene.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "table/ButtonManager.h"

namespace keno {
namespace {
constexpr int kMaxFramesPerRound = 100000;
}

TableDriver::TableDriver(double dt) : dt_(dt), savedFixedStep_(engine::Time::fixedDeltaTime) {
    engine::Engine::Reset();
    // Nothing on the keno table runs at the physics step, so one step per frame
    // spares the fixed-step passes of a long fast-forward without moving any timing.
    engine::Time::fixedDeltaTime = std::max(dt, savedFixedStep_);
    engine::SceneManager::Register("keno", BuildKenoScene);
    engine::Engine::LoadSceneNow("keno");
    EventManager::Credits::OnBetPlaced.Register(this, [this](std::int64_t oldVal, std::int64_t newVal) {
        charged_ += oldVal - newVal;
    });
    Run(2.0);  // the opening, the loading panel and the first ready
}

TableDriver::~TableDriver() {
    EventManager::Credits::OnBetPlaced.Remove(this);
    engine::Engine::Reset();
    engine::Time::fixedDeltaTime = savedFixedStep_;
}

KenoGameManager& TableDriver::table() const { return *KenoGameManager::SharedInstance(); }

bool TableDriver::Ready(std::string& why) const {
    if (!KenoGameManager::SharedInstance() || !GameManager::Instance() || !GameStateManager::Instance()) {
        why = "the keno scene did not open";
        return false;
    }
    if (!table().CanPlay()) {
        why = "the keno table refused to open (see the log)";
        return false;
    }
    return true;
}

void TableDriver::Run(double seconds) {
    for (double t = 0; t < seconds - 1e-9; t += dt_) engine::Engine::Step(dt_);
}

void TableDriver::MarkCards(int cards, int marks) {
    KenoGameManager& t = table();
    for (int card = 1; card <= KenoGameManager::kCards; ++card) {
        t.SetSelectedCard(card);
        t.PerformErase();
        if (card > cards) continue;
        std::vector<int> left(KenoGameManager::kNumbers);
        for (int i = 0; i < KenoGameManager::kNumbers; ++i) left[static_cast<std::size_t>(i)] = i;
        for (int pick = 0; pick < marks; ++pick) {
            const auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
            t.allTicketNumbers[static_cast<std::size_t>(left[at])]->SetSelectedCell();
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
    }
    t.SetSelectedCard(0);
}

void TableDriver::SetBet(int bet) { GameManager::CurrentBet(bet); }

void TableDriver::KeepFunded(int cards) {
    const double stake = GameManager::SelectedCoinValue() * 100.0 * GameManager::CurrentBet() * cards;
    if (static_cast<double>(GameManager::Credits()) >= 12 * stake) return;
    if (auto* wallet = GameStateManager::Instance()) wallet->AddCoins(static_cast<float>(1000 * stake / 100.0));
}

bool TableDriver::Settled() const {
    const GameManager* rounds = GameManager::Instance();
    const KenoGameManager& t = table();
    return rounds && rounds->isGameReadyToStart && t.freeSpins == 0 && !t.IsInvoking("StartFreeSpin") &&
           !t.IsInvoking("StartAutoSpin");
}

bool TableDriver::PlayPaidRound(Round& out) {
    GameManager* rounds = GameManager::Instance();
    if (!rounds || !Settled()) return false;
    const std::int64_t before = GameManager::Credits();
    const std::int64_t awardsBefore = table().bonusesAwarded;
    int started = 0;
    EventManager::Game::OnGameStart.Register(&started, [&started] { ++started; });
    charged_ = 0;
    if (auto* bar = table().gameObject()->GetComponent<ButtonManager>()) bar->OnDealPressed(false);
    bool dealt = !rounds->isGameReadyToStart;
    for (int frame = 0; dealt && !Settled(); ++frame) {
        if (frame >= kMaxFramesPerRound) {
            dealt = false;
            break;
        }
        engine::Engine::Step(dt_);
    }
    EventManager::Game::OnGameStart.Remove(&started);
    if (!dealt) return false;
    out.charged = charged_;
    out.paid = GameManager::Credits() - before + charged_;
    out.freeRounds = std::max(0, started - 1);
    out.bonuses = static_cast<int>(table().bonusesAwarded - awardsBefore);
    return true;
}

}  // namespace keno
