#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/Card.h"
#include "core/GameTypes.h"

// Classifies five-card hands for the table's variant. Each test reads and spends
// a shared wild budget (jokerAvailable here, deucesCount on the deck), so the
// outcomes follow the house rules below rather than textbook poker.
class PokerHands {
public:
    enum Hands : std::int32_t {
        ROYALFLUSH = 0,
        STRAIGHTFLUSH = 1,
        FOUROFAKIND = 2,
        FULLHOUSE = 3,
        FLUSH = 4,
        STRAIGHT = 5,
        THREEOFAKIND = 6,
        TWOPAIR = 7,
        JACKSORBETTER = 8,
        TENSORBETTER = 9,
        KINGSORBETTER = 10,
        ROYALFLUSHJOKER = 11,
        FIVEOFAKIND = 12,
        FOURDEUCES = 13,
        ROYALFLUSHWITHWILDS = 14,
        NOTHING = 15,
    };
    static constexpr int kHandCount = 16;

    // Payout multipliers by payout index, until the round controller installs the variant's.
    static inline std::vector<std::int32_t> handMultipliers = {250, 50, 25, 9, 6, 4, 3, 2, 1, 0};
    static inline bool jokerAvailable = false;

    // Any order; the caller's array is left as it is. Anything but five cards is
    // logged and gives NOTHING. While the log has no listener, the value and
    // the budget it leaves come from the tables of Classify.
    static Hands CalculateHandValue(std::span<const Card> hand);
    // The same for a given variant instead of the wallet's.
    static Hands CalculateHandValue(std::span<const Card> hand, CurrentGameType variant);
    // The value CalculateHandValue gives, without its lines and without the
    // shared budget, so several threads may classify at once. A hand the
    // variant deals is looked up in tables built from the rules on first use.
    static Hands Classify(std::span<const Card> hand, CurrentGameType variant);
    // The same by running the rules test by test on a private budget: what the
    // tables are built from and checked against.
    static Hands ClassifyByRules(std::span<const Card> hand, CurrentGameType variant);
    static void ResetWilds(std::span<const Card> hand);

    // The tests take a hand sorted by Card::GetAscendingRankComparer().
    static bool IsHandRoyalFlush(std::span<const Card> rankSortedHand);
    static bool IsHandRoyalFlushWithJoker(std::span<const Card> rankSortedHand);
    static bool IsHandRoyalFlushWithWilds(std::span<const Card> rankSortedHand);
    static bool IsHandStraightFlush(std::span<const Card> rankSortedHand);
    static bool IsHandFiveOfAKind(std::span<const Card> rankSortedHand);
    static bool IsHandFourOfAKind(std::span<const Card> rankSortedHand);
    static bool IsHandFullHouse(std::span<const Card> rankSortedHand);
    static bool IsHandFlush(std::span<const Card> rankSortedHand);
    static bool IsHandStraight(std::span<const Card> rankSortedHand);
    static bool IsHandStraightWithWilds(std::span<const Card> rankSortedHand);
    static bool IsHandThreeOfAKind(std::span<const Card> rankSortedHand, int availableSkips);
    static bool IsHandTwoPair(std::span<const Card> rankSortedHand);
    static bool IsHandJacksOrBetter(std::span<const Card> rankSortedHand);
    static bool IsHandTensOrBetter(std::span<const Card> rankSortedHand);
    static bool IsHandKingsOrBetter(std::span<const Card> rankSortedHand);
    static bool DoesPairExist(std::span<const Card> rankSortedHand);
    static bool IsHandFourDeuce(std::span<const Card> rankSortedHand);
    // Logs "Passed" or "Failed" for the royal-flush test on the cards as given.
    static void CheckCombination(std::span<const Card> cards);

    // "ROYALFLUSH", "NOTHING", ...; empty for a value outside the enumeration.
    static std::string_view HandName(Hands h);
};
