#pragma once
#include <array>
#include <vector>

#include "keno/KenoModel.h"

// How often each number came in a run of draws, and whether that looks like a
// fair draw: Pearson's test of uniformity, scaled for 20 balls drawn without
// replacement, so it follows the chi-square law of 79 degrees of freedom.
class DrawStatistics {
public:
    static constexpr int kDegrees = KenoModel::kNumbers - 1;

    int draws = 0;
    std::array<int, KenoModel::kNumbers + 1> counts{};  // by number; [0] unused
    double chiSquare = 0;
    double pValue = 1;  // chance of a statistic at least this large from a fair draw

    // Of the draws given (newest first or not: the order does not matter).
    static DrawStatistics Of(const std::vector<KenoModel::Balls>& draws);
    // The same a draw at a time: Add each, then Evaluate.
    void Add(const KenoModel::Balls& balls);
    void Evaluate();
    // The chance that a chi-square variable of `degrees` degrees of freedom is at least x.
    static double UpperTail(double x, int degrees);
};
