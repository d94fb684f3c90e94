/*
 * Works out by exact counting, not by simulation, what share of the stake a set of keno cards
 * gives back. A Layout keeps only how many numbers lie on each combination of cards, since the
 * chances depend on nothing else. Evaluate goes through the ways the 20 balls can fall on these
 * groups and sums pays and bonus awards; Return calls it for the paid round and again for each set
 * of cards that can enter the free rounds. Worst uses Return as the score of a search for the
 * layouts that pay back most.
 */
#include "keno/KenoLayoutReturn.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <random>

namespace {

constexpr int kCards = KenoModel::kCards;
// A mask has bit c set for card c, so 5 (binary 0101) means the numbers that lie on A and C and on
// no other card. Mask 0 stands for numbers on no card; the loops over atoms start at 1 to leave it
// out.
constexpr int kMasks = 1 << kCards;

// Pascal's triangle, built on first use: C[4][2] = C[3][1] + C[3][2] = 3 + 3 = 6. Entries with r
// above n stay 0, the right count for drawing more than there is.
const std::array<std::array<double, 81>, 81>& Binomials() {
    static const auto c = [] {
        std::array<std::array<double, 81>, 81> t{};
        for (int n = 0; n <= 80; ++n) {
            t[n][0] = 1;
            for (int r = 1; r <= n; ++r) t[n][r] = t[n - 1][r - 1] + (r <= n - 1 ? t[n - 1][r] : 0);
        }
        return t;
    }();
    return c;
}

// What a layout's round is worth, per coin bet on each card: Base, the round's
// pays; W, the pays with those that land in the pot after an award counted
// twice; P[T], the chance of an award whose last ball is held by the cards T.
struct RoundFigures {
    double base = 0, w = 0, p = 0;
    double anyWin = 0;  // some card wins
    std::array<double, kMasks> pT{};
};

RoundFigures Evaluate(const KenoPaytable& table, const KenoLayoutReturn::Layout& L, KenoLayoutReturn::Rule rule) {
    const auto& C = Binomials();
    std::array<int, kCards> marks{};
    for (int c = 0; c < kCards; ++c) marks[c] = L.Marks(c);
    // Pay and win per card and hit count.
    std::array<std::array<double, 11>, kCards> pay{};
    std::array<std::array<bool, 11>, kCards> wins{};
    // A hit count wins when the paytable has an entry for it. This is kept apart from the amount,
    // because an award asks whether a card won and not how much.
    for (int c = 0; c < kCards; ++c)
        for (int h = 1; h <= std::min(marks[c], 10); ++h)
            if (const auto p = table.Pay(marks[c], h)) {
                pay[c][h] = *p;
                wins[c][h] = true;
            }
    std::vector<std::pair<int, int>> atoms;  // mask, size
    int marked = 0;
    for (int m = 1; m < kMasks; ++m)
        if (L.atoms[m] > 0) atoms.emplace_back(m, L.atoms[m]), marked += L.atoms[m];
    const int unmarked = KenoModel::kNumbers - marked;
    const double all = C[80][20];

    RoundFigures f;
    std::array<int, kMasks> d{};
    std::array<int, kCards> h{};
    // Gives each group of numbers in turn a count of the balls still left; `ways` is the product
    // of the choices so far. `d` (balls per group) and `h` (hits per card) are shared by all
    // levels of the recursion, so each level must undo its own hits before the next try.
    std::function<void(std::size_t, int, double)> walk = [&](std::size_t i, int left, double ways) {
        if (i == atoms.size()) {
            if (left > unmarked) return;
            // The remaining balls fall on unmarked numbers. For a single card of 2 marks, both are
            // hit in C[2][2] * C[78][18] of the C[80][20] draws, which is about 0.0601.
            const double prob = ways * C[unmarked][left] / all;
            double base = 0;
            bool anyWins = false;
            for (int c = 0; c < kCards; ++c) {
                base += pay[c][h[c]];
                anyWins = anyWins || wins[c][h[c]];
            }
            if (anyWins) f.anyWin += prob;
            f.base += prob * base;
            f.w += prob * base;
            for (const auto& [mask, n] : atoms) {
                if (d[mask] == 0) continue;
                int a = -1;
                // The award goes with the first card in settling order that both holds the last
                // ball and wins. If no card of this group won, a last ball here awards nothing.
                for (int c = 0; c < kCards && a < 0; ++c)
                    if ((mask >> c & 1) && wins[c][h[c]]) a = c;
                if (a < 0) continue;
                // Each of the 20 balls is equally likely to be the last, so a group that took 3 of
                // them holds the last one in 3/20 of these draws.
                const double lastHere = prob * d[mask] / 20.0;
                double doubled = 0;
                // The awarding card and those settled after it pay into the pot, which is paid
                // doubled. Their pay is already in `w` once, so adding it once more makes the
                // double: if B awards with a pay of 3 and C follows with 5, this adds 8.
                for (int c = a; c < kCards; ++c) doubled += pay[c][h[c]];
                f.w += lastHere * doubled;
                int joins = mask;
                // Without this rule, all cards holding the last ball join the free rounds; with
                // it, only those of them that also won. The awarding card qualifies either way, so
                // `joins` is never 0.
                if (rule == KenoLayoutReturn::Rule::kWinnersJoin) {
                    joins = 0;
                    for (int c = 0; c < kCards; ++c)
                        if ((mask >> c & 1) && wins[c][h[c]]) joins |= 1 << c;
                }
                f.pT[joins] += lastHere;
                f.p += lastHere;
            }
            return;
        }
        const auto [mask, n] = atoms[i];
        for (int k = 0; k <= std::min(n, left); ++k) {
            d[mask] = k;
            for (int c = 0; c < kCards; ++c)
                if (mask >> c & 1) h[c] += k;
            walk(i + 1, left - k, ways * C[n][k]);
            for (int c = 0; c < kCards; ++c)
                if (mask >> c & 1) h[c] -= k;
        }
        d[mask] = 0;
    };
    walk(0, KenoModel::kBalls, 1.0);
    return f;
}

// Only the cards of `keep` play; the numbers of the others are no longer marked.
KenoLayoutReturn::Layout Restrict(const KenoLayoutReturn::Layout& L, int keep) {
    KenoLayoutReturn::Layout r;
    // Groups that differ only in dropped cards merge. Keeping A alone, 2 numbers on A and 3 on A
    // and C become 5 numbers on A.
    for (int m = 1; m < kMasks; ++m)
        if ((m & keep) != 0) r.atoms[m & keep] += L.atoms[m];
    return r;
}

// Each card is either empty or has 2 to kMaxMarks marks, and at least one card plays. The test for
// negative groups matters to Worst, which takes a number away first and asks afterwards.
bool Playable(const KenoLayoutReturn::Layout& L) {
    int total = 0, playing = 0;
    for (int m = 1; m < kMasks; ++m) {
        if (L.atoms[m] < 0) return false;
        total += L.atoms[m];
    }
    for (int c = 0; c < kCards; ++c) {
        const int k = L.Marks(c);
        if (k == 1 || k > KenoPaytable::kMaxMarks) return false;
        if (k >= 2) ++playing;
    }
    return total <= KenoModel::kNumbers && playing > 0;
}

}  // namespace

