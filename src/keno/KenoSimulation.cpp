/*
 * Measures what keno pays by playing paid rounds on the live scene or on the bare model, then
 * turns the outcomes into returns with confidence intervals. PlayRounds seeds the shared
 * generator, opens a driver and marks the cards, then repeats fund, deal, check and add until the
 * count is reached or a round fails. Two callbacks gather the evidence while frames run: settled
 * rounds go to seen_ and credits taken to charged_. PlayPaidRound clears both, so AgreedWithModel
 * must be called before the next deal. Tallies can be merged, and Summarise compares them table by
 * table.
 */
#include "keno/KenoSimulation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoScene.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "table/ButtonManager.h"

namespace keno {
namespace {
// A round that has not settled after this many frames counts as not dealt, so a stuck table ends
// the run instead of looping forever.
constexpr int kMaxFramesPerRound = 100000;
}

// The fixed step is saved in the initialiser list, before the reset and the override below, so the
// destructor can put back the caller's value.
TableDriver::TableDriver(double dt) : dt_(dt), savedFixedStep_(engine::Time::fixedDeltaTime) {
    engine::Engine::Reset();
    // Nothing on the keno table runs at the physics step, so one step per frame
    // spares the fixed-step passes of a long fast-forward without moving any timing.
    engine::Time::fixedDeltaTime = std::max(dt, savedFixedStep_);
    engine::SceneManager::Register("keno", BuildKenoScene);
    engine::Engine::LoadSceneNow("keno");
    if (auto* t = KenoGameManager::SharedInstance())
        t->roundSettled = [this](const KenoModel::Round& r) { seen_.push_back(r); };
    // No one listens to a fast-forward: without the audio service the table
    // plays no sound (it asks for the service before every cue), and the sound
    // look-ups are most of a round's cost.
    if (auto* audio = AudioController::Instance()) engine::Destroy(audio->gameObject());
    // Adds the drop in credits: a bet that takes the balance from 500 to 460 adds 40.
    EventManager::Credits::OnBetPlaced.Register(
        this, [this](std::int64_t oldVal, std::int64_t newVal) { charged_ += oldVal - newVal; });
    Run(2.0);  // the opening, the loading panel and the first ready
}

// The bet listener captures this driver, so it is removed before the driver goes away.
TableDriver::~TableDriver() {
    EventManager::Credits::OnBetPlaced.Remove(this);
    engine::Engine::Reset();
    engine::Time::fixedDeltaTime = savedFixedStep_;
}

// Dereferences without a check, so Ready must have returned true before anything that uses it.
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
    // The tolerance absorbs rounding in the running sum: ten steps of 0.1 add up to just under 1.0
    // and would otherwise earn an eleventh. A step longer than the span still runs one frame.
    for (double t = 0; t < seconds - 1e-9; t += dt_) engine::Engine::Step(dt_);
}

// Numbers come from the shared generator card by card, so the seed in force and the order of the
// cards fix the layout.
void TableDriver::MarkCards(int cards, int marks) {
    KenoGameManager& t = table();
    for (int card = 1; card <= KenoGameManager::kCards; ++card) {
        t.SetSelectedCard(card);
        t.PerformErase();
        if (card > cards) continue;
        for (std::int32_t n : PickNumbers(engine::Random::Generator(), marks))
            t.allTicketNumbers[static_cast<std::size_t>(n - 1)]->SetSelectedCell();
    }
    t.SetSelectedCard(0);
}

void TableDriver::SetBet(int bet) { GameManager::CurrentBet(bet); }

void TableDriver::KeepFunded(int cards) {
    const double stake = GameManager::StakeOf(GameManager::SelectedCoinValue(), GameManager::CurrentBet(), cards);
    // With a stake of 40 credits, nothing happens at 480 or more; below that, AddCoins receives
    // 400.
    if (static_cast<double>(GameManager::Credits()) >= 12 * stake) return;
    if (auto* wallet = GameStateManager::Instance()) wallet->AddCoins(static_cast<float>(1000 * stake / 100.0));
}

