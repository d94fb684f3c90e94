// The keno round: the draw, the falling balls, settlement, the last-ball bonus
// and auto-play.
#include <algorithm>
#include <climits>
#include <cmath>

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "keno/KenoGameManager.h"
#include "keno/VerifiableDraw.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "shell/Window_Confetti.h"
#include "table/UIManager.h"

namespace {
constexpr const char* kPotKey = KenoJournal::kPotKey;
constexpr const char* kPotCoinKey = KenoJournal::kPotCoinKey;

std::string PotWonText(std::int64_t pot) {
    return "Congratulations! You Won 2 * " + std::to_string(pot) + " = " + std::to_string(2 * pot) + " Credits";
}
}  // namespace

namespace {

void PlaySfx(const char* name) {
    if (auto* audio = AudioController::Instance()) audio->playSfx(name, 1);
}

void SetText(const engine::Handle<engine::Text>& label, const std::string& text, const engine::Color* color = nullptr) {
    if (!label) return;
    label->text = text;
    if (color) label->color = *color;
}

}  // namespace

void KenoGameManager::DelayExecution(double delay, std::function<void()> callback) {
    // Owned by this table, not guarded by the scene's name: a table opened again
    // under the same name must not receive the steps of the one before it.
    Invoke("DelayExecution", std::move(callback), delay);
}

bool KenoGameManager::SelectionHolds(int number) const {
    return std::any_of(selectedNumbers->begin(), selectedNumbers->end(),
                       [number](const TicketNumber* c) { return c->ticketNumber == number; });
}

KenoModel::Cards KenoGameManager::PlayingCards() const {
    KenoModel::Cards cards;
    for (int x = 0; x < kCards; ++x) {
        const bool playing =
            freeSpinIndex.empty() || std::find(freeSpinIndex.begin(), freeSpinIndex.end(), x) != freeSpinIndex.end();
        if (!playing) continue;
        for (const TicketNumber* c : *handTicketNumbers[static_cast<std::size_t>(x)])
            cards[static_cast<std::size_t>(x)].push_back(c->ticketNumber);
    }
    return cards;
}

std::string KenoGameManager::PlayerSeed() const {
    // Read once a round; a valid seed is never empty, so only an empty read asks whether there is one.
    std::string stored = engine::Settings::GetString(kPlayerSeedKey);
    if (VerifiableDraw::ValidPlayerSeed(stored)) return stored;
    if (stored.empty() && !engine::Settings::HasKey(kPlayerSeedKey)) {
        std::string fresh = VerifiableDraw::NewPlayerSeed();
        engine::Settings::SetString(kPlayerSeedKey, fresh);
        return fresh;
    }
    engine::Log::Warning("The player seed \"" + stored.substr(0, 80) +
                         "\" is not 1 to 64 letters, digits, \"-\" or \"_\"; a random one serves this round");
    return VerifiableDraw::NewPlayerSeed();
}

void KenoGameManager::NewPlayerSeed() { engine::Settings::SetString(kPlayerSeedKey, VerifiableDraw::NewPlayerSeed()); }

void KenoGameManager::CommitNextDraw() {
    if (pendingServerSeed_.empty()) {
        pendingServerSeed_ = VerifiableDraw::NewServerSeed();
        pendingFingerprint_ = VerifiableDraw::Fingerprint(pendingServerSeed_);
    }
    ShowFingerprint(false);
}

void KenoGameManager::ShowFingerprint(bool inPlay) {
    SetText(fingerprintText, VerifiableDraw::Short(pendingFingerprint_));
    // The seal stays on show while its round plays; the caption says whose it is.
    engine::GameObject* box = fingerprintText ? fingerprintText->gameObject()->parent() : nullptr;
    engine::GameObject* caption = box ? box->FindChild("drawSealCaption") : nullptr;
    if (auto* label = caption ? caption->GetComponent<engine::Text>() : nullptr)
        label->text = inPlay ? "SEAL OF THIS DRAW" : "NEXT DRAW SEAL";
}

std::vector<std::int32_t> KenoGameManager::NextDrawNumbers() const {
    const KenoModel::Balls balls = VerifiableDraw::Balls({pendingServerSeed_, PlayerSeed(), lastJournalRound_ + 1});
    return {balls.begin(), balls.end()};
}

