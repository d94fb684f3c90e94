/*
 * Turns the journal's stored records into rounds the screens can list, and builds the command line
 * that checks a draw. Load parses records one by one and works out each card's hits itself.
 * VerifyCommand then needs nothing beyond one of those rounds.
 */
#include "keno/KenoHistory.h"

#include <algorithm>

#include "keno/KenoJournal.h"
#include "platform/Log.h"
#include "platform/Settings.h"

std::vector<KenoHistory::Round> KenoHistory::Load(std::size_t most) {
    std::vector<Round> out;
    const auto records = engine::Settings::ListRecords(KenoJournal::kKind);
    // The limit counts rounds kept, not records read, so an unreadable record does not use up a
    // place.
    for (auto it = records.rbegin(); it != records.rend() && out.size() < most; ++it) {
        std::string why;
        const auto e = KenoJournal::Parse(it->second, why);
        if (!e) {
            engine::Log::Warning("Keno round record " + it->first + " cannot be shown (" + why +
                                 "); left out of the history");
            continue;
        }
        Round r;
        r.round = e->round;
        r.balls = e->play.balls;
        r.bet = e->bet;
        r.coin = e->coin;
        r.freeRound = e->play.freeSpins > 0 || e->lastFreeRound;
        r.settled = e->settled;
        r.fingerprint = e->fingerprint;
        r.playerSeed = e->playerSeed;
        // Until settlement the seed stays empty, and Checkable() is therefore false.
        if (e->settled) r.serverSeed = e->serverSeed;
        r.charged = e->charged;
        r.paid = e->paid;
        r.toPot = e->toPot;
        r.potPaid = e->potPaid;
        for (std::size_t c = 0; c < KenoModel::kCards; ++c) {
            CardLine& line = r.cards[c];
            line.marks = e->play.cards[c];
            // Marks 3, 7, 12 against balls that include 3 and 12 give 2 hits.
            line.hits = static_cast<int>(std::count_if(line.marks.begin(), line.marks.end(), [&](std::int32_t n) {
                return std::find(r.balls.begin(), r.balls.end(), n) != r.balls.end();
            }));
            // Without one win per card the line keeps -1, which is distinct from a win of 0.
            if (e->wins.size() == KenoModel::kCards) line.win = e->wins[c];
        }
        out.push_back(std::move(r));
    }
    return out;
}

std::string KenoHistory::VerifyCommand(const Round& r) {
    std::string balls;
    for (std::int32_t n : r.balls) balls += (balls.empty() ? "" : ",") + std::to_string(n);
    return "amberdraw verify --server-seed " + r.serverSeed + " --fingerprint " + r.fingerprint + " --player-seed " +
           r.playerSeed + " --round " + std::to_string(r.round) + " --balls " + balls;
}
