#include <iostream>
#include <nlohmann/json.hpp>

#include "Commands.h"
#include "minigames/Odds.h"

namespace app {

int RunOdds(const OddsOptions& o) {
    if (!o.content.empty() && o.game.empty()) {
        std::cerr << "amberdraw odds: --content needs --game to say whose file it is\n";
        return 2;
    }
    const auto games = o.game.empty() ? minigames::OddsGames() : std::vector<std::string>{o.game};
    nlohmann::json all = nlohmann::json::array();
    int status = 0;
    for (size_t i = 0; i < games.size(); ++i) {
        std::string error;
        const auto table = minigames::OddsFor(games[i], o.content, o.plays, error);
        if (!table) {
            std::cerr << "amberdraw odds: " << error << '\n';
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
    if (o.json) std::cout << (o.game.empty() ? all : (all.empty() ? nlohmann::json() : all[0])).dump(2) << '\n';
    return status;
}

}  // namespace app