// StartGame calls this right before it raises Game.OnGameStart.
void KenoGameManager::ResetKenoBallPositions() {
    for (Ball* ball : kenoBalls) ball->Reset();
    // The charge reads the free-spin count that the draw then takes one from, so
    // the draw goes behind every other start handler, whatever order the scene's
    // components were enabled in.
    if (isActiveAndEnabled()) {
        drawOnStart_.Cut();
        drawOnStart_ = EventManager::Game::OnGameStart.Connect(this, &KenoGameManager::GenerateRandomBalls);
    }
}

void KenoGameManager::GenerateRandomBalls() {
    if (!canPlay_) return;
    freeSpinsBeforeDeal_ = freeSpins;
    SetSelectedCard(0);
    RefreshSwitchBoard();

    Show(videoObject, false);
    gotBonusSpins = false;
    droppingBalls.clear();
    lastBallBonus = false;
    freeSpinsCompleted = false;

    if (freeSpins > 0) {
        --freeSpins;
        static constexpr engine::Color kRed = TicketNumber::kRed;
        SetText(spinActivetext, "Free Spins: " + std::to_string(freeSpins), &kRed);
        if (startButton) startButton->interactable = false;
        if (freeSpins == 0) {
            isAutoSpin = false;
            if (startButton) startButton->interactable = true;
            CancelAutoSpin();
            freeSpinsCompleted = true;
        }
    }

    // Must-win bookkeeping: counted, never acted on.
    ++matchesPlayed;
    if (matchesPlayed >= mustWinCounter) {
        matchesPlayed = 0;
        if (freeSpins > 0) mustWin = false;
    }

    std::fill(hitsList.begin(), hitsList.end(), 0);
    for (auto* list : {&cardsHitList, &cardsPayList})
        for (auto& label : *list) SetText(label, "0");
    SetText(hitCount, "0");
    SetText(switchWinText, "0");

    // The whole round is decided here, before a ball moves, from the seed the
    // table committed to before the start.
    if (pendingServerSeed_.empty()) CommitNextDraw();
    const VerifiableDraw::Seeds seeds{pendingServerSeed_, PlayerSeed(), lastJournalRound_ + 1};
    KenoModel::Round& round = decidedRound;
    round.cards = PlayingCards();
    round.freeSpins = freeSpins;
    round.balls = VerifiableDraw::Balls(seeds, round.cards, freeSpins);
    round.result = paytable
                       ? KenoModel::Settle(*paytable, round.cards, round.balls, GameManager::CurrentBet(), freeSpins)
                       : KenoModel::Result{};
    droppingBalls.assign(round.balls.begin(), round.balls.end());
    // Written in the transaction of the charge (the round controller raises the
    // start inside one), so a round is in the store exactly when it was paid for.
    journal_ = {};
    journal_.round = ++lastJournalRound_;
    journal_.serverSeed = seeds.serverSeed;
    journal_.fingerprint = pendingFingerprint_;
    journal_.playerSeed = seeds.playerSeed;
    // Used once: the next round gets a seed of its own when this one has settled.
    pendingServerSeed_.clear();
    ShowFingerprint(true);
    journal_.play = round;
    for (const KenoModel::CardResult& c : round.result.cards) journal_.wins.push_back(c.wins ? c.win : 0);
    journal_.bet = GameManager::CurrentBet();
    journal_.coin = GameManager::SelectedCoinValue();
    journal_.lastFreeRound = freeSpinsCompleted;
    const bool freeRound = round.freeSpins > 0 || freeSpinsCompleted;
    journal_.charged = freeRound ? 0 : KenoModel::Stake(journal_.coin, journal_.bet, round.cards);
    KenoJournal::Write(journal_);
    if (mustWin) mustWinCandidates_ = CountMustWinCandidates();

    for (int i = 0; i < kBalls; ++i) DropBall(i, droppingBalls[static_cast<std::size_t>(i)]);
}

int KenoGameManager::CountMustWinCandidates() const {
    int found = 0;
    for (int n = 1; n <= kNumbers && found < 4; ++n)
        if (std::find(droppingBalls.begin(), droppingBalls.end(), n) == droppingBalls.end() && SelectionHolds(n))
            ++found;
    return found;
}