// A ready game is not enough: a free or automatic round may still be waiting on its timer, and
// stopping there would cut the bonus short.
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
    seen_.clear();
    if (auto* bar = table().gameObject()->GetComponent<ButtonManager>()) bar->OnDealPressed(false);
    // A deal that went through has already cleared the ready flag here; if it is still set, the
    // loop is skipped and the round is reported as not dealt.
    bool dealt = !rounds->isGameReadyToStart;
    for (int frame = 0; dealt && !Settled(); ++frame) {
        if (frame >= kMaxFramesPerRound) {
            dealt = false;
            break;
        }
        engine::Engine::Step(dt_);
    }
    // The listener is keyed by and captures a local, so it must go before either return below.
    EventManager::Game::OnGameStart.Remove(&started);
    if (!dealt) return false;
    out.charged = charged_;
    // The balance change is net of the stake, so the stake is added back: 1000 before, 40 charged
    // and 1010 after means 50 paid.
    out.paid = GameManager::Credits() - before + charged_;
    // The start count includes the paid round itself, hence one less.
    out.freeRounds = std::max(0, started - 1);
    out.awards = static_cast<int>(table().bonusesAwarded - awardsBefore);
    last_ = out;
    return true;
}

bool TableDriver::AgreedWithModel(std::string& why) const {
    const KenoGameManager& t = table();
    if (seen_.empty() || !t.paytable) {
        why = "no round settled";
        return false;
    }
    std::size_t next = 0;
    bool sameRounds = true;
    const Round model = KenoModel::PlayPaidRound(
        *t.paytable, seen_.front().cards, GameManager::CurrentBet(), GameManager::SelectedCoinValue(),
        [&](const KenoModel::Cards& cards, int freeSpins) {
            if (next >= seen_.size()) {
                // The model wants more rounds than the table played. Repeating the last balls lets
                // it finish, and the flag already marks the mismatch.
                sameRounds = false;
                return seen_.back().balls;
            }
            const KenoModel::Round& r = seen_[next++];
            if (r.cards != cards || r.freeSpins != freeSpins) sameRounds = false;
            return r.balls;
        },
        [](const KenoModel::Round&) {});
    // The count check catches the opposite case, where the table played rounds the model never
    // asked for.
    if (sameRounds && next == seen_.size() && model.charged == last_.charged && model.paid == last_.paid &&
        model.freeRounds == last_.freeRounds && model.awards == last_.awards)
        return true;
    why = "the table played " + std::to_string(seen_.size()) + " rounds, charged " + std::to_string(last_.charged) +
          " and paid " + std::to_string(last_.paid) + " credits with " + std::to_string(last_.awards) +
          " awards; the model, on the same balls, " + std::to_string(next) + " rounds" +
          (sameRounds ? "" : " with other cards") + ", charged " + std::to_string(model.charged) + " and paid " +
          std::to_string(model.paid) + " with " + std::to_string(model.awards);
    return false;
}

// The charge must not be zero, since the return divides by it. Returns of 0 and then 2 give a mean
// of 1 and an m2 of 2.
void Tally::Add(const TableDriver::Round& r) {
    charged += static_cast<double>(r.charged);
    paid += static_cast<double>(r.paid);
    freeRounds += r.freeRounds;
    awards += r.awards;
    if (r.awards > 0) ++bonusRounds;
    ++rounds;
    const double x = static_cast<double>(r.paid) / static_cast<double>(r.charged);
    const double d = x - mean;
    mean += d / static_cast<double>(rounds);
    m2 += d * (x - mean);
}

void Tally::Merge(const Tally& o) {
    // Keeps two empty tallies from dividing zero by zero; an empty left side simply takes over the
    // other's figures.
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
    // One round has no spread, so 0 here means no interval, not certainty.
    if (rounds < 2) return 0;
    const double sd = std::sqrt(m2 / static_cast<double>(rounds - 1));
    return 1.96 * sd / std::sqrt(static_cast<double>(rounds));
}

