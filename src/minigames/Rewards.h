#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The reward categories of the mini-games by name. Each game numbers them in
// its own RewardEnum; the frame, the content files and the profile bars speak
// these names.
namespace minigames {

enum class Category { None, Gold, Coin, Diamond, Energy, Life, Gem1, Gem2, Gem3, Gem4, Money, Star, Cash, Gems };

const char* CategoryName(Category c);
std::optional<Category> CategoryFromName(const std::string& name);

// A mini-game counter: its stored-settings key and its value when absent.
struct CounterKey {
    Category category;
    const char* key;
    std::int32_t defaultValue;
};
// The counter of a category, or nullptr for Cash, Gems and None.
const CounterKey* CounterOf(Category c);

// What the wallet receives for a claimed amount, by the game's rule.
struct WalletShare {
    float cash = 0;
    std::int32_t gems = 0;
};
enum class PayRule {
    GoldAndGemsToWallet,  // knife hit, claw machine: gold as cash / 100, gems weighted 1, 3, 4, 2
    CashAndGemsOnly,      // coin drop: only Cash and Gems reach the wallet
};
WalletShare ShareOf(PayRule rule, Category c, std::int32_t amount);

}  // namespace minigames
