#include "keno/KenoSimulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoScene.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "shell/AudioController.h"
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
    // No one listens to a fast-forward: without the audio service the table
    // plays no sound (it asks for the service before every cue), and the sound
    // look-ups are most of a round's cost.
    if (auto* audio = AudioController::Instance()) engine::Destroy(audio->gameObject());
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
    const double stake = GameManager::StakeOf(GameManager::SelectedCoinValue(), GameManager::CurrentBet(), cards);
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

void Tally::Add(const TableDriver::Round& r) {
    charged += static_cast<double>(r.charged);
    paid += static_cast<double>(r.paid);
    freeRounds += r.freeRounds;
    awards += r.bonuses;
    if (r.bonuses > 0) ++bonusRounds;
    ++rounds;
    const double x = static_cast<double>(r.paid) / static_cast<double>(r.charged);
    const double d = x - mean;
    mean += d / static_cast<double>(rounds);
    m2 += d * (x - mean);
}

void Tally::Merge(const Tally& o) {
    if (o.rounds == 0) return;
    const double n = static_cast<double>(rounds), m = static_cast<double>(o.rounds);
    const double d = o.mean - mean;
    mean += d * m / (n + m);
    m2 += o.m2 + d * d * n * m / (n + m);
    rounds += o.rounds;
    freeRounds += o.freeRounds;
    bonusRounds += o.bonusRounds;
    awards += o.awards;
    charged += o.charged;
    paid += o.paid;
}

double Tally::HalfWidth95() const {
    if (rounds < 2) return 0;
    const double sd = std::sqrt(m2 / static_cast<double>(rounds - 1));
    return 1.96 * sd / std::sqrt(static_cast<double>(rounds));
}

bool PlayRounds(const RunSetup& setup, long long rounds, Tally& out, std::string& why) {
    engine::Random::Seed(setup.seed);
    // A store of its own in memory: a simulation never touches the player's data.
    engine::Settings::Close();
    engine::Settings::SetInt("defaultCoins", setup.coinIndex);

    TableDriver driver(TableDriver::kFastForward);
    if (!driver.Ready(why)) return false;
    driver.MarkCards(setup.cards, setup.marks);
    driver.SetBet(setup.bet);
    for (long long n = 0; n < rounds; ++n) {
        driver.KeepFunded(setup.cards);
        TableDriver::Round r;
        if (!driver.PlayPaidRound(r) || r.charged <= 0) {
            why = "the table did not deal round " + std::to_string(out.rounds + 1);
            return false;
        }
        out.Add(r);
    }
    return true;
}

}  // namespace keno
