/*
 * Turns a game's content into an OddsTable of prize chances and expected payout, and writes such a
 * table out as JSON or text. OddsFor is the way in by name: it either has the game measured by
 * play or loads and parses its content and passes that to the matching calculation. The
 * calculations call the games' own picking and paying functions where there are such, so a changed
 * rule carries over to the odds. The functions here keep no state between calls, and OddsFor
 * reports failure as an empty result with the reason in error.
 */
#include "minigames/Odds.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <random>
#include <sstream>

#include "minigames/Content.h"
#include "minigames/MeasuredOdds.h"
#include "minigames/Rewards.h"

namespace minigames {

namespace {

// Whole amounts print without decimals and others with two: 5 gives "5", 2.5 gives "2.50". The
// 1e-9 tolerance lets a sum that rounding left at 2.9999999999 print as "3" rather than "3.00".
std::string Amount(double v) {
    char buf[48];
    if (std::fabs(v - std::round(v)) < 1e-9)
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2f", v);
    return buf;
}

// Prints up to four decimals without trailing zeros: 0.25 gives "0.25" and 10 gives "10". The
// format always writes a decimal point, so the stripping stops there and cannot eat the zeros of
// the whole part; the point itself is then dropped.
std::string Number(double v) {
    char buf[48];
    std::snprintf(buf, sizeof buf, "%.4f", v);
    std::string s = buf;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

OddsRow Exact(std::string prize, double chance) { return OddsRow{std::move(prize), chance, chance, chance}; }

// Expected payouts in the order the units first appear.
struct Payouts {
    std::vector<OddsPayout> list;
    // Adds to the unit's running total, or starts a new entry at the end. The interval is kept
    // equal to the total, as an OddsPayout that was calculated must have no spread.
    void Add(const std::string& unit, double value) {
        for (auto& p : list)
            if (p.unit == unit) {
                p.perPlay += value;
                p.low = p.high = p.perPlay;
                return;
            }
        list.push_back({unit, value, value, value});
    }
};

// The chance of each index for a draw r uniform in 0..99, the index a threshold walk picks; slot
// `keeps` takes what is above every threshold (the walk then keeps its previous result).
template <class Pick>
std::vector<double> ThresholdChances(size_t n, Pick pick, double& keeps) {
    std::vector<double> p(n, 0.0);
    keeps = 0;
    // Running all 100 possible draws through the game's own pick gives the chances without
    // restating its rule here. A pick of nothing, a negative index or one past the end counts
    // towards `keeps`, so p and `keeps` together sum to 1.
    for (int r = 0; r < 100; ++r) {
        const auto i = pick(r);
        if (i && *i >= 0 && static_cast<size_t>(*i) < n)
            p[static_cast<size_t>(*i)] += 0.01;
        else
            keeps += 0.01;
    }
    return p;
}

std::optional<nlohmann::json> ReadJsonFile(const std::string& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read the file";
        return std::nullopt;
    }
    std::stringstream s;
    s << in.rdbuf();
    // The last argument turns exceptions off: bad syntax gives a discarded value, which the next
    // test catches together with valid JSON of the wrong kind, such as an array.
    auto j = nlohmann::json::parse(s.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

}  // namespace

std::string PercentText(double fraction) {
    char buf[32];
    const double pc = 100.0 * fraction;
    // Nonzero values under 0.1% get a third decimal: 0.00004 reads "0.004%" where two decimals
    // would show "0.00%". Exactly zero stays "0.00%".
    if (pc != 0 && std::fabs(pc) < 0.1)
        std::snprintf(buf, sizeof buf, "%.3f%%", pc);
    else
        std::snprintf(buf, sizeof buf, "%.2f%%", pc);
    return buf;
}

// Unlike the plain p plus or minus z standard errors, this does not shrink to a point when hits is
// 0 or n: 0 hits in 100 gives 0 to about 0.037. Without trials nothing is known, hence the full
// range 0 to 1. The clamps at the end absorb rounding just outside that range.
void Wilson95(long long hits, long long n, double& low, double& high) {
    if (n <= 0) {
        low = 0;
        high = 1;
        return;
    }
    const double z = 1.959963984540054, p = static_cast<double>(hits) / static_cast<double>(n);
    const double nn = static_cast<double>(n), d = 1 + z * z / nn;
    const double centre = (p + z * z / (2 * nn)) / d;
    const double half = z * std::sqrt(p * (1 - p) / nn + z * z / (4 * nn * nn)) / d;
    low = std::max(0.0, centre - half);
    high = std::min(1.0, centre + half);
}

// ---- the fortune wheel ------------------------------------------------------------

OddsTable FortuneWheelOdds(const FortuneWheel::Content& c) {
    using FW = FortuneWheel::GameController;
    OddsTable t;
    t.game = "fortune_wheel";
    t.title = "Fortune wheel";
    t.play = "one turn, " + std::to_string(c.turnCost) + " gold from the wheel's gold counter";
    const size_t n = c.pieces.size();
    // Equal shares apply when the content does not control the result; otherwise the threshold
    // draw replaces them below. The test on n avoids dividing by zero for an empty wheel.
    std::vector<double> p(n, n ? 1.0 / static_cast<double>(n) : 0.0);
    double keeps = 0;
    if (c.controlResultReward) {
        std::array<int, 8> chances{};
        for (size_t i = 0; i < chances.size() && i < n; ++i) chances[i] = c.pieces[i].rewardChance;
        // The -1 stands in for the previous turn's piece, so a draw above every threshold comes
        // back as an index no piece has and is counted in `keeps`.
        p = ThresholdChances(
            n, [&](int r) { return std::optional<std::int32_t>(FW::PickByThresholds(chances, r, -1)); }, keeps);
    }
    // Above every threshold the wheel repeats the previous turn's piece (piece 0 on a fresh
    // wheel): the first turn gets that share on piece 0, later turns in proportion.
    std::vector<double> first = p, later = p;
    // A repeat hands its share to whatever the last real draw chose, so it spreads in the same
    // proportions as the draws. With `keeps` at 0.2, a piece drawn at 0.3 ends up at 0.3 / 0.8 =
    // 0.375, and the later chances sum to 1 again.
    if (keeps > 0 && n > 0) {
        first[0] += keeps;
        for (auto& v : later) v /= (1 - keeps);
    }
    Payouts pay;
    for (size_t i = 0; i < n; ++i) {
        const auto& e = c.pieces[i];
        // What a piece pays comes from PayOf, by its position and amount, while the category in
        // the content only decides what is shown. The row's text names both because the two can
        // differ.
        const auto share = FW::PayOf(static_cast<int>(i), e.rewardAmount);
        std::string prize = "piece " + std::to_string(i + 1) + ": ";
        if (!share)
            prize += "nothing";
        else if (share->gems > 0)
            prize += std::to_string(share->gems) + " gems";
        else
            prize += Amount(share->cash) + " cash";
        const char* shown = CategoryName(FW::ToCategory(e.rewardCategory));
        prize += std::string(" (shows ") + std::to_string(e.rewardAmount) + " " + shown + ")";
        // The rows and the payout use the later-turn chances; the first turn's figures appear only
        // in the note on repeats.
        t.rows.push_back(Exact(prize, later[i]));
        if (share) {
            pay.Add("cash", later[i] * share->cash);
            pay.Add("gems", later[i] * share->gems);
        }
    }
    t.payout = pay.list;
    if (!c.controlResultReward) t.notes.push_back("Every piece is equally likely.");
    if (keeps > 0) {
        t.notes.push_back("A draw above every threshold (" + PercentText(keeps) +
                          ") gives the previous turn's piece again; the first turn of a fresh wheel then lands on "
                          "piece 1 (" +
                          PercentText(first.empty() ? 0 : first[0]) + " in all).");
    }
    for (size_t i = 0; i < n; ++i)
        if (later[i] == 0) {
            t.notes.push_back("Pieces at 0% can never be won: their threshold is not above an earlier piece's.");
            break;
        }
    t.notes.push_back("Double after a video pays twice the prize.");
    return t;
}

// ---- the slot machine -------------------------------------------------------------

OddsTable SlotMachineOdds(const SlotMachine::GameController::Content& c) {
    using SM = SlotMachine::GameController;
    OddsTable t;
    t.game = "slot_machine";
    t.title = "Slot machine";
    t.play = "one pull, " + std::to_string(c.pullCost) + " gems (and as many coins from the coin counter)";
    const int n = static_cast<int>(c.symbols.size());
    // Without symbols the table keeps its heading but has no rows; going on would take remainders
    // by n, which is 0.
    if (n == 0) return t;
    const double certain = c.chanceRatio / 100.0;
    double keeps = 0;
    const auto steer = ThresholdChances(
        static_cast<size_t>(n), [&](int r) { return SM::ChooseSymbol(c.symbols, r); }, keeps);

    // A reel moves a uniform count of steps in [min, max) from where it stands.
    std::array<std::vector<double>, 3> move;
    for (int k = 0; k < 3; ++k) {
        move[k].assign(static_cast<size_t>(n), 0.0);
        const auto& r = c.reels[static_cast<size_t>(k)];
        const double each = 1.0 / (r.maxShiftCount - r.minShiftCount);
        // Only the remainder of the step count matters for where a reel ends, so counts a full
        // turn apart add up. With 3 symbols, a minimum of 3 and a maximum of 7, the steps 3, 4, 5
        // and 6 give offset 0 a chance of 0.5 and offsets 1 and 2 each 0.25. The maximum must be
        // above the minimum, or the division fails.
        for (int s = r.minShiftCount; s < r.maxShiftCount; ++s) move[k][static_cast<size_t>(s % n)] += each;
    }
    // The state between pulls: the three reels' positions and the symbol a steered pull falls
    // back on. The chances of a pull depend on it, so they are those of the long run, reached by
    // iterating the lazy chain (aperiodic, same limit) from the screen's start.
    const size_t states = static_cast<size_t>(n * n * n * n);
    // Packs the three reel positions and the fallback symbol into one number in base n, so 5
    // symbols make 625 states. The work grows even faster than that count, as every state is
    // spread over n outcomes.
    auto index = [n](int a, int b, int cc, int next) { return static_cast<size_t>(((a * n + b) * n + cc) * n + next); };
    std::vector<double> pi(states, 0.0), nextPi(states);
    pi[index(0, 0, 0, 0)] = 1;
    std::vector<double> steeredWin(static_cast<size_t>(n)), chanceWin(static_cast<size_t>(n)), firstWin;
    // Works out one pull from the distribution in pi: the win chances per symbol go to steeredWin
    // and chanceWin, the resulting states to nextPi. It leaves pi alone, so the caller swaps the
    // two to advance. With `record` set only the win chances are wanted, and the averaging at the
    // end is skipped.
    auto step = [&](bool record) {
        std::fill(nextPi.begin(), nextPi.end(), 0.0);
        std::fill(steeredWin.begin(), steeredWin.end(), 0.0);
        std::fill(chanceWin.begin(), chanceWin.end(), 0.0);
        for (int a = 0; a < n; ++a)
            for (int b = 0; b < n; ++b)
                for (int cc = 0; cc < n; ++cc)
                    for (int next = 0; next < n; ++next) {
                        const double w = pi[index(a, b, cc, next)];
                        if (w == 0) continue;
                        for (int j = 0; j < n; ++j) {
                            // A steered pull lands on j when the draw picks it, or when the draw
                            // is above every threshold and j is the fallback. Summed over j this
                            // makes `certain`, so the steered and unsteered parts together keep
                            // the total probability at 1.
                            const double pj = certain * (steer[static_cast<size_t>(j)] + (j == next ? keeps : 0.0));
                            if (pj == 0) continue;
                            steeredWin[static_cast<size_t>(j)] += w * pj;
                            // A steered win leaves all three reels on the symbol and makes it the
                            // next fallback, whatever the state was before.
                            nextPi[index(j, j, j, j)] += w * pj;
                        }
                    }
        // The unsteered pulls: the reels move independently, one axis after the other; a line
        // then pays its symbol and becomes the fallback.
        if (certain < 1) {
            // Starts from the unsteered share of every state and spreads it along one reel at a
            // time. Since the reels are independent, three passes of n moves per state give the
            // same result as trying all n * n * n combined moves.
            std::vector<double> moved(states, 0.0), scratch(states);
            for (size_t st = 0; st < states; ++st) moved[st] = (1 - certain) * pi[st];
            for (int axis = 0; axis < 3; ++axis) {
                std::fill(scratch.begin(), scratch.end(), 0.0);
                for (int a = 0; a < n; ++a)
                    for (int b = 0; b < n; ++b)
                        for (int cc = 0; cc < n; ++cc)
                            for (int next = 0; next < n; ++next) {
                                const double w = moved[index(a, b, cc, next)];
                                if (w == 0) continue;
                                for (int d = 0; d < n; ++d) {
                                    const double pd = move[static_cast<size_t>(axis)][static_cast<size_t>(d)];
                                    if (pd == 0) continue;
                                    const int to[3] = {axis == 0 ? (a + d) % n : a, axis == 1 ? (b + d) % n : b,
                                                       axis == 2 ? (cc + d) % n : cc};
                                    scratch[index(to[0], to[1], to[2], next)] += w * pd;
                                }
                            }
                moved.swap(scratch);
            }
            // For each symbol, the three-in-a-row states of all fallbacks are gathered into the
            // one state whose fallback is that symbol. The sum is written back only after the
            // loop, because the loop also clears the entry it goes into.
            for (int x = 0; x < n; ++x) {
                double line = 0;
                for (int next = 0; next < n; ++next) {
                    line += moved[index(x, x, x, next)];
                    moved[index(x, x, x, next)] = 0;
                }
                chanceWin[static_cast<size_t>(x)] += line;
                moved[index(x, x, x, x)] = line;
            }
            for (size_t st = 0; st < states; ++st) nextPi[st] += moved[st];
        }
        if (record) return;
        for (size_t s = 0; s < states; ++s) {
            // Averaging with the old distribution keeps a chain that would jump back and forth
            // between states from never settling. It does not move the limit, since a distribution
            // that a pull leaves unchanged is also left unchanged by the average.
            const double lazy = 0.5 * (pi[s] + nextPi[s]);
            nextPi[s] = lazy;
        }
    };
    // Taken before the iteration, while pi still holds only the starting state, so these are the
    // chances of the first pull on a fresh screen. They are copied out because the next step
    // clears both arrays.
    step(true);
    for (int j = 0; j < n; ++j)
        firstWin.push_back(steeredWin[static_cast<size_t>(j)] + chanceWin[static_cast<size_t>(j)]);
    // Repeats until the total change across all states falls below 1e-13, or for 4000 rounds at
    // most if it settles slowly.
    for (int it = 0; it < 4000; ++it) {
        step(false);
        double change = 0;
        for (size_t s = 0; s < states; ++s) change += std::fabs(nextPi[s] - pi[s]);
        pi.swap(nextPi);
        if (change < 1e-13) break;
    }
    // The arrays still describe the distribution before the last swap, so one more recording step
    // reads the win chances from the settled one.
    step(true);

    Payouts pay;
    double any = 0, firstAny = 0, differs = 0;
    for (int j = 0; j < n; ++j) {
        const auto& s = c.symbols[static_cast<size_t>(j)];
        const double win = steeredWin[static_cast<size_t>(j)] + chanceWin[static_cast<size_t>(j)];
        any += win;
        firstAny += firstWin[static_cast<size_t>(j)];
        // The largest gap for a single symbol decides whether the long-run note is shown;
        // comparing only the totals would miss symbols whose differences cancel out.
        differs = std::max(differs, std::fabs(win - firstWin[static_cast<size_t>(j)]));
        // Keeps what follows the last slash of the icon path. Without a slash, find_last_of
        // returns npos, and adding 1 wraps it to 0, so the whole name is kept.
        std::string name = s.slotIcon.substr(s.slotIcon.find_last_of('/') + 1);
        std::string prize = "3 x " + name + ": ";
        if (s.rewardCategory == SM::RewardEnum::Coin) {
            // One win is given in two units, the counter's and its worth: 250 coins read "250
            // coins (2.50 cash)". The payout lists both as well, so the two figures are the same
            // money and must not be added together.
            prize += std::to_string(s.rewardValue) + " coins (" + Amount(s.rewardValue / 100.0) + " cash)";
            pay.Add("coins", win * s.rewardValue);
            pay.Add("cash", win * s.rewardValue / 100.0);
        } else if (s.rewardCategory == SM::RewardEnum::Diamond) {
            prize += std::to_string(s.rewardValue) + " diamonds (" + std::to_string(s.rewardValue) + " gems)";
            pay.Add("diamonds", win * s.rewardValue);
            pay.Add("gems", win * s.rewardValue);
        } else {
            prize += "nothing";
        }
        t.rows.push_back(Exact(prize, win));
    }
    t.rows.push_back(Exact("no line: nothing", 1 - any));
    t.payout = pay.list;
    t.notes.push_back(PercentText(certain) +
                      " of pulls are steered onto a symbol chosen by its threshold; the others "
                      "win when the reels line up by chance.");
    if (keeps > 0)
        t.notes.push_back("A steered pull whose draw is above every threshold (" + PercentText(keeps) +
                          ") repeats the last symbol won.");
    if (differs > 1e-9)
        t.notes.push_back(
            "Chances are those of the long run: the reels keep their places from pull to pull, so a "
            "pull's chances depend on where they stand (first pull on a fresh screen: any line " +
            PercentText(firstAny) + ").");
    t.notes.push_back("Double after a video pays twice the prize.");
    return t;
}

// ---- the treasure hunt ------------------------------------------------------------

OddsTable TreasureHuntOdds(const TreasureHunt::GameController::Content& c) {
    using TH = TreasureHunt::GameController;
    OddsTable t;
    t.game = "treasure_hunt";
    t.title = "Treasure hunt";
    t.play = "one box opened, for a key and as many gems as keys are left (" + std::to_string(c.keyCount) +
             " for the first)";
    // The prizes are shuffled into the boxes uniformly, so a closed box the player picks holds
    // each prize not yet found with the same chance: 1 in 9 for any opening before it is seen.
    const double each = 1.0 / TH::kBoxes;
    Payouts pay;
    for (const auto& r : c.rewards) {
        const std::string unit = r.rewardType == TH::RewardEnum::Cash   ? "cash"
                                 : r.rewardType == TH::RewardEnum::Gems ? "gems"
                                                                        : TH::Name(r.rewardType);
        t.rows.push_back(Exact(std::to_string(r.rewardAmount) + " " + unit, each));
        pay.Add(unit, each * r.rewardAmount);
    }
    // Boxes without a reward share the rest: 7 rewards in 9 boxes leave 2/9, about 22.22%. The
    // small tolerance stops rounding from adding an empty-box row when every box is filled.
    const double empty = 1.0 - each * static_cast<double>(c.rewards.size());
    if (empty > 1e-12) t.rows.push_back(Exact("empty box", empty));
    t.payout = pay.list;
    t.notes.push_back("Every hunt shuffles the nine prizes into the nine boxes; each box opens once a hunt.");
    t.notes.push_back("Cash and gems are paid when found; the rest at the claim (twice after a video).");
    return t;
}

// ---- the lobby's daily prize wheel --------------------------------------------------

OddsTable SpinToWinOdds(const SpinToWinManager::Config& c) {
    OddsTable t;
    t.game = "spin_to_win";
    t.title = "Daily prize wheel";
    t.play = "one free spin a day";
    const int n = static_cast<int>(c.prizes.size());
    const int slots = SpinToWinManager::kSlotCount;
    if (n == 0) return t;
    // The deal gives every prize `whole` slots, then `rest` distinct prizes at random one more;
    // a slot wins by its prize's weight among the eight dealt.
    const int whole = slots / n, rest = slots % n;
    std::vector<double> chance(static_cast<size_t>(n), 0.0);
    double noSpin = 0;
    double total = 0;
    for (const auto& p : c.prizes) total += std::max(0, p.winWeight);
    // Adds one deal, given by the prizes that got an extra slot, to the totals with the
    // probability `weight`. Two prizes of weights 1 and 3 on four slots each make a sum of 16, so
    // the second gets 12/16 = 0.75. Negative weights count as 0, and a deal whose weights sum to 0
    // goes to noSpin instead of being divided by.
    auto score = [&](const std::vector<int>& extra, double weight) {
        double sum = whole * total;
        for (int i : extra) sum += std::max(0, c.prizes[static_cast<size_t>(i)].winWeight);
        if (sum <= 0) {
            noSpin += weight;
            return;
        }
        std::vector<int> count(static_cast<size_t>(n), whole);
        for (int i : extra) ++count[static_cast<size_t>(i)];
        for (int i = 0; i < n; ++i)
            chance[static_cast<size_t>(i)] +=
                weight * count[static_cast<size_t>(i)] * std::max(0, c.prizes[static_cast<size_t>(i)].winWeight) / sum;
    };
    double subsets = 1;
    // Counts the ways to choose `rest` prizes out of n. Multiplying before dividing keeps each
    // step a whole number: for 3 out of 5 it runs 5, 10, 10.
    for (int i = 0; i < rest; ++i) subsets = subsets * (n - i) / (i + 1);
    if (subsets <= 2e5) {
        std::vector<int> pick(static_cast<size_t>(rest));
        for (int i = 0; i < rest; ++i) pick[static_cast<size_t>(i)] = i;
        // Goes through the choices in ascending order: the rightmost index that can still grow is
        // raised and those after it follow on directly. For 3 out of 5, the choice 0,3,4 is
        // followed by 1,2,3. When `rest` is 0 the empty choice is scored once with weight 1 and
        // the loop ends.
        while (true) {
            score(pick, 1.0 / subsets);
            int k = rest - 1;
            while (k >= 0 && pick[static_cast<size_t>(k)] == n - rest + k) --k;
            if (k < 0) break;
            ++pick[static_cast<size_t>(k)];
            for (int j = k + 1; j < rest; ++j) pick[static_cast<size_t>(j)] = pick[static_cast<size_t>(j - 1)] + 1;
        }
    } else {
        // Too many deals to list: a fixed sample of them, close enough to show.
        std::mt19937_64 gen(18);
        const int samples = 200000;
        std::vector<int> pool(static_cast<size_t>(n));
        for (int s = 0; s < samples; ++s) {
            for (int i = 0; i < n; ++i) pool[static_cast<size_t>(i)] = i;
            // Only the first `rest` places of a shuffle are needed. Each takes a prize from those
            // not yet placed, which is what keeps the extras distinct.
            for (int i = 0; i < rest; ++i) {
                const auto left = static_cast<unsigned>(n - i);    // at least 1: i < rest < n
                const int j = i + static_cast<int>(gen() % left);  // NOLINT(clang-analyzer-core.DivideZero)
                std::swap(pool[static_cast<size_t>(i)], pool[static_cast<size_t>(j)]);
            }
            score(std::vector<int>(pool.begin(), pool.begin() + rest), 1.0 / samples);
        }
        t.exact = false;
        t.plays = samples;
    }
    Payouts pay;
    for (int i = 0; i < n; ++i) {
        const auto& p = c.prizes[static_cast<size_t>(i)];
        // A prize whose text gives no amount counts as 0 in the payout but still has its row.
        const double amount = SpinToWinManager::PrizeAmount(p.prize).value_or(0);
        t.rows.push_back(Exact(p.prize + " cash", chance[static_cast<size_t>(i)]));
        pay.Add("cash", chance[static_cast<size_t>(i)] * amount);
    }
    if (noSpin > 0) t.rows.push_back(Exact("the wheel does not turn (no weight dealt)", noSpin));
    t.payout = pay.list;
    // Skipped when each prize holds exactly one slot, because then every showing deals the same
    // set.
    if (whole != 1 || rest != 0)
        t.notes.push_back(
            "Each showing deals the prizes onto the eight slots without repeats until the list is used "
            "up; a slot's chance is its weight among those dealt.");
    t.notes.push_back("Collect with a video pays twice the prize.");
    return t;
}

// ---- by name -----------------------------------------------------------------------

std::vector<std::string> OddsGames() {
    return {"spin_to_win", "fortune_wheel", "knife_hit", "coin_drop", "slot_machine", "treasure_hunt", "claw_machine"};
}

// The seed and the number of plays matter only to games that are measured; the others are
// calculated and ignore both.
std::optional<OddsTable> OddsFor(const std::string& game, const std::string& contentFile, long long plays,
                                 std::string& error, std::uint64_t seed) {
    if (IsMeasuredGame(game)) {
        // The shipped figures serve only when neither a file nor a number of plays was asked for.
        // Without them the game is played here, which takes as long as that many plays do.
        if (plays <= 0 && contentFile.empty())
            if (auto shipped = ShippedOdds(game)) return shipped;
        return MeasureOdds(game, contentFile, plays > 0 ? plays : kDefaultPlays, seed, error);
    }
    // Handled apart from the games below because its settings have their own loader and text
    // parser instead of the shared JSON content.
    if (game == "spin_to_win") {
        std::string text;
        if (contentFile.empty()) {
            const auto cfg = SpinToWinManager::LoadConfig("lobby/spin_to_win");
            return SpinToWinOdds(cfg);
        }
        std::ifstream in(contentFile);
        if (!in) {
            error = contentFile + ": cannot read the file";
            return std::nullopt;
        }
        std::stringstream s;
        s << in.rdbuf();
        const auto cfg = SpinToWinManager::ParseConfig(s.str(), error);
        if (!cfg) {
            error = contentFile + ": " + error;
            return std::nullopt;
        }
        return SpinToWinOdds(*cfg);
    }
    // The keys decide which names are accepted, and the last branch below parses whatever is
    // neither wheel nor slots as a treasure hunt. A new entry therefore needs a branch of its own,
    // and a place in OddsGames to be listed.
    const std::map<std::string, std::string> assets = {{"fortune_wheel", "minigames/fortune_wheel"},
                                                       {"slot_machine", SlotMachine::GameController::kContentPath},
                                                       {"treasure_hunt", TreasureHunt::GameController::kContentPath}};
    const auto asset = assets.find(game);
    if (asset == assets.end()) {
        error = "unknown game \"" + game + "\"";
        return std::nullopt;
    }
    const std::string where = contentFile.empty() ? asset->second : contentFile;
    const auto doc = contentFile.empty() ? LoadContent(asset->second, error) : ReadJsonFile(contentFile, error);
    if (!doc) {
        error = where + ": " + error;
        return std::nullopt;
    }
    std::optional<OddsTable> t;
    if (game == "fortune_wheel") {
        if (const auto c = FortuneWheel::ParseContent(*doc, error)) t = FortuneWheelOdds(*c);
    } else if (game == "slot_machine") {
        if (const auto c = SlotMachine::GameController::ParseContent(*doc, error)) t = SlotMachineOdds(*c);
    } else if (const auto c = TreasureHunt::GameController::ParseContent(*doc, error)) {
        t = TreasureHuntOdds(*c);
    }
    // Each parser leaves its reason in error when it refuses the content; here the asset or file
    // it came from is put in front.
    if (!t) error = where + ": " + error;
    return t;
}

// ---- output ------------------------------------------------------------------------

nlohmann::json OddsJson(const OddsTable& t) {
    nlohmann::json rows = nlohmann::json::array(), payout = nlohmann::json::array();
    for (const auto& r : t.rows) {
        nlohmann::json row = {{"prize", r.prize}, {"chance", r.chance}};
        // The interval and the number of plays are written only for measured tables, so a reader
        // must treat both keys as optional.
        if (!t.exact) row["interval"] = {r.low, r.high};
        rows.push_back(row);
    }
    for (const auto& p : t.payout) {
        nlohmann::json row = {{"unit", p.unit}, {"perPlay", p.perPlay}};
        if (!t.exact) row["interval"] = {p.low, p.high};
        payout.push_back(row);
    }
    nlohmann::json j = {{"game", t.game},
                        {"title", t.title},
                        {"play", t.play},
                        {"exact", t.exact},
                        {"timingMatters", t.timingMatters},
                        {"prizes", rows},
                        {"expectedPayout", payout},
                        {"notes", t.notes}};
    if (!t.exact) j["plays"] = t.plays;
    return j;
}

std::string OddsText(const OddsTable& t) {
    std::ostringstream o;
    o << t.title << " (" << t.game << "): " << t.play << '\n';
    if (t.pending)
        o << "not measured for this content yet\n";
    else
        o << (t.exact ? "exact chances per play, from the content file\n"
                      : "measured over " + std::to_string(t.plays) + " plays at random moments, 95% intervals\n");
    // The prize column is as wide as the longest prize, and at least 5, so that the chances line
    // up. A row too long for the buffer is cut short by snprintf rather than written past its end.
    size_t width = 5;
    for (const auto& r : t.rows) width = std::max(width, r.prize.size());
    char buf[512];
    for (const auto& r : t.rows) {
        std::snprintf(buf, sizeof buf, "  %-*s  %9s", static_cast<int>(width), r.prize.c_str(),
                      PercentText(r.chance).c_str());
        o << buf;
        if (!t.exact) o << "  (" << PercentText(r.low) << " to " << PercentText(r.high) << ")";
        o << '\n';
    }
    o << "expected payout of a play:";
    if (t.payout.empty()) o << " nothing";
    for (size_t i = 0; i < t.payout.size(); ++i) {
        const auto& p = t.payout[i];
        o << (i ? ", " : " ") << Number(p.perPlay) << ' ' << p.unit;
        if (!t.exact) o << " (" << Number(p.low) << " to " << Number(p.high) << ")";
    }
    o << '\n';
    if (t.timingMatters) o << "Timing matters: these are the chances of a play at a random moment.\n";
    for (const auto& n : t.notes) o << "  " << n << '\n';
    return o.str();
}

}  // namespace minigames
