/*
 * Prints the stored keno rounds to standard output, as readable text or as one JSON array.
 * RunHistory opens the settings store, loads the rounds while it is open, passes them to ToJson or
 * PrintText, and closes the store last. A store that cannot be opened is reported on standard
 * error with exit code 1, so JSON piped elsewhere never has that message mixed in.
 */
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "keno/KenoHistory.h"
#include "platform/Settings.h"

namespace app {
namespace {

// The separator depends on whether anything has been written yet, so {3, 17} gives "3 17" and an
// empty list gives an empty string.
std::string Numbers(const std::vector<std::int32_t>& v) {
    std::string s;
    for (std::int32_t n : v) s += (s.empty() ? "" : " ") + std::to_string(n);
    return s;
}

// Cards without marks are kept here, unlike in PrintText, so the array has kCards entries for
// every round.
nlohmann::json ToJson(const KenoHistory::Round& r) {
    nlohmann::json cards = nlohmann::json::array();
    for (int c = 0; c < KenoModel::kCards; ++c) {
        const auto& line = r.cards[static_cast<std::size_t>(c)];
        // A negative win means none was recorded and becomes null, while a win of 0 stays the
        // number 0. Both branches are wrapped in json because the conditional needs one common
        // type.
        cards.push_back({{"card", KenoHistory::CardName(c)},
                         {"marks", line.marks},
                         {"hits", line.hits},
                         {"win", line.win < 0 ? nlohmann::json(nullptr) : nlohmann::json(line.win)}});
    }
    return {{"round", r.round},
            {"balls", r.balls},
            {"lastBall", r.balls[KenoModel::kBalls - 1]},
            {"cards", cards},
            {"bet", r.bet},
            {"coin", r.coin},
            {"freeRound", r.freeRound},
            {"settled", r.settled},
            {"charged", r.charged},
            {"paid", r.paid},
            {"toPot", r.toPot},
            {"potPaid", r.potPaid},
            {"fingerprint", r.fingerprint.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.fingerprint)},
            {"serverSeed", r.serverSeed.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.serverSeed)},
            {"playerSeed", r.playerSeed.empty() ? nlohmann::json(nullptr) : nlohmann::json(r.playerSeed)}};
}

void PrintText(const std::vector<KenoHistory::Round>& rounds) {
    if (rounds.empty()) {
        std::printf("No keno rounds in the store yet.\n");
        return;
    }
    for (const auto& r : rounds) {
        std::printf("round %lld%s, bet %d, coin %g%s\n", static_cast<long long>(r.round),
                    r.freeRound ? " (free round)" : "", r.bet, static_cast<double>(r.coin),
                    r.settled ? "" : ", still in play");
        // Numbers takes a vector, so the balls are copied into one first.
        std::vector<std::int32_t> balls(r.balls.begin(), r.balls.end());
        std::printf("  balls: %s (last ball %d)\n", Numbers(balls).c_str(), r.balls[KenoModel::kBalls - 1]);
        for (int c = 0; c < KenoModel::kCards; ++c) {
            const auto& line = r.cards[static_cast<std::size_t>(c)];
            if (line.marks.empty()) continue;
            const std::string win = line.win < 0 ? "not recorded" : std::to_string(line.win);
            std::printf("  card %s: %zu marks (%s), %d hits, win %s\n", KenoHistory::CardName(c).c_str(),
                        line.marks.size(), Numbers(line.marks).c_str(), line.hits, win.c_str());
        }
        // The text shows one total where the JSON keeps two fields: paid 40 and potPaid 100 print
        // as 140.
        std::printf("  charged %lld, paid %lld credits", static_cast<long long>(r.charged),
                    static_cast<long long>(r.paid + r.potPaid));
        if (r.toPot > 0) std::printf(", %lld coins into the free-round pot", static_cast<long long>(r.toPot));
        std::printf("\n");
        if (r.fingerprint.empty()) {
            std::printf("  drawn before draws could be checked\n");
        } else {
            std::printf("  fingerprint %s, player seed %s\n", r.fingerprint.c_str(), r.playerSeed.c_str());
            // The server seed and the check command appear only for a checkable round; otherwise
            // the reader gets the fingerprint and player seed alone.
            if (r.Checkable())
                std::printf("  server seed %s\n  check: %s\n", r.serverSeed.c_str(),
                            KenoHistory::VerifyCommand(r).c_str());
            else
                std::printf("  server seed revealed when the round has settled\n");
        }
    }
}

}  // namespace

int RunHistory(const HistoryOptions& o) {
    const std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    if (!engine::Settings::Open(dir)) {
        std::cerr << "amberdraw history: " << engine::Settings::OpenError() << "\n";
        return 1;
    }
    const auto rounds = KenoHistory::Load(KenoHistory::kStats);
    if (o.json) {
        // Starting from an explicit array makes an empty history print [] and not null.
        nlohmann::json all = nlohmann::json::array();
        for (const auto& r : rounds) all.push_back(ToJson(r));
        std::cout << all.dump(2) << "\n";
    } else {
        PrintText(rounds);
    }
    engine::Settings::Close();
    return 0;
}

}  // namespace app
