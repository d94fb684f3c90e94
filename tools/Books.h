#pragma once
// The books of a store: what the wallet, the gems and every mini-game counter hold must be their start plus
// everything the store recorded as paid or charged (the ledger, its carried balance and the keno rounds).
// For the kill harness and the tests that check the store after every commit.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace books {

struct Report {
    std::vector<std::string> faults;
    std::map<std::string, long long> payouts;  // ledger lines by kind ("chest", "purchase", "mini-game SlotMachine")
    long long purchases = 0;                   // paid purchases
    long long rounds = 0, recovered = 0, freeRounds = 0;  // keno rounds recorded; settled at a later start; free
    long long ledgerLines = 0;
    long long refunds = 0;  // mini-game prices given back (a stuck play, or one cut short)
};

struct Start {
    float cash = 25.0f;
    std::int64_t gems = 10;
};

// Checks the open store. final: the game has been started after its last round or purchase, so every keno
// round must be settled, no free-round pot left over and every paid purchase delivered exactly once.
Report Check(const Start& start, bool final);

}  // namespace books
