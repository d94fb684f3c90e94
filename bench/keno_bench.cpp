#include <benchmark/benchmark.h>

#include <string>

#include "keno/KenoSimulation.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

// One paid keno round, dealt through the control bar and run to its settlement
// (and through any bonus it awards) on the real headless table, as simulate plays it.
namespace {

void BM_KenoSettledRound(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Random::Seed(2024);
    engine::Settings::Close();
    keno::TableDriver driver(keno::TableDriver::kFastForward);
    std::string why;
    if (!driver.Ready(why)) {
        state.SkipWithError(why.c_str());
        return;
    }
    driver.MarkCards(static_cast<int>(state.range(0)), 10);
    long long freeRounds = 0;
    for (auto _ : state) {
        driver.KeepFunded(static_cast<int>(state.range(0)));
        keno::TableDriver::Round r;
        if (!driver.PlayPaidRound(r)) {
            state.SkipWithError("the table did not deal");
            return;
        }
        freeRounds += r.freeRounds;
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.counters["freeRoundsPerRound"] =
        benchmark::Counter(static_cast<double>(freeRounds) / static_cast<double>(state.iterations()));
    state.SetLabel(std::to_string(state.range(0)) + " cards of 10");
}
BENCHMARK(BM_KenoSettledRound)->Arg(1)->Arg(4);

}  // namespace
