#include <chrono>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

#include "Commands.h"
#include "core/GameManager.h"
#include "keno/KenoSimulation.h"
#include "lobby/CoinsDenominations.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace app {
namespace {

// Frame time of the fast-forward: every timed step of a round still fires at the
// first frame at or after its moment, in order, so the outcome is that of a real
// table; only the number of frames drawn per second of play is smaller.
constexpr double kFrameSeconds = 0.5;

}  // namespace

// The wallet is stocked between rounds (TableDriver::KeepFunded) whenever it
// could not pay a dozen more stakes, so the store never opens; the return is
// measured on the credits each paid round takes and gives back, its bonus included.
int RunSimulate(const SimulateOptions& o) {
    engine::Log::SetQuiet(true);
    if (o.seed)
        engine::Random::Seed(*o.seed);
    else
        engine::Random::SeedFromSystem();
    // A store of its own in memory: a simulation never touches the player's data.
    engine::Settings::Close();
    engine::Settings::SetInt("defaultCoins", o.coinIndex.value_or(CoinsDenominations::kDefaultIndex));

    keno::TableDriver driver(kFrameSeconds);
    std::string why;
    if (!driver.Ready(why)) {
        std::cerr << "amberdraw simulate: " << why << '\n';
        return 1;
    }
    driver.MarkCards(o.cards, o.marks);
    driver.SetBet(o.bet);

    const auto start = std::chrono::steady_clock::now();
    long long rounds = 0, freeRounds = 0, bonusRounds = 0, awards = 0;
    double charged = 0, paid = 0;
    double mean = 0, m2 = 0;  // Welford, over each round's pay per credit staked
    for (; rounds < o.rounds; ++rounds) {
        driver.KeepFunded(o.cards);
        keno::TableDriver::Round r;
        if (!driver.PlayPaidRound(r) || r.charged <= 0) {
            std::cerr << "amberdraw simulate: the table did not deal round " << rounds + 1 << '\n';
            return 1;
        }
        charged += static_cast<double>(r.charged);
        paid += static_cast<double>(r.paid);
        freeRounds += r.freeRounds;
        awards += r.bonuses;
        if (r.bonuses > 0) ++bonusRounds;
        const double x = static_cast<double>(r.paid) / static_cast<double>(r.charged);
        const double d = x - mean;
        mean += d / static_cast<double>(rounds + 1);
        m2 += d * (x - mean);
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Every paid round stakes the same, so the return is the mean of x and its
    // interval the normal one of a mean.
    const double ret = paid / charged;
    const double sd = rounds > 1 ? std::sqrt(m2 / static_cast<double>(rounds - 1)) : 0;
    const double half = 1.96 * sd / std::sqrt(static_cast<double>(rounds));
    const double bonusFrequency = static_cast<double>(bonusRounds) / static_cast<double>(rounds);
    const double perSecond = seconds > 0 ? static_cast<double>(rounds) / seconds : 0;

    if (o.json) {
        const nlohmann::json out = {{"rounds", rounds},
                                    {"cards", o.cards},
                                    {"marks", o.marks},
                                    {"bet", o.bet},
                                    {"coinValue", GameManager::SelectedCoinValue()},
                                    {"charged", charged},
                                    {"paid", paid},
                                    {"return", ret},
                                    {"ci95", {ret - half, ret + half}},
                                    {"bonusFrequency", bonusFrequency},
                                    {"bonusAwards", awards},
                                    {"freeRounds", freeRounds},
                                    {"roundsPerSecond", perSecond}};
        std::cout << out.dump(2) << '\n';
        return 0;
    }
    std::printf("Keno simulation: %lld paid rounds, %d card%s of %d marks, bet %d, coin value %g\n", rounds, o.cards,
                o.cards == 1 ? "" : "s", o.marks, o.bet, static_cast<double>(GameManager::SelectedCoinValue()));
    std::printf("charged %.0f credits, paid %.0f credits\n", charged, paid);
    std::printf("return %.4f%%  (95%% interval %.4f%% to %.4f%%)\n", 100 * ret, 100 * (ret - half), 100 * (ret + half));
    std::printf("bonus frequency %.5f%% of paid rounds (1 in %.0f), %lld awards, %lld free rounds\n",
                100 * bonusFrequency, bonusFrequency > 0 ? 1 / bonusFrequency : 0.0, awards, freeRounds);
    std::printf("%.0f rounds per second\n", perSecond);
    return 0;
}

}  // namespace app
