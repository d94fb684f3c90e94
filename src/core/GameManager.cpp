/*
 * Runs a round as a chain of events: ready, start, waiting for hold, redeal, end, payout and ready
 * again. Button presses and finished animations arrive through EventManager, and the flags decide
 * whether each is acted on in the current phase. The balance is kept in hundredths in a static and
 * passed to the wallet at each change made through Credits. A keno table, when present, adds its
 * own conditions and its card count to the stake; without one the round counts as a single card.
 * Several flags change only at the end of the frame, after the handlers of the event have run.
 */
#include "core/GameManager.h"

#include <algorithm>
#include <limits>

#include "core/AudioController.h"
#include "core/Deck.h"
#include "core/Denominations.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/KenoTable.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "platform/Coroutine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

engine::Handle<GameManager> GameManager::_instance;
// Both statics outlive the component. Start reads the balance again from the wallet but leaves the
// bet as it was.
std::int64_t GameManager::_credits = 0;
std::int32_t GameManager::_currentBet = 0;

namespace {
CurrentGameType WalletGameType() {
    auto* wallet = GameStateManager::Instance();
    return wallet ? wallet->gameType : CurrentGameType::kNone;
}

float WalletCash() {
    auto* wallet = GameStateManager::Instance();
    return wallet ? wallet->gameCoins : 0.0f;
}

// Held at the 64-bit limits: a balance read from a huge stored cash sits at the top already.
std::int64_t AddHeld(std::int64_t credits, std::int64_t win) {
    std::int64_t sum = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of the win tells
    // which limit was passed. A balance at the maximum plus 10 stays at the maximum.
    if (__builtin_add_overflow(credits, win, &sum))
        sum = win > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    return sum;
}

// The callable is taken by value so that it lives in the coroutine's frame; a reference to the
// caller's temporary lambda would be dead by the time the wait ends.
template <class F>
engine::Coroutine AtEndOfFrame(F f) {
    co_await engine::WaitForEndOfFrame();
    f();
}
}  // namespace

// A value from the readouts takes precedence over the stored denomination. The check before a
// round, the charge and the payout all use this.
float GameManager::SelectedCoinValue() {
    if (auto v = readouts::CoinValue()) return *v;
    return denominations::SelectedValue();
}

void GameManager::Credits(std::int64_t value) {
    const std::int64_t old = _credits;
    _credits = value;
    // An unchanged balance counts as a bet placed too, while a win raises nothing here. Listeners
    // run before the wallet is updated, so they see the new _credits beside the wallet's old
    // state.
    if (old >= value) EventManager::Credits::OnBetPlaced.Raise(old, value);
    if (auto* wallet = GameStateManager::Instance()) wallet->updateCredits(_credits);
}

void GameManager::CurrentBet(std::int32_t value) {
    const std::int32_t old = _currentBet;
    _currentBet = value;
    // Raised even when the bet stays the same.
    EventManager::Credits::OnCurrentBetValueChanged.Raise(old, value);
}

void GameManager::Awake() {
    if (!engine::KeepFirstInstance(_instance, this)) return;
    // Here rather than with the rest of the opening: every Awake of the scene runs
    // before any Start, so the table's theme music, started at its own opening,
    // always comes after this stop.
    if (auto* audio = AudioController::Instance()) audio->StopLobbyMusic();
}

void GameManager::Start() {
    if (_instance.get() != this) return;
    startingCredits = money::CreditsFromCash(WalletCash());
    AssignHandMultipliers();
    // Set directly first so that the call below sees equal old and new values. Otherwise a balance
    // left by an earlier instance could be announced as a bet of the difference.
    _credits = startingCredits;
    Credits(startingCredits);
    // Comes last, once balance and multipliers are in place. This object's own handler for it
    // shuffles the deck and opens the table to input.
    EventManager::Game::OnGameReadyToStart.Raise();
}

