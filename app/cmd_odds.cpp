/*
 * Prints odds for the mini-games as text, JSON or a snapshot of measurements. RunOdds turns away
 * conflicting options with exit code 2, then either hands over to PrintSnapshot or works through
 * the chosen games. There a failing game sets the exit code to 1 and the rest still print, whereas
 * a snapshot stops at its first failure.
 */
#include <iostream>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "minigames/MeasuredOdds.h"
#include "minigames/Odds.h"
#include "platform/Assets.h"

namespace app {

namespace {

// The measurements the game ships, each with the fingerprint of the content it was made on.
int PrintSnapshot(const OddsOptions& o) {
    nlohmann::json out = nlohmann::json::object();
    for (const auto& game : minigames::MeasuredGames()) {
        const auto text = engine::Assets::LoadText(minigames::MeasuredContentAsset(game));
        std::string error;
        // A play count of zero or less falls back to 20000; 500 stays 500.
        const auto t = minigames::MeasureOdds(game, "", o.plays > 0 ? o.plays : 20000, o.seed, error);
        if (!text || !t) {
            std::cerr << "amberdraw odds: " << (text ? error : game + ": no content file") << '\n';
            return 1;
        }
        // Entries are only collected here and printed after the loop, so a failure leaves standard
        // output empty.
        out[game] = minigames::SnapshotEntry(*t, minigames::ContentFingerprint(*text));
    }
    std::cout << out.dump(2) << '\n';
    return 0;
}

}  // namespace

int RunOdds(const OddsOptions& o) {
    if (o.snapshot) {
        if (!o.game.empty() || !o.content.empty()) {
            std::cerr
                << "amberdraw odds: --snapshot measures the games' own content; it takes no --game or --content\n";
            return 2;
        }
        return PrintSnapshot(o);
    }
    if (!o.content.empty() && o.game.empty()) {
        std::cerr << "amberdraw odds: --content needs --game to say whose file it is\n";
        return 2;
    }
    const auto games = o.game.empty() ? minigames::OddsGames() : std::vector<std::string>{o.game};
    nlohmann::json all = nlohmann::json::array();
    int status = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        std::string error;
        const auto table = minigames::OddsFor(games[i], o.content, o.plays, error, o.seed);
        if (!table) {
            std::cerr << "amberdraw odds: " << error << '\n';
            // Searching backwards from position 0 can match only at the start, making this a
            // prefix test.
            if (error.rfind("unknown game", 0) == 0) {
                std::cerr << "games:";
                for (const auto& g : minigames::OddsGames()) std::cerr << ' ' << g;
                std::cerr << '\n';
            }
            status = 1;
            continue;
        }
        if (o.json)
            all.push_back(minigames::OddsJson(*table));
        else
            std::cout << (i ? "\n" : "") << minigames::OddsText(*table);
    }
    // With a named game the output is that single object, or null if it failed; without one it is
    // an array, [] when every game failed.
    if (o.json) std::cout << (o.game.empty() ? all : (all.empty() ? nlohmann::json() : all[0])).dump(2) << '\n';
    return status;
}

}  // namespace app
