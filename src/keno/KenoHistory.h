#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "keno/KenoModel.h"

// The keno rounds kept in the store (the round journal's records), as the
// history panel and `amberdraw history` show them: what was drawn, what each
// card caught and won, and the seeds that let the player check the draw. A
// round's server seed is shown only once the round has settled.
class KenoHistory {
public:
    static constexpr std::size_t kShown = 100;   // rounds the panel lists
    static constexpr std::size_t kStats = 1000;  // draws the statistics can cover (all the store keeps)

    struct CardLine {
        std::vector<std::int32_t> marks;
        int hits = 0;
        std::int64_t win = -1;  // coins (pay x bet); -1 when the record is older than wins in records
    };
    struct Round {
        std::int64_t round = 0;
        KenoModel::Balls balls{};
        std::array<CardLine, KenoModel::kCards> cards;
        int bet = 1;
        float coin = 0;
        bool freeRound = false;
        bool settled = false;
        std::string fingerprint, playerSeed;
        std::string serverSeed;  // empty until the round has settled, and for rounds drawn before seeds
        std::int64_t charged = 0, paid = 0, toPot = 0, potPaid = 0;
        bool Checkable() const { return !serverSeed.empty(); }
    };

    // The newest `most` rounds, newest first. A record that cannot be read is
    // left out, with a warning line that names it.
    static std::vector<Round> Load(std::size_t most = kShown);
    // The command that checks the round, for a round that can be checked.
    static std::string VerifyCommand(const Round& r);
    // "A" to "D".
    static std::string CardName(int card) { return std::string(1, static_cast<char>('A' + card)); }
};