void GameManager::OnEnable() {
    if (_instance.get() != this) return;  // a duplicate on its way out
    EventManager::Game::OnGameReadyToStart.Listen(this, &GameManager::OnGameReadyToStart);
    EventManager::Game::OnGameStart.Listen(this, &GameManager::OnGameStart);
    EventManager::Game::OnGameWaitingForHold.Listen(this, &GameManager::OnGameWaitingForHold);
    EventManager::Game::OnGameEnd.Listen(this, &GameManager::OnGameEnd);
    EventManager::Game::OnGamePayout.Listen(this, &GameManager::OnGamePayout);
    EventManager::Animation::OnDealAnimComplete.Listen(this, &GameManager::OnDealAnimComplete);
    EventManager::Animation::OnPayoutAnimComplete.Listen(this, &GameManager::OnPayoutAnimComplete);
    EventManager::Input::OnHoldButtonPressed.Listen(this, &GameManager::OnHoldButtonPressed);
    EventManager::Input::OnAddBetOneButtonPressed.Listen(this, &GameManager::OnAddBetOneButtonPressed);
    EventManager::Input::OnAddBetMaxButtonPressed.Listen(this, &GameManager::OnAddBetMaxButtonPressed);
    EventManager::Input::OnDealButtonPressed.Listen(this, &GameManager::OnDealButtonPressed);
    EventManager::Input::OnClearBet.Listen(this, &GameManager::onClearBetTapped);
}

// Adds a win from outside the poker payout, with the same limits, and refreshes the cash display
// itself.
void GameManager::AddWinAmount(std::int64_t value) {
    Credits(AddHeld(Credits(), value));
    readouts::ShowCash();
}

void GameManager::OnGameReadyToStart() {
    Deck::Instance().ShuffleDeck();
    // The flag rises only at the end of the frame, so a press during the rest of this one is
    // ignored. The handle is tested then because the component may be gone by that time.
    engine::StartCoroutine(this, AtEndOfFrame([self = Self<GameManager>()] {
                               if (self) self->isGameReadyToStart = true;
                           }));
}

// Checks a press and either starts the round or explains the refusal. The number check comes
// before the board is reset, so a refused press leaves the board as it was. A bet below 1 starts
// nothing.
void GameManager::OnDealButtonPressed() {
    if (!isGameReadyToStart) return;
    KenoTable* table = KenoTable::Current();
    if (table && table->SelectedNumberCount() < 2) {
        table->SetHintText("You must pick atleast 2 numbers to Start.");
        return;
    }
    if (table) table->ResetBoardForDeal();
    if (requestBanner) requestBanner();
    if (table) table->UpdateHitAndWinTexts();

    const float coin = SelectedCoinValue();
    if (CurrentBet() >= 1) {
        const bool freeRound = table && table->FreeSpins() > 0;
        const int cards = table ? table->GetSelectedCardCount() : 1;
        // The whole stake of the round, every card in play, as the charge will take it.
        const float cost = freeRound ? 0.0f : StakeOf(coin, CurrentBet(), cards);
        const std::int64_t funds = money::CreditsFromCash(WalletCash());
        // Equality is enough to play: funds of 300 cover a cost of 300, while 250 leave -50 and
        // open the store. The subtraction is done in double because a float cannot hold large
        // balances to the hundredth.
        if (static_cast<double>(funds) - static_cast<double>(cost) >= 0) {
            StartGame();
        } else {
            if (table) {
                table->EnableButtons();
                table->CancelAutoSpin();
                // The store opens over the table; the hint says why, and what would play.
                table->SetHintText("Stake $" + money::FormatF2(cost / 100.0f) + " > cash: lower coin or fewer cards");
            }
            readouts::OpenStore();
            return;
        }
    }
    if (auto* t = KenoTable::Current()) t->DisableButtons();
}

void GameManager::OnAddBetOneButtonPressed() {
    if (!isGameReadyToStart) return;
    // The bet runs from 1 to 10 and wraps: 9 becomes 10, which also deals at once, and the next
    // accepted press gives 1.
    CurrentBet(CurrentBet() >= 10 ? 1 : CurrentBet() + 1);
    if (CurrentBet() >= 10) OnDealButtonPressed();
}

void GameManager::OnAddBetMaxButtonPressed() {
    if (!isGameReadyToStart) return;
    if (auto* table = KenoTable::Current()) table->ResetCheckMark();
    CurrentBet(10);
    // Goes through the ordinary deal path, so the number and cash checks still apply to a maximum
    // bet.
    OnDealButtonPressed();
}

void GameManager::onClearBetTapped() {
    if (!isGameReadyToStart) return;
    // Back to the smallest bet rather than 0, which the deal would not start.
    CurrentBet(1);
}

