#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// An immutable playing card of the video-poker engine. The joker is (JOKER, NONE).
class Card {
public:
    enum Suit : std::int32_t { CLUB = 0, DIAMOND = 1, HEART = 2, SPADE = 3, WILD = 4, NONE = 5 };
    // The ace is lowest; ace-high sequences are the evaluator's business.
    enum Rank : std::int32_t {
        ACE = 0,
        TWO,
        THREE,
        FOUR,
        FIVE,
        SIX,
        SEVEN,
        EIGHT,
        NINE,
        TEN,
        JACK,
        QUEEN,
        KING,
        JOKER
    };

    // Orders by rank, then suit: aces first, the joker last.
    struct SortAscendingRankHelper {
        int Compare(const Card& x, const Card& y) const {
            if (x.rank_ != y.rank_) return x.rank_ < y.rank_ ? -1 : 1;
            return x.suit_ < y.suit_ ? -1 : (x.suit_ > y.suit_ ? 1 : 0);
        }
        bool operator()(const Card& x, const Card& y) const { return Compare(x, y) < 0; }
    };

    constexpr Card(Suit s, Rank r) : suit_(s), rank_(r) {}

    constexpr Rank rank() const { return rank_; }
    constexpr Suit suit() const { return suit_; }

    // Natural order: higher suit first, then higher rank first.
    int CompareTo(const Card& other) const;
    static SortAscendingRankHelper GetAscendingRankComparer() { return {}; }

    // "ACE of SPADES", "JOKER of NONES".
    std::string ToString() const;
    // "As", "Th", "X" for the joker.
    std::string ShortText() const;
    // Reads ShortText back; empty for anything else.
    static std::optional<Card> Parse(std::string_view text);

    static std::string_view RankName(Rank r);
    static std::string_view SuitName(Suit s);

    friend constexpr bool operator==(const Card&, const Card&) = default;

private:
    Suit suit_;
    Rank rank_;
};
