/*
 * Holds the hand's state between events and splits each redeal into two stages. The value is
 * worked out at once, so the payout can read it through GameManager straight away, while the
 * picture update waits for the end of the frame. The hand's name is shown later still, when the
 * dealing animation reports that it is complete.
 */
#include "table/PlayerHand.h"

#include <string>
#include <vector>

#include "core/Deck.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "platform/Log.h"
#include "table/ObjectReferences.h"
#include "table/UIManager.h"

void PlayerHand::Awake() {
    ObjectReferences::playerHand = Self<PlayerHand>();
    // The payout reads whichever hand is registered when it runs.
    GameManager::playerHandValue = [] {
        PlayerHand* hand = ObjectReferences::playerHand.get();
        return hand ? hand->handValue : PokerHands::NOTHING;
    };
}

void PlayerHand::OnEnable() {
    EventManager::Game::OnGameStart.Listen(this, &PlayerHand::OnGameStart);
    EventManager::Game::OnRedeal.Listen(this, &PlayerHand::OnRedeal);
    EventManager::Card::OnCardHeld.Listen(this, &PlayerHand::OnCardHeld);
    EventManager::Animation::OnDealAnimComplete.Listen(this, &PlayerHand::OnDealAnimComplete);
    // Enabling the component starts from five empty slots with no card held.
    currentHand = {};
    isHeld = {};
}

void PlayerHand::OnGameStart() {}

void PlayerHand::OnRedeal() {
    // With positions 0 and 3 held, cards are drawn for 1, 2 and 4 in that order. The hold flags
    // stay set, because the end-of-frame step still needs them.
    for (int i = 0; i < HAND_SIZE; ++i)
        if (!isHeld[i]) currentHand[i] = Deck::Instance().DealCard();
    CalculateHandAndUpdateUI(false);
}

void PlayerHand::CalculateHandAndUpdateUI(bool isFirstDeal) {
    std::vector<Card> cards;
    for (const auto& slot : currentHand)
        if (slot) cards.push_back(*slot);
    // A hand with an empty slot is refused by the evaluator with a log line and
    // values as NOTHING, so a payout never reads a stale hand.
    handValue = PokerHands::CalculateHandValue(cards);
    engine::StartCoroutine(this, UpdateCardsAtEndOfFrame(isFirstDeal));
}

engine::Coroutine PlayerHand::UpdateCardsAtEndOfFrame(bool isFirstDeal) {
    co_await engine::WaitForEndOfFrame();
    std::array<bool, HAND_SIZE> dealt{};
    // A first deal marks all five positions as new; a redeal marks just those not held.
    for (int i = 0; i < HAND_SIZE; ++i) dealt[i] = isFirstDeal || !isHeld[i];
    if (UIManager* ui = UIManager::Instance()) ui->UpdateCards(currentHand, dealt);
}

void PlayerHand::OnCardHeld(std::int32_t index) {
    if (!IsPosition(index)) {
        engine::Log::Warning("Hold of card " + std::to_string(index) + " ignored: positions are 0 to 4");
        return;
    }
    isHeld[index] = !isHeld[index];
}

void PlayerHand::OnDealAnimComplete() {
    if (UIManager* ui = UIManager::Instance()) ui->UpdateHandText(handValue);
}

// The range test comes first, so a bad index reads as not held and never reaches the array.
bool PlayerHand::IsCardHeld(std::int32_t index) const { return IsPosition(index) && isHeld[index]; }
