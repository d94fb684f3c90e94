// The verifiable draw: 20 balls derived from a server seed, a player seed and a
// round number by HMAC-SHA256, as the table draws every round; against the
// generator draw the model's fast simulation uses.
#include <benchmark/benchmark.h>

#include "keno/KenoModel.h"
#include "keno/VerifiableDraw.h"

namespace {

void BM_DerivedDraw(benchmark::State& state) {
    const std::string seed = VerifiableDraw::Fingerprint(std::string(64, '7'));
    std::int64_t round = 0;
    for (auto _ : state) benchmark::DoNotOptimize(VerifiableDraw::Balls({seed, "player-seed", ++round}));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DerivedDraw);

void BM_GeneratorDraw(benchmark::State& state) {
    std::mt19937_64 gen(1);
    for (auto _ : state) benchmark::DoNotOptimize(KenoModel::Draw(gen));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GeneratorDraw);

}  // namespace
