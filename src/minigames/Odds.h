#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lobby/SpinToWinManager.h"
#include "minigames/fortune_wheel/FortuneWheel.h"
#include "minigames/slot_machine/GameController.h"
#include "minigames/treasure_hunt/GameController.h"

// The odds of every random reward, worked out from the content a game plays
// and by the game's own choosing rules; the odds panels and `amberdraw odds`
// both show these tables.
namespace minigames {

struct OddsRow {
    std::string prize;  // what is won, in the units it is paid in
    double chance = 0;  // per play
    // 95% interval of a measured chance; equal to chance when it is exact.
    double low = 0, high = 0;
};

struct OddsPayout {
    std::string unit;  // "cash", "gems", a counter's name
    double perPlay = 0;
    double low = 0, high = 0;
};

struct OddsTable {
    std::string game;     // the name `amberdraw odds --game` takes
    std::string title;    // shown on the panel
    std::string play;     // what one play is and what it costs
    bool exact = true;    // false: measured on the headless game
    long long plays = 0;  // plays measured
    bool timingMatters = false;
    // Measured figures not at hand (the content changed since): the prizes only.
    bool pending = false;
    std::vector<OddsRow> rows;
    std::vector<OddsPayout> payout;
    std::vector<std::string> notes;
};

OddsTable FortuneWheelOdds(const FortuneWheel::Content& c);
OddsTable SlotMachineOdds(const SlotMachine::GameController::Content& c);
OddsTable TreasureHuntOdds(const TreasureHunt::GameController::Content& c);
OddsTable SpinToWinOdds(const SpinToWinManager::Config& c);

// The games `odds` knows, in the lobby's order.
std::vector<std::string> OddsGames();
// The table of a game from a content file (empty path: the game's own asset).
// Nothing, with the reason in error, when the game is unknown or its file is refused.
// A game measured by playing it: `plays` plays from `seed`; with plays 0, the shipped
// measurement while it was made on the game's own asset, else kDefaultPlays.
std::optional<OddsTable> OddsFor(const std::string& game, const std::string& contentFile, long long plays,
                                 std::string& error, std::uint64_t seed = 18);
constexpr long long kDefaultPlays = 2000;

nlohmann::json OddsJson(const OddsTable& t);
std::string OddsText(const OddsTable& t);
// "12.50%", with more digits for small chances so that none reads as 0.
std::string PercentText(double fraction);

// Wilson's 95% interval of a frequency of hits in n trials.
void Wilson95(long long hits, long long n, double& low, double& high);

}  // namespace minigames