// Closes input and marks the start before any handler runs, so that a deal animation finishing
// within the event is still recognised by OnDealAnimComplete.
void GameManager::StartGame() {
    isGameReadyToStart = false;
    isGameStarting = true;
    if (auto* table = KenoTable::Current()) table->ResetKenoBallPositions();
    // The charge and the table's record of the round it pays for land together.
    const std::int64_t credits = _credits;
    // Balance and cash are copied before the event, because the handler that takes the stake runs
    // inside it.
    auto* wallet = GameStateManager::Instance();
    const float cash = wallet ? wallet->gameCoins : 0.0f;
    // Handlers run synchronously, so the settings they write during the raise belong to this one
    // transaction. Work that a handler puts off to a later frame falls outside it.
    if (engine::Settings::Transaction([] { EventManager::Game::OnGameStart.Raise(); })) return;
    // Nothing of it was stored, so nothing is charged and the round does not play.
    engine::Log::Error("Keno: the start of a round could not be stored; nothing was charged");
    // Restored directly, not through Credits, which would send the balance through the wallet's
    // update again.
    _credits = credits;
    if (wallet) wallet->gameCoins = cash;
    isGameStarting = false;
    isGameReadyToStart = true;
    readouts::ShowCash();
    if (auto* table = KenoTable::Current()) table->CancelRound();
}

void GameManager::OnGameStart() {
    KenoTable* table = KenoTable::Current();
    std::int32_t stake = 0;
    if (!(table && table->FreeSpins() > 0)) {
        const int cards = table ? table->GetSelectedCardCount() : 1;
        // The same formula and inputs as the check in OnDealButtonPressed; change them together,
        // or a round could be charged differently from what was checked. A free round keeps the
        // stake at 0 and still reports its unchanged balance.
        stake = money::ToInt32(StakeOf(SelectedCoinValue(), CurrentBet(), cards));
    }
    // One assignment, so the labels see the final balance even when the guard bites.
    Credits(std::max<std::int64_t>(0, Credits() - stake));
}

// The same animation event ends both draws, and the flags tell which: the first leads to the hold
// phase, the redraw to the end of the game.
void GameManager::OnDealAnimComplete() {
    if (isGameStarting) EventManager::Game::OnGameWaitingForHold.Raise();
    if (isGameRedealing) EventManager::Game::OnGameEnd.Raise();
}

void GameManager::OnGameWaitingForHold() {
    // Holds are accepted only from the end of this frame, when the starting flag also falls.
    engine::StartCoroutine(this, AtEndOfFrame([self = Self<GameManager>()] {
                               if (!self) return;
                               self->isGameStarting = false;
                               self->isGameWaitingForHold = true;
                           }));
}

void GameManager::OnHoldButtonPressed(std::int32_t index) {
    if (isGameWaitingForHold) EventManager::Card::OnCardHeld.Raise(index);
}

void GameManager::Redeal() {
    // The flags change before the event, so an animation that completes inside a handler already
    // counts as the redraw.
    isGameWaitingForHold = false;
    isGameRedealing = true;
    EventManager::Game::OnRedeal.Raise();
}

void GameManager::OnGameEnd() {
    engine::StartCoroutine(this, AtEndOfFrame([self = Self<GameManager>()] {
                               if (!self) return;
                               self->isGameRedealing = false;
                               self->shouldResetCurrentBet = true;
                           }));
    // Raised at once, ahead of the block above, so isGameRedealing is still set while the payout
    // runs.
    EventManager::Game::OnGamePayout.Raise();
}

// Turns the hand into a row, the row into a multiplier and that into hundredths. Under jacks or
// better a full house is row 3, which pays 8; with a bet of 5 and a coin of 0.25 the win is 0.25 *
// 100 * 40 = 1000. A row outside the list pays 0.
void GameManager::OnGamePayout() {
    const std::int64_t old = Credits();
    const PokerHands::Hands hand = playerHandValue ? playerHandValue() : PokerHands::NOTHING;
    const auto& table = PokerHands::handMultipliers;
    const std::int32_t index = GetIndexForWiningHand(hand);
    const std::int32_t m = index >= 0 && index < static_cast<std::int32_t>(table.size()) ? table[index] : 0;
    const float coin = SelectedCoinValue();
    Credits(AddHeld(Credits(), money::ToInt64(coin * 100.0f * static_cast<float>(m * CurrentBet()))));
    // Raised for losing hands as well, with two equal balances, since the next round waits for the
    // payout animation to complete.
    EventManager::Animation::OnStartAnimatePayout.Raise(old, Credits());
}