int KenoLayoutReturn::Layout::Marks(int card) const {
    int n = 0;
    for (int m = 1; m < kMasks; ++m)
        if (m >> card & 1) n += atoms[m];
    return n;
}

int KenoLayoutReturn::Layout::CardsInPlay() const {
    int n = 0;
    for (int c = 0; c < kCards; ++c) n += Marks(c) > 0;
    return n;
}

// Hands out numbers from 1 upwards, group by group, to get one concrete set of cards for the
// layout. With 2 numbers on A alone and 2 on A and B, A gets 1 to 4 and B gets 3 and 4.
KenoModel::Cards KenoLayoutReturn::Layout::Cards() const {
    KenoModel::Cards cards;
    std::int32_t next = 1;
    for (int m = 1; m < kMasks; ++m)
        for (int i = 0; i < atoms[m]; ++i, ++next)
            for (int c = 0; c < kCards; ++c)
                if (m >> c & 1) cards[c].push_back(next);
    return cards;
}

// Gives for example "A 4 | B 2 (2 with A)". Overlaps are named only with earlier cards, so each
// pair appears once.
std::string KenoLayoutReturn::Layout::Describe() const {
    std::string out;
    for (int c = 0; c < kCards; ++c) {
        if (Marks(c) == 0) continue;
        if (!out.empty()) out += " | ";
        out += std::string(1, static_cast<char>('A' + c)) + " " + std::to_string(Marks(c));
        std::string shared;
        for (int o = 0; o < c; ++o) {
            int n = 0;
            for (int m = 1; m < kMasks; ++m)
                if ((m >> c & 1) && (m >> o & 1)) n += atoms[m];
            if (n > 0)
                shared += (shared.empty() ? "" : ", ") + std::to_string(n) + " with " +
                          std::string(1, static_cast<char>('A' + o));
        }
        if (!shared.empty()) out += " (" + shared + ")";
    }
    return out;
}

