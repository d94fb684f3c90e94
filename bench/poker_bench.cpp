#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "core/Deck.h"
#include "core/PokerHands.h"
#include "platform/Log.h"
#include "platform/Random.h"

// Hands classified per second, per variant, on a fixed set of dealt hands.
namespace {
std::vector<std::array<Card, 5>> DealtHands(bool withJoker) {
    std::vector<Card> deck;
    for (int s = Card::CLUB; s <= Card::SPADE; ++s)
        for (int r = Card::ACE; r <= Card::KING; ++r)
            deck.emplace_back(static_cast<Card::Suit>(s), static_cast<Card::Rank>(r));
    if (withJoker) deck.emplace_back(Card::NONE, Card::JOKER);
    engine::Random::Seed(2024);
    std::vector<std::array<Card, 5>> hands;
    for (int n = 0; n < 4096; ++n) {
        for (int i = static_cast<int>(deck.size()) - 1; i >= 1; --i)
            std::swap(deck[i], deck[engine::Random::Range(0, i + 1)]);
        hands.push_back({deck[0], deck[1], deck[2], deck[3], deck[4]});
    }
    return hands;
}

// CalculateHandValue as the table and `poker eval` call it, with no one
// listening to the log: the tables.
void BM_ClassifyHands(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const auto variant = static_cast<CurrentGameType>(state.range(0));
    const auto hands = DealtHands(variant == CurrentGameType::kJokerPoker);
    Deck::Instance();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PokerHands::CalculateHandValue(hands[i], variant));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
    static const char* const kNames[] = {"none",        "jacks-or-better",    "tens-or-better", "joker-poker",
                                         "deuces-wild", "double-deuces-wild", "all-american"};
    state.SetLabel(kNames[state.range(0)]);
}
// The rules run test by test, as when the log listens: what the tables replace.
void BM_ClassifyHandsByRules(benchmark::State& state) {
    const auto variant = static_cast<CurrentGameType>(state.range(0));
    const auto hands = DealtHands(variant == CurrentGameType::kJokerPoker);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(PokerHands::ClassifyByRules(hands[i], variant));
        i = (i + 1) % hands.size();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()));
}
}  // namespace

BENCHMARK(BM_ClassifyHands)->DenseRange(0, 6);
BENCHMARK(BM_ClassifyHandsByRules)->Arg(1)->Arg(3)->Arg(4);