void KenoGameManager::DropBall(int ballIndex, int numberIndex) {
    const int i = ballIndex;
    currentWinAmount = 0;
    double factor = 0.375 * i;
    if (i >= 18)
        factor += i - 17;
    else if (i >= 12)
        factor += 0.125 * (i - 11);
    const double speed = freeSpins > 0 || isAutoSpin ? 0.4 : 0.6;
    const double delay = factor * speed;

    Ball* ball = kenoBalls[static_cast<std::size_t>(i)];
    ball->Text(std::to_string(numberIndex));
    const int row = i / 2;
    const float targetY = 82.0f * static_cast<float>(row) - 367.0f;
    const double duration = 1.5 - 0.045 * row;
    const bool winning = decidedRound.result.ballHits[static_cast<std::size_t>(i)] != 0;
    if (winning) ball->IsWinningBall(true);

    auto self = Self<KenoGameManager>();
    engine::Tween::MoveAnchoredY(ball->gameObject(), targetY, static_cast<float>(duration))
        ->SetEase(engine::Ease::OutBounce)
        ->SetDelay(static_cast<float>(delay))
        ->OnStart([self, i, numberIndex] {
            if (!self) return;
            // The count follows the balls: it rises as each one comes out.
            self->SetHintText("DRAWING BALLS " + std::to_string(i + 1));
            self->kenoBalls[static_cast<std::size_t>(i)]->Appear();
            self->MarkHits(i, numberIndex);
        })
        ->OnComplete([self, i] {
            if (self && i == kBalls - 1) self->SettleRound();
        });

    GetDelayed(delay + 0.25 * duration, [this, winning] { PlaySfx(winning ? "Selected_Number" : "ballHit"); });
}

void KenoGameManager::MarkHits(int ballIndex, int number) {
    TicketNumber* cell = allTicketNumbers[static_cast<std::size_t>(number - 1)];
    const bool last = ballIndex == kBalls - 1;
    if (!kenoBalls[static_cast<std::size_t>(ballIndex)]->IsWinningBall()) {
        cell->MarkDrawn(false, last);
        return;
    }
    const std::uint8_t holders = decidedRound.result.ballHits[static_cast<std::size_t>(ballIndex)];
    for (int x = 0; x < kCards; ++x) {
        if (!(holders & (1u << x))) continue;
        const std::int32_t hits = ++hitsList[static_cast<std::size_t>(x)];
        if (static_cast<std::size_t>(x) < cardsHitList.size()) SetText(cardsHitList[x], std::to_string(hits));
        if (currentCard != CurrentCard::CardSwitch && static_cast<int>(currentCard) == x)
            SetText(hitCount, std::to_string(hits));
    }
    if (last) lastBallBonus = true;
    cell->MarkDrawn(true, last);
}

// ---- settlement ----------------------------------------------------------------------------

void KenoGameManager::CancelRound() {
    for (Ball* ball : kenoBalls) {
        engine::Tween::Kill(ball->gameObject());
        ball->Reset();
    }
    freeSpins = freeSpinsBeforeDeal_;
    freeSpinsCompleted = false;
    if (journal_.round > 0) lastJournalRound_ = journal_.round - 1;
    journal_ = {};
    // The round's seed was never stored: the next deal gets a seed, and a seal, of its own.
    CommitNextDraw();
    CancelAutoSpin();
    EnableButtons();
    SetHintText("SELECT A CARD & MARK NUMBERS.");
    if (auto* ui = UIManager::Instance()) ui->ShowAlert(KenoJournal::kRoundNotSaved);
}

void KenoGameManager::SettleRound() {
    // The round's payment, its pot, the bonus payout it may end with, and the
    // record that it was settled land together.
    const std::int64_t credits = GameManager::_credits;
    auto* wallet = GameStateManager::Instance();
    const float cash = wallet ? wallet->gameCoins : 0.0f;
    const std::int64_t pot = winAmtInFreeSpins;
    const bool recorded = journal_.round > 0;
    const bool stored = engine::Settings::Transaction([this] {
        SettleDecidedRound();
        if (journal_.round > 0) {
            journal_.settled = true;
            KenoJournal::Write(journal_);
            journal_.round = 0;
        }
    });
    // The seal of the next round is on show before it can start.
    CommitNextDraw();
    if (stored || !recorded) return;
    // Nothing of the settlement was kept: the wallet and the pot stay as the store has them, and the round's
    // record, still open, is settled at the next start, once.
    GameManager::_credits = credits;
    if (wallet) wallet->gameCoins = cash;
    winAmtInFreeSpins = pot;
    readouts::ShowCash();
    engine::Log::Error("Keno: the settlement of a round could not be stored; it is settled at the next start");
    if (auto* ui = UIManager::Instance()) ui->ShowAlert(KenoJournal::kRoundNotSettled);
}