// Which numbers are marked is lost on purpose: cards that overlap in the same way give the same
// layout and so the same return.
KenoLayoutReturn::Layout KenoLayoutReturn::Of(const KenoModel::Cards& cards) {
    Layout L;
    for (std::int32_t n = 1; n <= KenoModel::kNumbers; ++n) {
        int mask = 0;
        for (int c = 0; c < kCards; ++c)
            if (std::find(cards[c].begin(), cards[c].end(), n) != cards[c].end()) mask |= 1 << c;
        if (mask) ++L.atoms[mask];
    }
    return L;
}

double KenoLayoutReturn::Return(const KenoPaytable& table, const Layout& L, Rule rule) {
    const int inPlay = L.CardsInPlay();
    if (inPlay == 0) return 0;
    const RoundFigures paid = Evaluate(table, L, rule);
    // V(S): what an award is worth to the cards S that hold its last ball. Free
    // rounds 1 to 11 pay the pot (doubled); the twelfth pays as a round does, and
    // awards again with the same cards (they stay the bonus cards).
    double value = paid.w;
    for (int s = 1; s < kMasks; ++s) {
        if (paid.pT[s] == 0) continue;
        const RoundFigures free = Evaluate(table, Restrict(L, s), rule);
        // Solves v = 2 * 11 * base + w + p * v, where the last term is the new award made by the
        // twelfth round. With base 0.7, w 0.8 and p 0.05 this is 16.2 / 0.95, about 17.05 coins
        // for each coin bet per card.
        const double v = (2 * (KenoModel::kFreeRounds - 1) * free.base + free.w) / (1 - free.p);
        value += paid.pT[s] * v;
    }
    // The sums are for one coin on every playing card, so the stake is `inPlay` coins: 1.9 back on
    // two cards is a return of 0.95.
    return value / inPlay;
}

KenoLayoutReturn::PaidRound KenoLayoutReturn::PaidRoundOf(const KenoPaytable& table, const Layout& L, Rule rule) {
    const int inPlay = L.CardsInPlay();
    if (inPlay == 0) return {};
    const RoundFigures paid = Evaluate(table, L, rule);
    // Only the pay is divided by the number of cards; the other two are chances for the round as a
    // whole. The value of the free rounds is not in the first figure.
    return {paid.base / inPlay, paid.anyWin, paid.p};
}

