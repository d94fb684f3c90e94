#include "keno/KenoReturn.h"

#include <array>

namespace {

constexpr int kMaxR = KenoReturn::kDrawn;

// C(n, r) for r <= 20: the largest, C(80, 20), still fits in 64 bits, so the
// hit distribution is exact before the one division.
using Row = std::array<std::uint64_t, kMaxR + 1>;
const std::array<Row, KenoReturn::kNumbers + 1>& Binomials() {
    static const auto table = [] {
        std::array<Row, KenoReturn::kNumbers + 1> c{};
        for (int n = 0; n <= KenoReturn::kNumbers; ++n) {
            c[n][0] = 1;
            for (int r = 1; r <= kMaxR && r <= n; ++r) c[n][r] = c[n - 1][r - 1] + (r <= n - 1 ? c[n - 1][r] : 0);
        }
        return c;
    }();
    return table;
}

std::uint64_t Choose(int n, int r) {
    if (n < 0 || r < 0 || r > n || n > KenoReturn::kNumbers || r > kMaxR) return 0;
    return Binomials()[n][r];
}

}  // namespace

std::uint64_t KenoReturn::WaysToHit(int marks, int hits) {
    if (marks < 0 || marks > kNumbers || hits < 0 || hits > marks || hits > kDrawn) return 0;
    return Choose(marks, hits) * Choose(kNumbers - marks, kDrawn - hits);
}

std::uint64_t KenoReturn::AllDraws() { return Choose(kNumbers, kDrawn); }

double KenoReturn::HitChance(int marks, int hits) {
    return static_cast<double>(WaysToHit(marks, hits)) / static_cast<double>(AllDraws());
}

KenoReturn::Figures KenoReturn::ForMarks(const KenoPaytable& table, int marks) {
    Figures f;
    f.marks = marks;
    double triggeredPay = 0;  // expected pay of the rounds that award the bonus
    for (int h = 1; h <= marks; ++h) {
        const auto pay = table.Pay(marks, h);
        if (!pay) continue;
        const double p = HitChance(marks, h);
        const double lastBallHit = static_cast<double>(h) / kDrawn;  // the draw order is uniform
        f.baseReturn += p * *pay;
        f.hitFrequency += p;
        f.triggerChance += p * lastBallHit;
        triggeredPay += p * lastBallHit * *pay;
    }
    const double b = f.baseReturn, t = f.triggerChance;
    // V = 2(n-1)b + [b + triggeredPay + tV]: n-1 doubled pot rounds, then the last round,
    // credited as it falls unless it re-awards (win to the pot, doubled, plus a new V).
    f.bonusValue = ((2 * kFreeRounds - 1) * b + triggeredPay) / (1 - t);
    // A paid round that awards puts its own win in the pot too, so that win is doubled.
    f.totalReturn = b + triggeredPay + t * f.bonusValue;
    return f;
}

std::vector<KenoReturn::Figures> KenoReturn::ForTable(const KenoPaytable& table) {
    std::vector<Figures> all;
    for (int marks = KenoPaytable::kMinMarks; marks <= KenoPaytable::kMaxMarks; ++marks)
        all.push_back(ForMarks(table, marks));
    return all;
}
