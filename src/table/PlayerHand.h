#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "core/Card.h"
#include "core/PokerHands.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"

// The player's five cards and their hold flags. Follows the round over the
// event bus: toggles holds, replaces the cards not held on a redeal, values the
// hand, and gives the cards to the presentation once the frame has ended.
class PlayerHand : public engine::Component {
public:
    static constexpr std::int32_t HAND_SIZE = 5;
    using Cards = std::array<std::optional<Card>, HAND_SIZE>;

    // ROYALFLUSH (0) until the first evaluation.
    PokerHands::Hands handValue = PokerHands::ROYALFLUSH;
    // Table order, position 0 leftmost; empty slots until cards are dealt.
    Cards currentHand;
    std::array<bool, HAND_SIZE> isHeld{};

    void Awake() override;
    void OnEnable() override;

    void OnGameStart();
    void OnRedeal();
    void CalculateHandAndUpdateUI(bool isFirstDeal);
    void OnCardHeld(std::int32_t index);
    void OnDealAnimComplete();
    bool IsCardHeld(std::int32_t index) const;

private:
    engine::Coroutine UpdateCardsAtEndOfFrame(bool isFirstDeal);
    static bool IsPosition(std::int32_t index) { return index >= 0 && index < HAND_SIZE; }
};