// Scores built and random starting layouts, then climbs from some of them. The result is the
// highest returns met on the way, not a proof that no higher one exists, since a climb can end on
// a local peak.
std::vector<KenoLayoutReturn::Found> KenoLayoutReturn::Worst(const KenoPaytable& table, int count, Rule rule,
                                                             std::uint64_t seed) {
    std::vector<Layout> starts;
    // One card of k marks whose numbers all lie on j other cards of m marks,
    // first or last in the settling order; the others alike or sharing only its numbers.
    for (int k = 2; k <= 10; ++k)
        for (int m = k; m <= 10; ++m)
            for (int j = 1; j <= 3; ++j)
                for (int alike = 0; alike < 2; ++alike)
                    for (int first = 0; first < 2; ++first) {
                        // With j = 2 and the small card last, it is C and `others` is A and B. For
                        // k = 3 and m = 5, 3 numbers lie on all three cards; the 2 remaining marks
                        // of A and B are the same numbers when `alike`, and separate ones
                        // otherwise.
                        const int small = first ? 0 : j;
                        int others = 0;
                        for (int c = 0; c <= j; ++c)
                            if (c != small) others |= 1 << c;
                        Layout L;
                        L.atoms[others | 1 << small] = k;
                        if (alike)
                            L.atoms[others] += m - k;
                        else
                            for (int c = 0; c <= j; ++c)
                                if (others >> c & 1) L.atoms[1 << c] += m - k;
                        if (Playable(L)) starts.push_back(L);
                    }
    // The same seed repeats the same search within one build. Another standard library may shuffle
    // differently and so start from other cards.
    std::mt19937_64 gen(seed);
    for (int r = 0; r < 40; ++r) {
        KenoModel::Cards cards;
        const int n = 1 + static_cast<int>(gen() % 4);
        const int pool = 10 + static_cast<int>(gen() % 30);  // a small pool makes overlaps
        for (int c = 0; c < n; ++c) {
            const int marks = 2 + static_cast<int>(gen() % 9);
            std::vector<std::int32_t> left(static_cast<std::size_t>(pool));
            for (int i = 0; i < pool; ++i) left[static_cast<std::size_t>(i)] = i + 1;
            std::shuffle(left.begin(), left.end(), gen);
            cards[c].assign(left.begin(), left.begin() + std::min(marks, pool));
        }
        starts.push_back(Of(cards));
    }

    std::vector<Found> seen;
    // Keeps each layout once. Different shapes can come out the same, as when m equals k, and
    // separate climbs can meet on the same layout.
    auto remember = [&](const Layout& L, double ret) {
        for (const auto& f : seen)
            if (f.layout == L) return;
        seen.push_back({L, ret});
    };
    std::vector<Found> scored;
    for (const Layout& L : starts) scored.push_back({L, Return(table, L, rule)});
    std::sort(scored.begin(), scored.end(), [](const Found& a, const Found& b) { return a.ret > b.ret; });
    for (const auto& f : scored) remember(f.layout, f.ret);

    // Climb from the best shapes and from every random start: move one number
    // from one set of cards to another (or on or off the cards) while the return rises.
    std::vector<Found> climbs(scored.begin(), scored.begin() + std::min<std::size_t>(scored.size(), 12));
    for (std::size_t i = scored.size() - 40; i < scored.size(); ++i) climbs.push_back(scored[i]);
    for (Found cur : climbs) {
        // Each pass tries every single move and takes the one with the highest return, then starts
        // again from there; it ends when no move helps.
        for (bool better = true; better;) {
            better = false;
            Found best = cur;
            for (int from = 0; from < kMasks; ++from)
                for (int to = 0; to < kMasks; ++to) {
                    if (from == to) continue;
                    Layout L = cur.layout;
                    // Mask 0 is not counted: moving from 0 marks a new number and moving to 0
                    // takes one off. Taking from an empty group gives -1, which Playable refuses.
                    if (from) --L.atoms[from];
                    if (to) ++L.atoms[to];
                    if (!Playable(L)) continue;
                    const double r = Return(table, L, rule);
                    // The small margin keeps rounding differences from passing for a gain, which
                    // could otherwise let the climb go back and forth between equal layouts.
                    if (r > best.ret + 1e-12) best = {L, r};
                }
            if (best.ret > cur.ret + 1e-12) {
                cur = best;
                better = true;
                remember(cur.layout, cur.ret);
            }
        }
    }
    std::sort(seen.begin(), seen.end(), [](const Found& a, const Found& b) { return a.ret > b.ret; });
    if (static_cast<int>(seen.size()) > count) seen.resize(static_cast<std::size_t>(count));
    return seen;
}
