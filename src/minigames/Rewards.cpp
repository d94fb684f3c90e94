/*
 * Holds the two lookup tables and the pay rule behind the mini-games' rewards. The functions scan
 * the tables in order and keep no state, so calls may come in any sequence. Names and counters
 * pass both ways through Category, and ShareOf alone turns an amount into cash or gems.
 */
#include "minigames/Rewards.h"

#include <array>

namespace minigames {
namespace {
struct Named {
    Category c;
    const char* name;
};
// The row count must match the array size, because a spare row would hold a null name that
// CategoryFromName would then compare against.
constexpr std::array<Named, 14> kNames{{{Category::None, "None"},
                                        {Category::Gold, "Gold"},
                                        {Category::Coin, "Coin"},
                                        {Category::Diamond, "Diamond"},
                                        {Category::Energy, "Energy"},
                                        {Category::Life, "Life"},
                                        {Category::Gem1, "Gem1"},
                                        {Category::Gem2, "Gem2"},
                                        {Category::Gem3, "Gem3"},
                                        {Category::Gem4, "Gem4"},
                                        {Category::Money, "Money"},
                                        {Category::Star, "Star"},
                                        {Category::Cash, "Cash"},
                                        {Category::Gems, "Gems"}}};

// A renamed key would find no stored value, so the counter would restart from its default: 100 for
// Gold and Coin, 0 for the rest.
constexpr std::array<CounterKey, 11> kCounters{{{Category::Gold, "totalGold", 100},
                                                {Category::Energy, "totalEnergy", 0},
                                                {Category::Life, "totalLife", 0},
                                                {Category::Gem1, "totalGem1", 0},
                                                {Category::Gem2, "totalGem2", 0},
                                                {Category::Gem3, "totalGem3", 0},
                                                {Category::Gem4, "totalGem4", 0},
                                                {Category::Money, "totalMoney", 0},
                                                {Category::Star, "totalStar", 0},
                                                {Category::Coin, "totalCoin", 100},
                                                {Category::Diamond, "totalDiamond", 0}}};
}  // namespace

const char* CategoryName(Category c) {
    for (const auto& n : kNames)
        if (n.c == c) return n.name;
    return "None";
}

// The match is exact and case-sensitive. "None" yields Category::None, while an unknown word
// yields nullopt.
std::optional<Category> CategoryFromName(const std::string& name) {
    for (const auto& n : kNames)
        if (name == n.name) return n.c;
    return std::nullopt;
}

// The pointer refers to a row of the constant table, so it stays valid and must not be freed.
const CounterKey* CounterOf(Category c) {
    for (const auto& k : kCounters)
        if (k.category == c) return &k;
    return nullptr;
}

// Three Gem3 give 12 gems by the wallet rule but nothing under CashAndGemsOnly, which returns
// before the weights. Four times the amount must fit in 32 bits.
WalletShare ShareOf(PayRule rule, Category c, std::int32_t amount) {
    WalletShare s;
    if (rule == PayRule::CashAndGemsOnly) {
        if (c == Category::Cash) s.cash = static_cast<float>(amount);
        if (c == Category::Gems) s.gems = amount;
        return s;
    }
    switch (c) {
        // In 32-bit float, as the wallet keeps cash: 150 gold pay 1.5.
        case Category::Gold: s.cash = static_cast<float>(amount) / 100.0f; break;
        case Category::Gem1: s.gems = amount; break;
        case Category::Gem2: s.gems = 3 * amount; break;
        case Category::Gem3: s.gems = 4 * amount; break;
        case Category::Gem4: s.gems = 2 * amount; break;
        default: break;
    }
    return s;
}

}  // namespace minigames
