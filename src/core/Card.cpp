/*
 * Orders cards, names them and converts them to and from a two-letter text. The name and letter
 * tables are indexed directly by the enum values, so the order of the tables and of the enums must
 * change together.
 */
#include "core/Card.h"

#include <array>

namespace {
constexpr std::array<std::string_view, 14> kRankNames = {"ACE",   "TWO",  "THREE", "FOUR", "FIVE",  "SIX",  "SEVEN",
                                                         "EIGHT", "NINE", "TEN",   "JACK", "QUEEN", "KING", "JOKER"};
constexpr std::array<std::string_view, 6> kSuitNames = {"CLUB", "DIAMOND", "HEART", "SPADE", "WILD", "NONE"};
// The position is the rank: 'T' stands at 9, the value of TEN.
constexpr std::string_view kRankLetters = "A23456789TJQK";
constexpr std::string_view kSuitLetters = "cdhs";

int Order(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
}  // namespace

int Card::CompareTo(const Card& other) const {
    // The arguments are swapped to put high cards first: a spade against a club gives Order(0, 3),
    // which is -1.
    const int bySuit = Order(other.suit(), suit());
    return bySuit != 0 ? bySuit : Order(other.rank(), rank());
}

std::string_view Card::RankName(Rank r) {
    return r >= 0 && static_cast<std::size_t>(r) < kRankNames.size() ? kRankNames[r] : "UNKNOWN";
}

std::string_view Card::SuitName(Suit s) {
    return s >= 0 && static_cast<std::size_t>(s) < kSuitNames.size() ? kSuitNames[s] : "UNKNOWN";
}

std::string Card::ToString() const {
    std::string text(RankName(rank_));
    text += " of ";
    text += SuitName(suit_);
    text += 'S';
    return text;
}

std::string Card::ShortText() const {
    if (rank_ == JOKER) return "X";
    std::string text;
    // A rank or suit without a letter, such as WILD, becomes '?', which Parse refuses.
    text += rank_ >= 0 && rank_ < KING + 1 ? kRankLetters[rank_] : '?';
    text += suit_ >= 0 && suit_ <= SPADE ? kSuitLetters[suit_] : '?';
    return text;
}

// Case matters: "Th" finds 9 and 2, the ten of hearts, while "TH" gives nothing.
std::optional<Card> Card::Parse(std::string_view text) {
    if (text == "X") return Card(NONE, JOKER);
    if (text.size() != 2) return std::nullopt;
    const auto r = kRankLetters.find(text[0]);
    const auto s = kSuitLetters.find(text[1]);
    if (r == std::string_view::npos || s == std::string_view::npos) return std::nullopt;
    return Card(static_cast<Suit>(s), static_cast<Rank>(r));
}
