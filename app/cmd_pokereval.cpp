#include <array>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "Commands.h"
#include "platform/Log.h"
#include "table/Card.h"
#include "table/Deck.h"
#include "table/PokerHands.h"

namespace app {
namespace {

constexpr std::array<std::string_view, 7> kVariantNames = {
    "none", "jacks-or-better", "tens-or-better", "joker-poker", "deuces-wild", "double-deuces-wild", "all-american"};

std::optional<CurrentGameType> ParseVariant(const std::string& text) {
    for (std::size_t i = 0; i < kVariantNames.size(); ++i)
        if (text == kVariantNames[i] || text == std::to_string(i)) return static_cast<CurrentGameType>(i);
    return std::nullopt;
}

CurrentGameType gVariant = CurrentGameType::kNone;

// Five distinct cards, or the reason the hand is refused. The joker is accepted
// only under joker poker, the one variant whose deck holds it.
std::optional<std::string> ParseHand(const std::string& text, CurrentGameType variant, std::vector<Card>& hand) {
    hand.clear();
    std::istringstream in(text);
    std::string token;
    while (in >> token) {
        const auto card = Card::Parse(token);
        if (!card)
            return "'" + token + "' is not a card (ranks A 2-9 T J Q K, suits c d h s, X the joker)";
        if (card->rank() == Card::JOKER && variant != CurrentGameType::kJokerPoker)
            return "the joker is dealt only under joker-poker";
        for (const Card& c : hand)
            if (c == *card) return "'" + token + "' appears twice";
        hand.push_back(*card);
    }
    if (hand.size() != 5) return "a hand is five cards, this has " + std::to_string(hand.size());
    return std::nullopt;
}

}  // namespace

int RunPokerEval(const PokerEvalOptions& o) {
    const auto variant = ParseVariant(o.variant);
    if (!variant) {
        std::cerr << "amberdraw poker eval: unknown variant '" << o.variant
                  << "' (0 to 6, none, jacks-or-better, tens-or-better, joker-poker, deuces-wild, "
                     "double-deuces-wild, all-american)\n";
        return 2;
    }
    gVariant = *variant;
    Deck::SetGameTypeReader([] { return gVariant; });
    // The evaluator's diagnostic lines would bury the refusals on standard error.
    engine::Log::SetQuiet(true);

    bool refused = false;
    std::vector<Card> hand;
    auto answer = [&](const std::string& text, const std::string& where) {
        if (const auto why = ParseHand(text, *variant, hand)) {
            std::cout.flush();
            std::cerr << "amberdraw poker eval: " << where << ": refused \"" << text << "\": " << *why << '\n';
            refused = true;
            return;
        }
        std::cout << PokerHands::HandName(PokerHands::CalculateHandValue(hand, *variant)) << '\n';
    };

    if (!o.hands.empty()) {
        for (std::size_t i = 0; i < o.hands.size(); ++i) answer(o.hands[i], "argument " + std::to_string(i + 1));
    } else {
        std::string line;
        for (int n = 1; std::getline(std::cin, line); ++n) {
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            if (line.back() == '\r') line.pop_back();
            answer(line, "line " + std::to_string(n));
        }
    }
    std::cout.flush();
    return refused ? 1 : 0;
}

}  // namespace app
