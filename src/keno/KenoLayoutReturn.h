#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keno/KenoModel.h"
#include "keno/KenoPaytable.h"

// The exact return of a layout of up to four cards that may share numbers, the
// last-ball bonus and its free rounds included. What matters of a layout is how
// many numbers each set of cards holds in common (its atoms), so the draw is a
// multivariate hypergeometric over at most 15 atoms and the return a finite sum.
// The derivation is in docs/keno-rtp.md.
class KenoLayoutReturn {
public:
    // atoms[mask]: how many numbers are held by exactly the cards of `mask`
    // (bit c for card c, A = bit 0); atoms[0] is not used.
    struct Layout {
        std::array<int, 16> atoms{};
        int Marks(int card) const;
        int CardsInPlay() const;  // cards with a mark
        // Numbers 1 to 80 laid out to match, card by card.
        KenoModel::Cards Cards() const;
        std::string Describe() const;  // "A 2 | B 10 (A 2) | ..." marks, with what each shares
        bool operator==(const Layout&) const = default;
    };
    static Layout Of(const KenoModel::Cards& cards);

    // Who plays the free rounds of an award: the cards that hold the last ball and
    // win in the awarding round (the game's rule), or every card that holds it (the
    // rule before, kept to show what it allowed).
    enum class Rule { kWinnersJoin, kHoldersJoin };

    // Coins returned per coin staked (every card in play at the same bet).
    static double Return(const KenoPaytable& table, const Layout& layout, Rule rule = Rule::kWinnersJoin);

    // A paid round of the layout on its own, the free rounds it may bring left out.
    struct PaidRound {
        double baseReturn = 0;   // coins per coin staked
        double anyWin = 0;       // some card wins
        double awardChance = 0;  // the round starts the free rounds
    };
    static PaidRound PaidRoundOf(const KenoPaytable& table, const Layout& layout, Rule rule = Rule::kWinnersJoin);

    struct Found {
        Layout layout;
        double ret = 0;
    };
    // The worst layouts a search finds, worst first: every layout of the shapes
    // that lean on the bonus (one card of few marks whose numbers lie on the
    // others, and its variants), then a local search from each of them and from
    // random layouts, moving one shared number at a time while the return rises.
    static std::vector<Found> Worst(const KenoPaytable& table, int count, Rule rule = Rule::kWinnersJoin,
                                    std::uint64_t seed = 1);
};
