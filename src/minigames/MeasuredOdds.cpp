/*
 * Estimates the prize chances of games whose outcome depends on timing by playing them many times
 * without a display, and decides which odds a player is shown. MeasureOdds sets up a Bench, opens
 * the real screen, presses its buttons at random moments and turns the counts into an OddsTable
 * with 95% intervals. SnapshotEntry pairs such a table with a fingerprint of the content text, and
 * ShippedOdds accepts a stored table only while that fingerprint still matches. PanelOdds uses the
 * stored table when it can and otherwise lists the prizes as pending. Measuring resets the
 * engine's global context at both ends, so it must not run inside a live game.
 */
#include "minigames/MeasuredOdds.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <sstream>

#include "core/GameStateManager.h"
#include "minigames/Content.h"
#include "minigames/claw_machine/ClawMachine.h"
#include "minigames/coin_drop/DropGame.h"
#include "minigames/knife_hit/HitReward.h"
#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Engine.h"
#include "platform/Json.h"
#include "platform/Log.h"

namespace minigames {

namespace {

// The simulated length of a frame in seconds; waits, time limits and the knife's window are all
// converted with it.
constexpr double kFrame = 1.0 / 60;
constexpr const char* kSnapshotAsset = "minigames/measured_odds";

std::string Amount(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, std::fabs(v - std::round(v)) < 1e-9 ? "%.0f" : "%.2f", v);
    return buf;
}

// What a prize pays: the wallet's share and the counter it feeds, as the game's claim pays it.
struct Pay {
    // The wallet's share and the counter's gain are kept apart because one prize can do both, and
    // each is tallied under its own unit.
    double cash = 0, gems = 0;
    Category counter = Category::None;
    double counterGain = 0;
};

std::string PrizeText(int amount, Category cat, const Pay& p) {
    std::string s = std::to_string(amount) + " " + CategoryName(cat);
    // For cash and gems the amount already says what the wallet gets, so a bracket would only
    // repeat it.
    if (cat == Category::Cash || cat == Category::Gems) return s;
    if (p.cash > 0) s += " (" + Amount(p.cash) + " cash)";
    if (p.gems > 0) s += " (" + Amount(p.gems) + " gems)";
    return s;
}

struct Prize {
    int amount;
    Category cat;
    Pay pay;
};

// A piece of the knife's wheel pays gold as cash and gems to the wallet, and feeds its counter.
const auto KnifePrize = [](const auto& e) {
    const Category cat = HitReward::GameController::ToCategory(e.rewardCategory);
    const auto share = ShareOf(PayRule::GoldAndGemsToWallet, cat, e.rewardAmount);
    // The counter grows by the gems paid when the share has any, and otherwise by the prize's own
    // amount.
    return Prize{e.rewardAmount, cat,
                 Pay{share.cash, static_cast<double>(share.gems), cat,
                     static_cast<double>(share.gems > 0 ? share.gems : e.rewardAmount)}};
};

// A slot of the coin drop pays only cash and gems to the wallet; the rest goes to the counters that have one.
const auto CoinPrize = [](const auto& e) {
    const Category cat = DropGame::GameController::ToCategory(e.rewardType);
    const auto share = ShareOf(PayRule::CashAndGemsOnly, cat, e.rewardAmount);
    // A category without a counter is marked None, which makes TallyOf and AddPaid leave it out.
    return Prize{e.rewardAmount, cat,
                 Pay{share.cash, static_cast<double>(share.gems), CounterOf(cat) ? cat : Category::None,
                     static_cast<double>(e.rewardAmount)}};
};

// The rows of a list of prizes, "piece 3: 5 Energy", with what each pays; the same in the measured
// table as in the one still being measured.
template <class Entry, class Describe>
std::vector<std::pair<std::string, Pay>> PrizeList(const std::string& word, const std::vector<Entry>& entries,
                                                   Describe describe) {
    std::vector<std::pair<std::string, Pay>> out;
    for (const auto& e : entries) {
        const auto [amount, cat, pay] = describe(e);
        // Rows are numbered from 1 while the games' prize indices start at 0, so index 0 is shown
        // as "piece 1". The order must stay that of the entries, because hits are matched to rows
        // by index.
        out.emplace_back(word + " " + std::to_string(out.size() + 1) + ": " + PrizeText(amount, cat, pay), pay);
    }
    return out;
}

// The per-play sums of each unit paid, for the mean and its interval.
class Tally {
public:
    // Runs once for each play, also for one that paid nothing: a unit missing from paid counts as
    // 0, so the mean is per play and not per win. Amounts under a name not registered through Unit
    // are dropped, so all units must be added before the first play.
    void Play(const std::map<std::string, double>& paid) {
        ++n_;
        for (auto& u : units_) {
            const auto it = paid.find(u.name);
            const double v = it == paid.end() ? 0 : it->second;
            u.sum += v;
            u.squares += v * v;
        }
    }
    // Keeps the order of first registration and ignores repeats, so several prizes that feed one
    // counter share a single payout row.
    void Unit(const std::string& name) {
        for (const auto& u : units_)
            if (u.name == name) return;
        units_.push_back({name});
    }
    std::vector<OddsPayout> Payouts() const {
        std::vector<OddsPayout> out;
        for (const auto& u : units_) {
            // The mean plus or minus 1.96 standard errors, from the running sums alone. Two plays
            // paying 0 and 10 give sum 10, squares 100 and mean 5; the variance is (100 - 2 * 25)
            // / 1 = 50, the half width 1.96 * sqrt(25) = 9.8, and the interval 0 to 14.8 because a
            // payout cannot be below zero.
            const double n = static_cast<double>(n_), mean = n_ ? u.sum / n : 0;
            // Rounding can push the difference slightly below zero, and its square root would then
            // be NaN. A single play has no spread to estimate, so its variance is taken as 0.
            const double var = n_ > 1 ? std::max(0.0, (u.squares - n * mean * mean) / (n - 1)) : 0;
            const double half = 1.959963984540054 * std::sqrt(var / std::max(1.0, n));
            out.push_back({u.name, mean, std::max(0.0, mean - half), mean + half});
        }
        return out;
    }

private:
    struct U {
        std::string name;
        double sum = 0, squares = 0;
    };
    std::vector<U> units_;
    long long n_ = 0;
};

// Adds to what is already there, so several kinds caught in one play build up. Times is the number
// of items when p describes just one.
void AddPaid(std::map<std::string, double>& paid, const Pay& p, double times = 1) {
    if (p.cash > 0) paid["cash"] += p.cash * times;
    if (p.gems > 0) paid["gems"] += p.gems * times;
    if (p.counter != Category::None && p.counterGain > 0) paid[CategoryName(p.counter)] += p.counterGain * times;
}

// The chance is the plain share of plays, 30 hits in 1000 being 0.03, and Wilson95 fills the
// bounds. With no plays the chance is 0 instead of a division by zero.
OddsRow Measured(std::string prize, long long hits, long long plays) {
    OddsRow r{std::move(prize), plays ? static_cast<double>(hits) / static_cast<double>(plays) : 0, 0, 0};
    Wilson95(hits, plays, r.low, r.high);
    return r;
}

// A fresh headless engine with a funded wallet and the game's screen, played frame by frame.
class Bench {
public:
    // The moments of play come from a generator of their own, so drawing one does not use up the
    // random numbers of the game being measured.
    Bench(std::uint64_t seed, const std::string& contentFile) : moments_(seed * 0x9E3779B97F4A7C15ULL + 18) {
        engine::Log::SetQuiet(true);
        engine::Context::Reset({.clock = 1'700'000'000.0, .seed = seed, .captureLog = false});
        // Search paths are saved only when a file is named; an empty saved_ later tells the
        // destructor that there is nothing to restore. The file's folder is added because the
        // screen is given just the bare file name.
        if (!contentFile.empty()) {
            saved_ = engine::Assets::SearchPaths();
            engine::Assets::AddSearchPath(std::filesystem::path(contentFile).parent_path().string());
        }
        // Must follow the context reset, so that the manager and its wallet belong to the fresh
        // engine that the game's screen will use.
        BuildGameStateManager();
        if (auto* wallet = GameStateManager::Instance()) wallet->playerGems = 1'000'000'000'000LL;
    }
    ~Bench() {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        if (!saved_.empty()) {
            engine::Assets::ResetSearchPaths();
            const auto defaults = engine::Assets::SearchPaths();
            // The saved list is walked from its end, so its first path is added last. Paths among
            // the defaults are skipped, since the reset has already put them back.
            for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
                if (std::find(defaults.begin(), defaults.end(), *it) == defaults.end())
                    engine::Assets::AddSearchPath(*it);
        }
    }
    // The destructor resets global engine state, so a copy would reset it a second time while the
    // first bench may still be in use.
    Bench(const Bench&) = delete;
    Bench& operator=(const Bench&) = delete;

    static void Frames(long long n) {
        for (long long i = 0; i < n; ++i) {
            // The clock moves before the step, so code run in a frame already sees that frame's
            // time.
            engine::Clock::Advance(kFrame);
            engine::Engine::Step(kFrame);
        }
    }
    template <class Done>
    static bool RunUntil(Done done, double seconds) {
        // The limit is in simulated seconds, so 10 means about 600 frames however fast the machine
        // is. The condition is tested before each frame, so one that already holds costs no time,
        // and once more after the last frame.
        for (double t = 0; t < seconds; t += kFrame) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }
    // A uniform whole number in [0, n).
    long long Moment(long long n) { return n > 0 ? std::uniform_int_distribution<long long>(0, n - 1)(moments_) : 0; }

private:
    std::mt19937_64 moments_;
    std::vector<std::string> saved_;
};

// Returning nullopt lets a function with an optional result say "return Refused(error)" in one
// step.
std::nullopt_t Refused(std::string& error) {
    error = "the content was refused";
    return std::nullopt;
}

// Opens the game's screen on the content as the lobby's button does, cloned from its template and
// shown, and finds its controller; none, with the error said, when the game will not play it.
template <class Controller>
Controller* OpenForMeasuring(engine::GameObject* (*build)(engine::GameObject*, const std::string&),
                             const std::string& content, std::string& error) {
    // The controller is looked up only after the clone has been made and shown, since it is part
    // of that screen.
    if (auto* clone = engine::Instantiate([&](engine::GameObject* p) { return build(p, content); }, nullptr))
        clone->SetActive(true);
    auto* c = Controller::ins();
    // A refused content file still leaves a screen with a controller, marked not playable, so
    // finding the controller is not enough.
    if (c && c->playable) return c;
    Refused(error);
    return nullptr;
}

// A handle that points to nothing counts as not active, so callers need no check of their own. A
// popup under a hidden parent does not count as open either.
bool Active(const engine::Handle<engine::GameObject>& g) { return g && g->activeInHierarchy(); }

// Presses the button as a player would, so whatever is attached to it runs as well; ClaimReward is
// called directly only when no such button is found.
void Claim(MiniGameController& c) {
    auto* claim = c.popupPanel ? c.popupPanel->Find("claimButton") : nullptr;
    auto* button = claim ? claim->GetComponent<engine::Button>() : nullptr;
    if (button)
        button->onClick.Invoke();
    else
        c.ClaimReward();
}

// For a named file this gives its last part, "tables/new.json" becoming "new.json"; it is found
// because Bench added "tables" to the search paths.
std::string ContentName(const std::string& game, const std::string& contentFile) {
    return contentFile.empty() ? MeasuredContentAsset(game) : std::filesystem::path(contentFile).filename().string();
}

// Units of a game's pay, cash and gems first, and one tally of them.
Tally TallyOf(const std::vector<Pay>& pays) {
    Tally tally;
    // Cash and gems get a payout row even when no prize pays them, which then shows 0.
    for (auto u : {"cash", "gems"}) tally.Unit(u);
    for (const auto& p : pays)
        if (p.counter != Category::None) tally.Unit(CategoryName(p.counter));
    return tally;
}

// A game whose play wins one prize of a list (or, when the play comes to nothing,
// gives its cost back): what the measurement needs to play it.
struct OnePrizeGame {
    MiniGameController* controller = nullptr;
    std::vector<std::pair<std::string, Pay>> prizes;  // each prize's row and what it pays
    long long window = 0;                             // frames the moment of a play is drawn from
    // ready must hold before the next press; ended must come true both for a won prize and for a
    // play given back.
    std::function<bool()> ready, ended;
    std::function<void()> play;
    // Read once the play has ended. A value outside the prize list counts as nothing won.
    std::function<int()> won;   // the prize the popup shows
    std::string plays, missed;  // "throws"; the row of a play given back
};

// Each play waits for the game to be ready, lets a random number of frames pass, presses, waits
// for the end and books the result. A game that stops answering fails the whole measurement,
// because leaving out the stuck plays would distort the chances.
std::optional<OddsTable> PlayOnePrizeGame(Bench& bench, const OnePrizeGame& g, long long plays, std::string& error) {
    const size_t n = g.prizes.size();
    std::vector<long long> hits(n + 1, 0);  // the last: given back
    std::vector<Pay> pays;
    for (const auto& p : g.prizes) pays.push_back(p.second);
    Tally tally = TallyOf(pays);
    for (long long play = 0; play < plays; ++play) {
        if (!Bench::RunUntil(g.ready, 10)) {
            error = "the game stopped taking " + g.plays;
            return std::nullopt;
        }
        // The wait is drawn anew for each play from 0 to window - 1 frames; without it each press
        // would come at the first ready frame and sample nearly the same moment every time.
        Bench::Frames(bench.Moment(g.window));
        g.play();
        // The end is tested before a single frame passes, so the press itself must already have
        // made it false; otherwise the play would be booked at once as given back.
        if (!Bench::RunUntil(g.ended, 30)) {
            error = "one of its " + g.plays + " never ended";
            return std::nullopt;
        }
        std::map<std::string, double> paid;
        const int i = g.won();
        // The index alone proves nothing, as it can be left from an earlier play; an open popup is
        // what shows that this play won.
        if (Active(g.controller->popupPanel) && i >= 0 && static_cast<size_t>(i) < n) {
            ++hits[static_cast<size_t>(i)];
            AddPaid(paid, pays[static_cast<size_t>(i)]);
            // Claiming comes after the index is read, and it has to happen, since the ready tests
            // refuse to go on while the popup is open.
            Claim(*g.controller);
        } else {
            ++hits[n];
        }
        tally.Play(paid);
    }
    OddsTable t;
    for (size_t i = 0; i < n; ++i) t.rows.push_back(Measured(g.prizes[i].first, hits[i], plays));
    // Every play lands in exactly one slot of hits, so the rows add up to all plays. The row for
    // plays given back appears only if there were some.
    if (hits[n] > 0) t.rows.push_back(Measured(g.missed, hits[n], plays));
    t.payout = tally.Payouts();
    return t;
}

// ---- the knife hit ---------------------------------------------------------------------

std::optional<OddsTable> MeasureKnifeHit(Bench& bench, const std::string& content, long long plays,
                                         std::string& error) {
    using HitReward::GameController;
    auto* c = OpenForMeasuring<GameController>(HitReward::BuildScreenFrom, content, error);
    if (!c) return std::nullopt;
    OnePrizeGame g;
    g.controller = c;
    g.prizes = PrizeList("piece", c->Rewards, KnifePrize);
    // Several turns of the wheel: the angle at the throw is as good as uniform.
    g.window = static_cast<long long>(std::ceil(4 * 360.0 / c->freeTurningSpeed / kFrame));
    // The knife is looked up again at each test instead of being kept, so a knife replaced between
    // throws is followed.
    g.ready = [c] {
        auto* k = c->knife ? c->knife->GetComponent<HitReward::Knife>() : nullptr;
        return k && k->move && c->hitButton && c->hitButton->interactable && !Active(c->popupPanel);
    };
    g.play = [c] { c->hitButton->onClick.Invoke(); };
    // A win opens the popup; a throw that is given back shows itself by the button becoming usable
    // again without one.
    g.ended = [c] { return Active(c->popupPanel) || (c->hitButton && c->hitButton->interactable); };
    g.won = [c] { return c->rewardIndex; };
    g.plays = "throws";
    g.missed = "no piece met (the cost is given back)";
    // The window covers four turns of the wheel: at a freeTurningSpeed of 180 that is 1440 / 180 =
    // 8 seconds, or about 480 frames.
    auto t = PlayOnePrizeGame(bench, g, plays, error);
    if (!t) return t;
    t->play = "one throw, " + std::to_string(c->playCost) + " gems";
    t->notes.push_back(
        "The knife sticks in the piece that is under it when it reaches the wheel, so the moment of the "
        "throw decides the prize.");
    return t;
}

// ---- the coin drop ----------------------------------------------------------------------

std::optional<OddsTable> MeasureCoinDrop(Bench& bench, const std::string& content, long long plays,
                                         std::string& error) {
    using DropGame::GameController;
    auto* c = OpenForMeasuring<GameController>(DropGame::BuildScreenFrom, content, error);
    if (!c) return std::nullopt;
    OnePrizeGame g;
    g.controller = c;
    g.prizes = PrizeList("slot", c->RewardSlots, CoinPrize);
    // The coin slides a step a frame from one limit to the other and back.
    g.window = 8 * ((c->maxXLimit - c->minXLimit) / 10 + 1);
    g.ready = [c] {
        return c->coinObject && !c->isDrop && c->dropButton && c->dropButton->interactable && !Active(c->popupPanel);
    };
    g.play = [c] { c->dropButton->onClick.Invoke(); };
    // isDrop falling back to false without a popup is the sign of a coin that reached no slot.
    g.ended = [c] { return Active(c->popupPanel) || !c->isDrop; };
    g.won = [c] { return c->collectedRewardIndex; };
    g.plays = "drops";
    g.missed = "no slot reached (the cost is given back)";
    // As an example of the window, limits of -600 and 600 give 1200 / 10 + 1 = 121 frames for a
    // crossing, and 8 crossings make 968 frames, about four slides there and back.
    auto t = PlayOnePrizeGame(bench, g, plays, error);
    if (!t) return t;
    t->play = "one drop, " + std::to_string(c->dropCost) + " gems (and as much gold from the gold counter)";
    t->notes.push_back(
        "The coin falls from where it is on its slide when DROP is pressed, so the moment decides where "
        "it lands.");
    return t;
}

// ---- the claw machine ---------------------------------------------------------------------

std::optional<OddsTable> MeasureClawMachine(Bench& bench, const std::string& content, long long plays,
                                            std::string& error) {
    using ClawMachine::GameController;
    auto* c = OpenForMeasuring<GameController>(ClawMachine::BuildScreenFrom, content, error);
    if (!c) return std::nullopt;
    // The claw is fetched once and kept for the whole run, so it must outlive all the plays.
    auto* claw = c->clawController.get();
    if (!claw) return Refused(error);
    const size_t n = c->Rewards.size();
    std::vector<long long> caught(n, 0);
    long long nothing = 0;
    std::vector<Pay> each;  // what one caught item of the kind pays
    for (const auto& e : c->Rewards) {
        const Category cat = GameController::ToCategory(e.rewardType);
        const auto share = ShareOf(PayRule::GoldAndGemsToWallet, cat, 1);
        // These are the values of one item, multiplied later by the number caught: three gold pay
        // 0.03 cash and add 3 to the gold counter.
        each.push_back({cat == Category::Gold ? 0.01 : 0.0, static_cast<double>(share.gems), cat, 1});
    }
    Tally tally = TallyOf(each);
    // The claw has to be at rest as well as the button usable, since the steering below starts
    // from where it stands.
    const auto pullable = [c, claw] {
        auto* b = claw->pullButton ? claw->pullButton->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable && claw->AtRest() && !Active(c->popupPanel);
    };
    // Places lie 10 units apart. From -300 to 300 there are 60 steps and so 61 places, which is
    // why steps + 1 is passed to Moment below: it leaves out its upper bound.
    const int steps = (claw->xMaxValue - claw->xMinValue) / 10;
    for (long long play = 0; play < plays; ++play) {
        if (!Bench::RunUntil(pullable, 20)) {
            error = "the game stopped taking pulls";
            return std::nullopt;
        }
        // A place along the rail, steered to as a player holds an arrow, and a moment to pull.
        const float target = static_cast<float>(claw->xMinValue + 10 * bench.Moment(steps + 1));
        // A reference and not a copy, so the wait below sees the position change as the claw
        // moves.
        auto& x = claw->gameObject()->transform.anchoredPosition.x;
        // Within 5 units, half a step, counts as arrived. An exact comparison could be missed by a
        // claw that moves in whole steps.
        if (std::fabs(x - target) >= 5) {
            claw->ControlButtons(x < target ? "Right" : "Left");
            Bench::RunUntil([&] { return std::fabs(x - target) < 5; }, 10);
            // Releases the arrow even when the wait ran out, so the claw does not keep moving; the
            // pull is then made from wherever it got to.
            claw->ControlButtonPointUp();
        }
        Bench::Frames(bench.Moment(30));
        claw->pullButton->GetComponent<engine::Button>()->onClick.Invoke();
        if (!Bench::RunUntil([&] { return Active(c->popupPanel) || claw->AtRest(); }, 40)) {
            error = "a pull never ended";
            return std::nullopt;
        }
        // The guard gives the cost back when the claw does not come up; that catches nothing.
        Bench::RunUntil([&] { return Active(c->popupPanel); }, 3);
        std::map<std::string, double> paid;
        bool any = false;
        for (size_t i = 0; i < n; ++i) {
            // Here rewardAmount is the number of items of this kind held after the pull, so it has
            // to be read before the claim at the end of the loop.
            const int got = c->Rewards[i].rewardAmount;
            if (got <= 0) continue;
            any = true;
            // A kind counts once per play however many items were held, matching the "1 or more"
            // rows, while the payout uses the full number. Two gold and one gem add one hit to
            // each kind.
            ++caught[i];
            AddPaid(paid, each[i], got);
        }
        // Only a play without any catch counts here. As one grab can hit several kinds, the rows
        // may add up to more than 1.
        if (!any) ++nothing;
        tally.Play(paid);
        if (Active(c->popupPanel)) Claim(*c);
    }
    OddsTable t;
    t.rows.push_back(Measured("nothing caught", nothing, plays));
    for (size_t i = 0; i < n; ++i) {
        const Category cat = GameController::ToCategory(c->Rewards[i].rewardType);
        std::string what = std::string("1 or more ") + CategoryName(cat);
        if (cat == Category::Gold) what += " (0.01 cash each)";
        if (each[i].gems > 0) what += " (" + Amount(each[i].gems) + " gems each)";
        t.rows.push_back(Measured(what, caught[i], plays));
    }
    t.payout = tally.Payouts();
    t.play = "one grab, " + std::to_string(c->pullCost) + " gems";
    t.notes.push_back(
        "Chances of a grab from a random place on the rail at a random moment; where the claw is steered "
        "and how the pile lies decide what it holds. A grab can hold several prizes.");
    return t;
}

}  // namespace

// A game is known here only through its content asset. Adding one means extending
// MeasuredContentAsset, MeasuredGames and the branches in MeasureOdds and PendingOdds together.
bool IsMeasuredGame(const std::string& game) { return !MeasuredContentAsset(game).empty(); }

std::vector<std::string> MeasuredGames() { return {"knife_hit", "coin_drop", "claw_machine"}; }

// The empty result is the signal for "not measured" that IsMeasuredGame tests.
std::string MeasuredContentAsset(const std::string& game) {
    if (game == "knife_hit") return "minigames/knife_hit";
    if (game == "coin_drop") return "minigames/coin_drop";
    if (game == "claw_machine") return "minigames/claw_machine";
    return "";
}

// The arguments are checked before any engine state is touched, so a wrong call returns without
// resetting anything.
std::optional<OddsTable> MeasureOdds(const std::string& game, const std::string& contentFile, long long plays,
                                     std::uint64_t seed, std::string& error) {
    if (!IsMeasuredGame(game)) {
        error = "unknown game \"" + game + "\"";
        return std::nullopt;
    }
    if (plays < 1) {
        error = "--plays must be at least 1";
        return std::nullopt;
    }
    if (!contentFile.empty() && !std::filesystem::is_regular_file(contentFile)) {
        error = contentFile + ": cannot read the file";
        return std::nullopt;
    }
    std::optional<OddsTable> t;
    {
        // The bench lives only in this block, so the engine is reset before the result is used.
        // The table holds its own strings and numbers and does not depend on the closed screen.
        Bench bench(seed, contentFile);
        const std::string content = ContentName(game, contentFile);
        if (game == "knife_hit")
            t = MeasureKnifeHit(bench, content, plays, error);
        else if (game == "coin_drop")
            t = MeasureCoinDrop(bench, content, plays, error);
        else
            t = MeasureClawMachine(bench, content, plays, error);
    }
    if (!t) {
        // Puts the content's name in front of the reason; the measuring functions leave it out.
        error = (contentFile.empty() ? MeasuredContentAsset(game) : contentFile) + ": " + error;
        return std::nullopt;
    }
    // Fields common to the measured games are set here in one place; play, rows and payout are
    // already filled.
    t->game = game;
    t->title = game == "knife_hit" ? "Knife hit" : game == "coin_drop" ? "Coin drop" : "Claw machine";
    t->exact = false;
    t->timingMatters = true;
    t->plays = plays;
    t->notes.push_back("Double after a video pays twice the prize.");
    return t;
}

// The 64-bit FNV-1a hash of the raw bytes. It is taken over the text and not the parsed values, so
// even a change of spacing counts as new content and calls for a new measurement.
std::string ContentFingerprint(const std::string& text) {
    std::uint64_t h = 0xcbf29ce484222325ULL;
    // Reading each byte as unsigned matters: a negative char would be widened with ones and change
    // the upper bits of the hash.
    for (unsigned char ch : text) {
        h ^= ch;
        h *= 0x100000001b3ULL;
    }
    char buf[24];
    // Padded to 16 digits, so the stored text has a fixed length and compares as a plain string.
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(h));
    return buf;
}

// ShippedOdds reads these same two keys, so they must be changed in both places together.
nlohmann::json SnapshotEntry(const OddsTable& t, const std::string& fingerprint) {
    return {{"contentFingerprint", fingerprint}, {"odds", OddsJson(t)}};
}

std::optional<OddsTable> OddsFromJson(const nlohmann::json& j) {
    if (!j.is_object()) return std::nullopt;
    // A missing required key or a value of the wrong type throws from at or get, and the handler
    // turns that into nullopt, so a half-read table is never returned.
    try {
        OddsTable t;
        t.game = j.at("game").get<std::string>();
        t.title = j.at("title").get<std::string>();
        t.play = j.at("play").get<std::string>();
        t.exact = j.at("exact").get<bool>();
        t.timingMatters = j.at("timingMatters").get<bool>();
        // The number of plays may be missing and is then 0.
        t.plays = j.value("plays", 0LL);
        for (const auto& r : j.at("prizes")) {
            OddsRow row{r.at("prize").get<std::string>(), r.at("chance").get<double>(), 0, 0};
            // A row without an interval is taken as exact, with both bounds at the chance itself.
            // The payouts below follow the same rule.
            row.low = row.high = row.chance;
            // This check must come first: r is const, and using [] on a const object with a
            // missing key is undefined.
            if (r.contains("interval")) {
                row.low = r["interval"].at(0).get<double>();
                row.high = r["interval"].at(1).get<double>();
            }
            t.rows.push_back(row);
        }
        for (const auto& p : j.at("expectedPayout")) {
            OddsPayout pay{p.at("unit").get<std::string>(), p.at("perPlay").get<double>(), 0, 0};
            pay.low = pay.high = pay.perPlay;
            if (p.contains("interval")) {
                pay.low = p["interval"].at(0).get<double>();
                pay.high = p["interval"].at(1).get<double>();
            }
            t.payout.push_back(pay);
        }
        for (const auto& n : j.at("notes")) t.notes.push_back(n.get<std::string>());
        return t;
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

std::optional<OddsTable> ShippedOdds(const std::string& game, const std::string& contentText) {
    const auto text = engine::Assets::LoadText(kSnapshotAsset);
    if (!text) return std::nullopt;
    const auto all = engine::ParseJson(*text).value_or(nlohmann::json());
    // The contains test guards the [] that follows it, because all is const and the game may not
    // be in the snapshot.
    if (!all.is_object() || !all.contains(game) || !all[game].is_object()) return std::nullopt;
    const auto& entry = all[game];
    // A missing fingerprint reads as an empty string, which cannot equal the 16 digits computed
    // here, so such an entry is refused as out of date.
    if (entry.value("contentFingerprint", std::string()) != ContentFingerprint(contentText)) return std::nullopt;
    auto t = OddsFromJson(entry.value("odds", nlohmann::json()));
    // The table names its game itself, and one stored under another game's key is refused.
    if (!t || t->game != game) return std::nullopt;
    return t;
}

// Checks the snapshot against the game's standard content, for callers that have not loaded a text
// of their own.
std::optional<OddsTable> ShippedOdds(const std::string& game) {
    const auto text = engine::Assets::LoadText(MeasuredContentAsset(game));
    if (!text) return std::nullopt;
    return ShippedOdds(game, *text);
}

OddsTable PanelOdds(const std::string& game, const std::string& contentPath) {
    const auto text = engine::Assets::LoadText(contentPath);
    if (text)
        if (auto shipped = ShippedOdds(game, *text)) return *shipped;
    // Reached when the content cannot be loaded, or when its text has no matching snapshot. An
    // unreadable file is passed on as empty text.
    return PendingOdds(game, text.value_or(""));
}

// Lists the prizes from the content alone, without running the game. If the content is refused,
// the table keeps its title and note but has no play text and no rows, and the reason is not
// passed on.
OddsTable PendingOdds(const std::string& game, const std::string& contentText) {
    OddsTable t;
    t.game = game;
    t.exact = false;
    t.timingMatters = true;
    t.pending = true;
    std::string error;
    const auto j = engine::ParseJson(contentText).value_or(nlohmann::json());
    if (game == "knife_hit") {
        t.title = "Knife hit";
        if (const auto c = HitReward::ParseContent(j, error)) {
            t.play = "one throw, " + std::to_string(c->playCost) + " gems";
            for (const auto& prize : PrizeList("piece", c->rewards, KnifePrize))
                t.rows.push_back({prize.first, 0, 0, 1});
        }
    } else if (game == "coin_drop") {
        t.title = "Coin drop";
        if (const auto c = DropGame::ParseContent(j, error)) {
            t.play = "one drop, " + std::to_string(c->dropCost) + " gems";
            for (const auto& prize : PrizeList("slot", c->slots, CoinPrize)) t.rows.push_back({prize.first, 0, 0, 1});
        }
    } else if (game == "claw_machine") {
        t.title = "Claw machine";
        if (const auto c = ClawMachine::ParseContent(j, error)) {
            t.play = "one grab, " + std::to_string(c->pullCost) + " gems";
            // There is no "nothing caught" row here, since only the entries of the content are
            // listed.
            for (const auto& e : c->entries)
                t.rows.push_back(
                    {std::string("1 or more ") + CategoryName(ClawMachine::GameController::ToCategory(e.rewardType)), 0,
                     0, 1});
        }
    }
    t.notes.push_back(
        "These prizes changed after their chances were last measured; the chances are being measured "
        "again and will show here once they are.");
    return t;
}

}  // namespace minigames
