#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "keno/KenoModel.h"
#include "keno/KenoPaytable.h"

// The store's record of every keno round, so a round cut short by a kill or a
// quit is paid at the next start, and paid once. A round is written when it
// starts, in the transaction of its charge, and marked settled in the
// transaction of its payment.
//
// Records of kind "kenoRounds", keyed by the round's number in 12 digits (so
// their order is the order of play), hold one JSON object:
//   round, balls (20, in drop order), cards (4 lists of the numbers that play),
//   bet, coin, freeSpins (left once the round started), lastFreeRound,
//   charged (credits), settled, and once settled: paid (credits credited at
//   once), toPot (coins into the free-round pot), potPaid (credits of a doubled
//   pot paid with it), recovered (settled at a later start); and, for a round
//   drawn from seeds: serverSeed, fingerprint, playerSeed (VerifiableDraw);
//   wins (each card's pay x bet in coins, as decided at the start; the history
//   shows them).
//   The server seed is written with the round, when its balls are already
//   fixed in the same record, and is shown only once the round has settled.
class KenoJournal {
public:
    static constexpr const char* kKind = "kenoRounds";
    // The free-round pot while it grows, and the coin value it is paid at.
    static constexpr const char* kPotKey = "freeRoundPot";
    static constexpr const char* kPotCoinKey = "freeRoundPotCoin";
    static constexpr int kKept = 1000;  // the newest rounds; older ones are dropped as new ones start
    // What the player is told when a round's start, or its settlement, could not be stored.
    static constexpr const char* kRoundNotSaved =
        "Your round could not be saved, so nothing was charged. Free some space on your device and try again.";
    static constexpr const char* kRoundNotSettled =
        "Your round could not be saved yet. It is paid as it played the next time the game starts.";

    struct Entry {
        std::int64_t round = 0;
        KenoModel::Round play;  // cards, balls, free rounds left, and the decided result
        int bet = 1;
        float coin = 0;
        bool lastFreeRound = false;
        std::int64_t charged = 0;
        bool settled = false;
        std::int64_t paid = 0, toPot = 0, potPaid = 0;
        bool recovered = false;
        // Empty for rounds drawn before draws could be checked.
        std::string serverSeed, fingerprint, playerSeed;
        // Each card's win as decided at the start; empty for older records.
        std::vector<std::int64_t> wins;
    };

    // The number of the newest round in the store, 0 when there is none.
    static std::int64_t LastRound();
    // Writes the entry; in a round's start or settlement transaction.
    static void Write(const Entry& e);
    static std::optional<Entry> Read(std::int64_t round);

    // Settles every round that started and never settled, exactly as the table
    // would have: its cards paid by the paytable, to the wallet or to the
    // free-round pot, and a pot that the round leaves running paid doubled, as
    // when a table closes during its free rounds. One transaction per round, the
    // payment and the record together. Returns the player's message, empty when
    // nothing was open.
    static std::string SettleOpenRounds(const KenoPaytable& table);
    // The same with the game's own paytable; a paytable that cannot be read keeps the rounds for later.
    static std::string SettleOpenRounds();

    static std::string Serialize(const Entry& e);
    // Empty, with the reason, when the text is not a whole entry.
    static std::optional<Entry> Parse(const std::string& text, std::string& why);
};