bool PlayRounds(const RunSetup& setup, long long rounds, Tally& out, std::string& why) {
    // Seeded before the driver opens, so the marks and whatever the table draws from the shared
    // generator repeat for the same seed.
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
        // The charge check also protects the division in Tally::Add. On failure, out keeps the
        // rounds already added.
        if (!driver.PlayPaidRound(r) || r.charged <= 0) {
            why = "the table did not deal round " + std::to_string(out.rounds + 1);
            return false;
        }
        std::string differs;
        if (!driver.AgreedWithModel(differs)) {
            why = "round " + std::to_string(out.rounds + 1) + ": " + differs;
            return false;
        }
        out.Add(r);
    }
    return true;
}

namespace {
// Two-sided 95% quantile of Student's t with `df` degrees of freedom (Cornish-Fisher).
double T95(int df) {
    constexpr double z = 1.959963984540054;
    if (df < 1) return 0;
    // The series is poor this low: at df = 1 it gives about 7.15 instead of 12.706. At df = 10 it
    // gives about 2.225.
    if (df <= 2) return df == 1 ? 12.706 : 4.303;
    const double n = df;
    return z + (z * z * z + z) / (4 * n) + (5 * std::pow(z, 5) + 16 * z * z * z + 3 * z) / (96 * n * n);
}
}  // namespace

// Tables weigh the same however many rounds they played. Returns of 0.9 and 1.0 give a mean of
// 0.95, a spread of about 0.071 and a half width of about 0.635.
OverTables Summarise(const std::vector<Tally>& tables) {
    OverTables s;
    std::vector<double> r;
    for (const Tally& t : tables)
        if (t.rounds > 0 && t.charged > 0) r.push_back(t.Return());
    s.tables = static_cast<int>(r.size());
    if (r.empty()) return s;
    for (double x : r) s.mean += x;
    s.mean /= static_cast<double>(r.size());
    if (r.size() < 2) return s;
    double var = 0;
    for (double x : r) var += (x - s.mean) * (x - s.mean);
    var /= static_cast<double>(r.size() - 1);
    s.halfWidth95 = T95(s.tables - 1) * std::sqrt(var / static_cast<double>(r.size()));
    s.between = std::sqrt(var);
    return s;
}

double Quantile(std::vector<double> values, double q) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const double at = std::clamp(q, 0.0, 1.0) * static_cast<double>(values.size() - 1);
    const auto lo = static_cast<std::size_t>(at);
    // Capped for q = 1, where no higher value exists. For 1, 2, 3, 4 and q = 0.5, the position is
    // 1.5 and the result 2.5.
    const std::size_t hi = std::min(lo + 1, values.size() - 1);
    return values[lo] + (values[hi] - values[lo]) * (at - static_cast<double>(lo));
}

// marks must not exceed kNumbers, because a picked number leaves the pool. Index 4 picks 5 first;
// drawn again, it picks 6.
KenoModel::Card PickNumbers(std::mt19937_64& gen, int marks) {
    std::vector<int> left(KenoModel::kNumbers);
    for (int i = 0; i < KenoModel::kNumbers; ++i) left[static_cast<std::size_t>(i)] = i + 1;
    KenoModel::Card card;
    for (int pick = 0; pick < marks; ++pick) {
        const auto at = static_cast<std::size_t>(engine::Random::Range(gen, 0, static_cast<int>(left.size())));
        card.push_back(left[at]);
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return card;
}

void PlayModelRounds(const KenoPaytable& table, const RunSetup& setup, float coin, long long rounds, Tally& out) {
    // One generator supplies the cards and then the rounds, so a seed reproduces the whole run.
    // The cards stay the same throughout.
    std::mt19937_64 gen(setup.seed);
    KenoModel::Cards cards;
    for (int c = 0; c < setup.cards && c < KenoModel::kCards; ++c)
        cards[static_cast<std::size_t>(c)] = PickNumbers(gen, setup.marks);
    for (long long n = 0; n < rounds; ++n) out.Add(KenoModel::PlayPaidRound(table, cards, setup.bet, coin, gen));
}

}  // namespace keno