void KenoGameManager::SettleDecidedRound() {
    GameManager* rounds = GameManager::Instance();
    if (rounds) rounds->MarkGameReady();
    // The draw is over; a paid card says "WINNER!" instead.
    SetHintText(kDrawOverHint);

    const KenoModel::Result& result = decidedRound.result;
    const float coin = GameManager::SelectedCoinValue();
    for (int card = 0; card < kCards; ++card) {
        const KenoModel::CardResult& r = result.cards[static_cast<std::size_t>(card)];
        if (!r.wins) continue;
        setHitArray(static_cast<int>(decidedRound.cards[static_cast<std::size_t>(card)].size()));
        const auto idx = static_cast<std::size_t>(r.row);
        if (idx < winBg.size()) Show(winBg[idx], true);
        if (r.awards) AwardFreeSpins();
        if (!r.toPot) {
            currentWinAmount += r.win;
            SetText(switchWinText, std::to_string(currentWinAmount));
            const std::int64_t credits = KenoModel::Credits(coin, r.win);
            if (rounds) rounds->AddWinAmount(credits);
            journal_.paid += credits;
            SetHintText("WINNER!");
        } else {
            winAmtInFreeSpins += r.win;
            journal_.toPot += r.win;
            StorePot();
        }
        if (static_cast<std::size_t>(card) < cardsPayList.size()) SetText(cardsPayList[card], std::to_string(r.win));
        SetText(winCount, std::to_string(r.win));
        PlaySfx("win3");
        mustWin = false;
        matchesPlayed = 0;
        if (confettiObject) confettiObject->canSpawn = true;
        Invoke(
            "DisableConfetti", [this] { DisableConfetti(); }, 1.5);
    }

    if (rounds) rounds->MarkGameReady();
    if (roundSettled) roundSettled(decidedRound);
    RouteAfterSettlement();
}

void KenoGameManager::DisableConfetti() {
    if (confettiObject) confettiObject->DisableConfetti();
}

void KenoGameManager::AwardFreeSpins() {
    gotBonusSpins = true;
    ++bonusesAwarded;
    UpdateHitAndWinTexts();
    Show(fourXObj, true);
    freeSpins += kFreeSpinAward;
    SetText(titleText, "2X Rewards");
    Show(videoObject, true);
    const auto& cards = decidedRound.result.awardCards;
    freeSpinIndex.insert(freeSpinIndex.end(), cards.begin(), cards.end());
}

void KenoGameManager::RouteAfterSettlement() {
    if (isAutoSpin && freeSpins == 0) {
        Invoke(
            "StartAutoSpin", [this] { StartAutoSpin(); }, 1.5);
        return;
    }
    if (freeSpins <= 0) {
        EnableButtons();
        SetText(titleText, "Last Ball HIT, gives 12 Free Bonus Spins");
        if (freeSpinsCompleted) PerformFreeSpinCompleteAction();
        return;
    }
    if (gotBonusSpins) {
        // Awarded again in the last free round: the cards set aside when the
        // bonus began are still the player's, so they stay set aside as they
        // are (the cards in hand now are only the bonus cards).
        if (!freeSpinsCompleted) freeSpinHandTickets = handTicketNumbers;
        for (auto& card : handTicketNumbers) card = std::make_shared<CardList>();
        for (std::int32_t k : freeSpinIndex)
            handTicketNumbers[static_cast<std::size_t>(k)] = freeSpinHandTickets[static_cast<std::size_t>(k)];
        SetSelectedCard(0);
        RefreshSwitchBoard();
        UpdateHitAndWinTexts();
        Invoke(
            "StartFreeSpin", [this] { StartFreeSpin(); }, 5.5);
        Invoke(
            "DisableVideo", [this] { DisableVideo(); }, 5.0);
        return;
    }
    Invoke(
        "StartFreeSpin", [this] { StartFreeSpin(); }, 0.7);
}

void KenoGameManager::StorePot() const {
    const auto pot = static_cast<int>(std::clamp<std::int64_t>(winAmtInFreeSpins, 0, INT32_MAX));
    const float coin = GameManager::SelectedCoinValue();
    engine::Settings::Transaction([&] {
        engine::Settings::SetInt(kPotKey, pot);
        engine::Settings::SetFloat(kPotCoinKey, coin);
    });
}

void KenoGameManager::SettleOpenRounds() {
    if (!paytable) return;  // kept for a table that can read its paytable
    const std::string message = KenoJournal::SettleOpenRounds(*paytable);
    if (message.empty()) return;
    // Once the loading panel is gone.
    Invoke(
        "ShowSettledRound",
        [message] {
            if (auto* ui = UIManager::Instance()) ui->ShowAlert(message);
        },
        1.6);
}

