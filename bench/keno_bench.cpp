#include <benchmark/benchmark.h>

#include <string>

#include "GameScenes.h"
#include "keno/KenoModel.h"
#include "keno/KenoPaytable.h"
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
    app::JoinLayers();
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

// The same rounds on the model alone: draw, settle and any free rounds, no engine.
namespace {

void BM_KenoModelRound(benchmark::State& state) {
    const auto loaded = KenoPaytable::ParseFile(AMBER_ASSETS_DIR "/paytable.json");
    if (!loaded) {
        state.SkipWithError(loaded.error.c_str());
        return;
    }
    std::mt19937_64 gen(2024);
    KenoModel::Cards cards;
    for (int c = 0; c < state.range(0); ++c) cards[static_cast<std::size_t>(c)] = keno::PickNumbers(gen, 10);
    for (auto _ : state) benchmark::DoNotOptimize(KenoModel::PlayPaidRound(*loaded.table, cards, 1, 0.25f, gen));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    state.SetLabel(std::to_string(state.range(0)) + " cards of 10");
}
BENCHMARK(BM_KenoModelRound)->Arg(1)->Arg(4);

}  // namespace
