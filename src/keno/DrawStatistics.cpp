#include "keno/DrawStatistics.h"

#include <cmath>

namespace {

// The regularised incomplete gamma function Q(a, x) = 1 - P(a, x): its series
// below x = a + 1, Lentz's continued fraction above, where each converges fast.
double UpperGamma(double a, double x) {
    if (x <= 0) return 1;
    const double logPrefix = a * std::log(x) - x - std::lgamma(a);
    constexpr double kEps = 1e-15;
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * kEps; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return 1 - sum * std::exp(logPrefix);
    }
    constexpr double kTiny = 1e-300;
    double b = x + 1 - a, c = 1 / kTiny, d = 1 / b, h = d;
    for (int n = 1; n < 1000; ++n) {
        const double an = -n * (n - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < kTiny) d = kTiny;
        c = b + an / c;
        if (std::fabs(c) < kTiny) c = kTiny;
        d = 1 / d;
        const double step = d * c;
        h *= step;
        if (std::fabs(step - 1) < kEps) break;
    }
    return h * std::exp(logPrefix);
}

}  // namespace

double DrawStatistics::UpperTail(double x, int degrees) { return UpperGamma(degrees / 2.0, x / 2.0); }

DrawStatistics DrawStatistics::Of(const std::vector<KenoModel::Balls>& draws) {
    DrawStatistics s;
    for (const auto& balls : draws) s.Add(balls);
    s.Evaluate();
    return s;
}

void DrawStatistics::Add(const KenoModel::Balls& balls) {
    ++draws;
    for (std::int32_t n : balls)
        if (n >= 1 && n <= KenoModel::kNumbers) ++counts[static_cast<std::size_t>(n)];
}

void DrawStatistics::Evaluate() {
    DrawStatistics& s = *this;
    s.chiSquare = 0;
    s.pValue = 1;
    if (s.draws == 0) return;
    // Each number is in a draw with chance p = 20/80. Its count has variance
    // D p (1 - p), and the counts always sum to 20 D, so the plain sum over
    // expected counts would be too small by (1 - p) 79/80: scaled here.
    constexpr double p = static_cast<double>(KenoModel::kBalls) / KenoModel::kNumbers;
    const double expected = s.draws * p;
    const double variance = s.draws * p * (1 - p);
    double sum = 0;
    for (int n = 1; n <= KenoModel::kNumbers; ++n) {
        const double d = s.counts[static_cast<std::size_t>(n)] - expected;
        sum += d * d;
    }
    s.chiSquare = sum / variance * kDegrees / KenoModel::kNumbers;
    s.pValue = UpperTail(s.chiSquare, kDegrees);
}