void KenoGameManager::PayLeftOverPot() {
    if (!engine::Settings::HasKey(kPotKey)) return;
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return;  // kept for a table that has the wallet
    const std::int64_t pot = engine::Settings::GetInt(kPotKey);
    const float coin = engine::Settings::GetFloat(kPotCoinKey);
    const bool payable = pot > 0 && std::isfinite(coin) && coin > 0.0f;
    const std::int64_t credits = payable ? money::ToInt64(coin * 100.0f * static_cast<float>(2 * pot)) : 0;
    engine::Settings::Transaction([&] {
        if (credits > 0) wallet->AddCoins(static_cast<float>(credits) / 100.0f);
        engine::Settings::DeleteKey(kPotKey);
        engine::Settings::DeleteKey(kPotCoinKey);
        // Booked on the round that left the pot, so the records account for every payout.
        if (auto last = KenoJournal::Read(KenoJournal::LastRound()); last && last->settled && credits > 0) {
            last->potPaid += credits;
            KenoJournal::Write(*last);
        }
    });
    if (!payable) {
        engine::Log::Warning("Stored free-round pot is not payable (" + std::to_string(pot) + " at coin " +
                             std::to_string(coin) + "); dropped");
        return;
    }
    engine::Log::Info("Paid the free-round pot of a table closed before its last free round: 2 * " +
                      std::to_string(pot) + " coins at " + money::FormatG(coin) + " = " + std::to_string(credits) +
                      " credits");
    Invoke(
        "ShowLeftOverPot",
        [pot] {
            if (auto* ui = UIManager::Instance()) ui->ShowAlert(PotWonText(pot));
        },
        1.6);
}

// ---- free spins and auto-play ---------------------------------------------------------

void KenoGameManager::StartFreeSpin() {
    static constexpr engine::Color kRed = TicketNumber::kRed;
    SetText(spinActivetext, "Free Spins: " + std::to_string(freeSpins), &kRed);
    isAutoSpin = true;
    EventManager::Input::OnDealButtonPressed.Raise();
}

void KenoGameManager::StartAutoSpin() {
    if (freeSpins > 0 || !canPlay_) return;
    SetText(spinActivetext, "AUTO ACTIVE");
    isAutoSpin = true;
    EventManager::Input::OnDealButtonPressed.Raise();
}

void KenoGameManager::UpdateAutoSpin() {
    if (isAutoSpin)
        Invoke(
            "EnableAutoSpin", [this] { EnableAutoSpin(); }, 0.5);
}

void KenoGameManager::EnableAutoSpin() {
    if (isAutoSpin) autoSpinBegin = true;
}

void KenoGameManager::CancelAutoSpin() {
    isAutoSpin = false;
    autoSpinBegin = false;
    static constexpr engine::Color kBlack = TicketNumber::kBlack;
    SetText(spinActivetext, "HOLD FOR AUTO", &kBlack);
}

void KenoGameManager::PerformFreeSpinCompleteAction() {
    const std::int64_t pot = winAmtInFreeSpins;
    if (auto* ui = UIManager::Instance()) ui->ShowAlert(PotWonText(pot));
    winAmtInFreeSpins = 2 * pot;
    const float coin = GameManager::SelectedCoinValue();
    // The payout and the end of the stored pot land together (and with the
    // settlement of the last free round, whose transaction this joins).
    engine::Settings::Transaction([&] {
        const std::int64_t credits = money::ToInt64(coin * 100.0f * static_cast<float>(winAmtInFreeSpins));
        if (auto* rounds = GameManager::Instance()) rounds->AddWinAmount(credits);
        if (journal_.round > 0) journal_.potPaid += credits;
        engine::Settings::DeleteKey(kPotKey);
        engine::Settings::DeleteKey(kPotCoinKey);
    });
    winAmtInFreeSpins = 0;

    for (auto& card : handTicketNumbers) card = std::make_shared<CardList>();
    for (std::size_t k = 0; k < freeSpinHandTickets.size() && k < handTicketNumbers.size(); ++k)
        handTicketNumbers[k] = freeSpinHandTickets[k];
    freeSpinHandTickets.clear();
    freeSpinIndex.clear();

    SetSelectedCard(0);
    RefreshSwitchBoard();
    UpdateHitAndWinTexts();
}

void KenoGameManager::DisableVideo() { Show(videoObject, false); }
