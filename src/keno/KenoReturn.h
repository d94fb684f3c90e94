#pragma once
#include <cstdint>
#include <vector>

#include "keno/KenoPaytable.h"

// The exact return of one keno card played alone, the last-ball bonus included:
// 20 of 80 numbers are drawn; a card whose hit count is listed wins, and when the
// twentieth ball is one of its hits it plays 12 free rounds. Free rounds 1 to 11 pay
// into a pot; the twelfth is credited as it falls unless it wins on its last ball
// again, which puts its win in the pot and awards 12 more; the pot is doubled when
// the last free round has settled. The derivation is in docs/keno-rtp.md.
class KenoReturn {
public:
    static constexpr int kNumbers = 80;
    static constexpr int kDrawn = 20;
    static constexpr int kFreeRounds = 12;

    // Draws in which a card of `marks` numbers catches exactly `hits`:
    // C(marks, hits) x C(80 - marks, 20 - hits). Zero outside 0 <= hits <= marks.
    static std::uint64_t WaysToHit(int marks, int hits);
    static std::uint64_t AllDraws();  // C(80, 20)
    static double HitChance(int marks, int hits);

    struct Figures {
        int marks = 0;
        double baseReturn = 0;     // coins per coin bet from the paid round's own pay
        double hitFrequency = 0;   // the card wins: its hit count is listed
        double triggerChance = 0;  // it wins and the last ball is one of its hits
        double bonusValue = 0;     // coins per coin bet that one award goes on to pay
        double totalReturn = 0;    // coins per coin staked, free rounds included
    };
    static Figures ForMarks(const KenoPaytable& table, int marks);
    static std::vector<Figures> ForTable(const KenoPaytable& table);  // 2 to 10 marks
};