void GameManager::OnPayoutAnimComplete() { EventManager::Game::OnGameReadyToStart.Raise(); }

// Each list follows the row order of GetIndexForWiningHand for the same variant and ends in the 0
// of a losing hand. The lists are chosen at Start while the rows are looked up from the wallet's
// current variant, so a change of variant needs this to run again.
void GameManager::AssignHandMultipliers() {
    switch (WalletGameType()) {
        case CurrentGameType::kJacksOrBetter: PokerHands::handMultipliers = {250, 50, 25, 8, 6, 4, 3, 2, 1, 0}; break;
        case CurrentGameType::kTensOrBetter: PokerHands::handMultipliers = {250, 50, 20, 6, 5, 4, 3, 2, 1, 0}; break;
        case CurrentGameType::kJokerPoker:
            PokerHands::handMultipliers = {250, 200, 100, 50, 17, 7, 5, 3, 2, 1, 1, 0};
            break;
        case CurrentGameType::kDeucesWild:
            PokerHands::handMultipliers = {250, 200, 20, 12, 10, 4, 4, 3, 2, 1, 0};
            break;
        case CurrentGameType::kDoubleDeucesWild:
            // Rows are not sorted by pay: four deuces, row 1, pays 400 here against 250 for the
            // royal flush in row 0.
            PokerHands::handMultipliers = {250, 400, 25, 15, 9, 4, 3, 2, 2, 1, 0};
            break;
        case CurrentGameType::kAllAmerican: PokerHands::handMultipliers = {250, 200, 25, 8, 8, 8, 3, 1, 1, 0}; break;
        default: PokerHands::handMultipliers = {250, 50, 25, 9, 6, 4, 3, 2, 1, 0}; break;
    }
}

std::int32_t GameManager::GetIndexForWiningHand(PokerHands::Hands hand) const {
    using H = PokerHands;
    switch (WalletGameType()) {
        case CurrentGameType::kJacksOrBetter:
        case CurrentGameType::kTensOrBetter:
        case CurrentGameType::kAllAmerican:
            switch (hand) {
                case H::ROYALFLUSH: return 0;
                case H::STRAIGHTFLUSH: return 1;
                case H::FOUROFAKIND: return 2;
                case H::FULLHOUSE: return 3;
                case H::FLUSH: return 4;
                case H::STRAIGHT: return 5;
                case H::THREEOFAKIND: return 6;
                case H::TWOPAIR: return 7;
                case H::JACKSORBETTER:
                // The two names share row 8, as each of these variants has one row for its lowest
                // paying pair.
                case H::TENSORBETTER: return 8;
                default: return 9;
            }
        case CurrentGameType::kJokerPoker:
            switch (hand) {
                case H::ROYALFLUSH: return 0;
                case H::FIVEOFAKIND: return 1;
                // A royal flush completed by the joker has its own row, paying 100 where the
                // natural one pays 250.
                case H::ROYALFLUSHJOKER: return 2;
                case H::STRAIGHTFLUSH: return 3;
                case H::FOUROFAKIND: return 4;
                case H::FULLHOUSE: return 5;
                case H::FLUSH: return 6;
                case H::STRAIGHT: return 7;
                case H::THREEOFAKIND: return 8;
                case H::TWOPAIR: return 9;
                case H::KINGSORBETTER: return 10;
                default: return 11;
            }
        case CurrentGameType::kDeucesWild:
        case CurrentGameType::kDoubleDeucesWild:
            switch (hand) {
                case H::ROYALFLUSH: return 0;
                case H::FOURDEUCES: return 1;
                case H::ROYALFLUSHWITHWILDS: return 2;
                case H::FIVEOFAKIND: return 3;
                case H::STRAIGHTFLUSH: return 4;
                case H::FOUROFAKIND: return 5;
                case H::FULLHOUSE: return 6;
                case H::FLUSH: return 7;
                case H::STRAIGHT: return 8;
                case H::THREEOFAKIND: return 9;
                // With wild deuces, two pair and single pairs end here and pay nothing.
                default: return 10;
            }
        // Also the case without a wallet: a royal flush takes row 0 and pays 250, and other hands
        // take row 9, which is 0.
        default: return hand == H::ROYALFLUSH ? 0 : 9;
    }
}
