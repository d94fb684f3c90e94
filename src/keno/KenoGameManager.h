#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/KenoTable.h"
#include "keno/Ball.h"
#include "keno/KenoJournal.h"
#include "keno/KenoModel.h"
#include "keno/KenoPaytable.h"
#include "keno/TicketNumber.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

class Window_Confetti;

// The keno card on show; CardSwitch is the view of all cards together.
enum class CurrentCard : std::int32_t { CardSwitch = -1, Card1 = 0, Card2 = 1, Card3 = 2, Card4 = 3 };

// The keno table: four cards on one board of 80 numbers, the draw of 20 balls,
// settlement from the paytable, the last-ball bonus, auto-play, and the table's
// labels. One per table scene, reached through SharedInstance().
//
// Every timed step of the table (Invoke, DelayExecution, the ball tweens) is
// owned by this component or by the table's own balls, so it ends with this
// table: nothing of an old table reaches a table opened after it.
class KenoGameManager : public engine::Component, public KenoTable {
public:
    static constexpr std::size_t kMaxMarks = 10;
    static constexpr int kCards = 4;
    static constexpr int kNumbers = 80;
    static constexpr int kBalls = 20;
    static constexpr int kFreeSpinAward = 12;
    static constexpr const char* kDrawOverHint = "ALL 20 BALLS DRAWN.";

    // A card's cells. Shared, because the selection is the card's own list while
    // that card is on show, and the bonus sets lists aside and puts them back.
    using CardList = std::vector<TicketNumber*>;
    using CardRef = std::shared_ptr<CardList>;

    // Cells and balls are children of the table's scene and die with it.
    static engine::Handle<KenoGameManager> instance;
    std::vector<TicketNumber*> allTicketNumbers;
    std::vector<CardRef> handTicketNumbers;
    std::vector<CardRef> freeSpinHandTickets;
    CardRef selectedNumbers = std::make_shared<CardList>();
    std::vector<Ball*> kenoBalls;
    std::vector<engine::Handle<engine::GameObject>> winBg;
    std::optional<KenoPaytable> paytable;  // empty when the resource was refused
    std::vector<engine::Handle<engine::Text>> hitArray;
    std::vector<engine::Handle<engine::Text>> winArray;
    engine::Handle<engine::Text> markedCount, hitCount, winCount, betCount, cashCount, creditsCount;
    engine::Handle<engine::Button> homeButton, quickPickButton, Bet1Button, cashButton, BetMaxButton, eraseButton;
    engine::Handle<engine::Button> startButton;
    bool isAutoSpin = false;
    bool autoSpinBegin = false;
    engine::Handle<engine::Text> spinActivetext;
    bool lastBallBonus = false;
    std::string checkMark;  // sprite given to every cell's check mark on reset
    engine::Handle<engine::GameObject> fourXObj;
    engine::Handle<Window_Confetti> confettiObject;
    std::int32_t freeSpins = 0;
    std::int32_t matchesPlayed = 0;
    bool mustWin = false;
    engine::Handle<engine::GameObject> videoObject;
    engine::Handle<engine::Text> titleText;
    std::int32_t mustWinCounter = 0;
    CurrentCard currentCard = CurrentCard::Card1;
    engine::Handle<engine::Image> bg1, bg2, switchBg, backgroundBg;
    std::string backBg1, backBg2;  // background pictures of the beach and aqua themes
    engine::Handle<engine::GameObject> paytablePanel, switchPanel;
    engine::Handle<engine::Text> switchWinText, switchBet, switchCash, switchCredits;
    std::vector<engine::Handle<engine::Text>> cardsMarkedList, cardsHitList, cardsPayList;
    engine::Handle<engine::VideoPlayer> bgVideoPlayer;
    std::string beachTheme, aquaTheme, ChristmasTheme;  // background clips
    engine::Handle<engine::Text> hintText;
    engine::Template bubbleReference;
    engine::Handle<engine::Button> switchButton, cardAButton, cardBButton, cardCButton, cardDButton;
    engine::Handle<engine::GameObject> loadingPanel;
    engine::Template bugAnimRef, pyramidAnim, dragonAnim;
    std::int32_t maxCardsForGame = 4;
    std::int32_t currentSelectedCard = 0;
    std::vector<std::string> hitArrayStr, winArrayStr;
    std::vector<std::int32_t> hitsList = std::vector<std::int32_t>(kCards, 0);
    std::int64_t winAmtInFreeSpins = 0;
    bool gotBonusSpins = false;
    std::vector<std::int32_t> freeSpinIndex;
    std::vector<std::int32_t> droppingBalls;
    bool freeSpinsCompleted = false;
    std::int32_t currentWinAmount = 0;

    static KenoGameManager* SharedInstance() { return instance.get(); }
    // "A" to "D" for card 0 to 3.
    static std::string CardLetter(int card);

    // ---- verifiable draws ----
    // The player's seed, kept under this setting; the player may set it, and the
    // table makes a random one when there is none.
    static constexpr const char* kPlayerSeedKey = "playerSeed";
    // Shows the fingerprint of the server seed the next round is drawn from.
    engine::Handle<engine::Text> fingerprintText;
    // The player seed the next round uses; a stored one that is not a seed is
    // left as it is, with a warning, and a random one serves.
    std::string PlayerSeed() const;
    // Stores a fresh random player seed for the rounds from now on.
    void NewPlayerSeed();
    const std::string& CommittedFingerprint() const { return pendingFingerprint_; }
    // The 20 balls the next round will drop, before any free-round exchange (for tests).
    std::vector<std::int32_t> NextDrawNumbers() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    // Every frame the table's money readouts are drawn again from the wallet,
    // so no label of the same figure ever shows another one.
    void LateUpdate() override;

    // ---- cards and marking ----
    void SetSelectedCard(int index);
    void PerformQuickPick() override;
    void PerformErase() override;
    void FirstQuickPick();
    int GetSelectedCardCount() override;
    void MarkAllSelectedNumbers();
    void RefreshSelectedCards();
    void RefreshSwitchBoard();
    void AddSelectedTicketnumber(TicketNumber* cell);
    void RemoveSelectedTicketnumber(TicketNumber* cell);
    void ResetCheckMark() override;
    CurrentCard CurrentCardType() const { return currentCard; }

    // ---- the draw ----
    void GenerateRandomBalls();
    void DropBall(int ballIndex, int numberIndex);
    void ResetKenoBallPositions() override;
    // A step of this table after delay seconds; it ends with the table.
    void DelayExecution(double delay, std::function<void()> callback);
    void GetDelayed(double delay, std::function<void()> callback) { DelayExecution(delay, std::move(callback)); }

    // ---- paytable and winnings ----
    void UpdateHitAndWinTexts(bool is4X);
    void UpdateHitAndWinTexts() override { UpdateHitAndWinTexts(false); }
    void ResetHitsAndWinTexts();
    void setHitArray(int selectedCount);
    static int GetReqdIndexForSelectedCount(int count) { return KenoPaytable::GetReqdIndexForSelectedCount(count); }
    void OnCurrentBetValueChanged(std::int64_t oldVal, std::int64_t newVal);
    void DisableConfetti();
    void SettleRound();
    void CancelRound() override;

    // ---- free spins and auto-play ----
    void StartFreeSpin();
    void StartAutoSpin() override;
    void UpdateAutoSpin() override;
    void EnableAutoSpin();
    void CancelAutoSpin() override;
    bool AutoSpinRunning() const override { return autoSpinBegin; }
    void PerformFreeSpinCompleteAction();
    // The pot of the free rounds is kept in the store while it grows, so a
    // table closed or killed before its last free round still pays it: the
    // next table to open pays it doubled, as the last free round would have.
    void StorePot() const;
    void PayLeftOverPot();
    void DisableVideo();

    // ---- set-up and presentation ----
    void SetHintText(const std::string& text) override;
    void OnBetPlaced(std::int64_t oldVal, std::int64_t newVal);
    void UpdateCreditText(std::int64_t newVal);
    void UpdateSwitchtexts(const std::string& creditText, const std::string& cashText) override;
    void EnableButtons() override;
    void DisableButtons() override;
    void HideLoadingScreen();

    // ---- what the round controller asks ----
    int SelectedNumberCount() const override { return static_cast<int>(selectedNumbers->size()); }
    void ResetBoardForDeal() override;
    int FreeSpins() const override { return freeSpins; }

    // The theme's last-ball animation (pyramid on the beach, dragon under water, bug otherwise).
    const engine::Template& LastBallAnimation() const;
    // Rounds can start: the paytable was read and the scene holds the board and the balls.
    bool CanPlay() const { return canPlay_; }
    // Bonus rounds awarded, a re-award in the last free round included; for the tools.
    std::int64_t bonusesAwarded = 0;
    // The round on the board, decided by the model when it started; the balls only show it.
    KenoModel::Round decidedRound;
    // Told of every round as it settles (the simulation checks the table against the model).
    std::function<void(const KenoModel::Round&)> roundSettled;
    // The marks of the cards that play the next round, A to D (the others empty).
    KenoModel::Cards PlayingCards() const;
    // Rounds cut short before their last ball, settled when the table opens.
    void SettleOpenRounds();

private:
    void ApplyTheme();
    void RefuseRounds(const std::string& why);
    void MarkHits(int ballIndex, int number);
    void AwardFreeSpins();
    void RouteAfterSettlement();
    void SettleDecidedRound();
    bool SelectionHolds(int number) const;
    int CountMustWinCandidates() const;
    void SetButtons(bool on);
    static void SetLabel(const engine::Handle<engine::Text>& label, const std::string& text);
    static void Show(const engine::Handle<engine::GameObject>& obj, bool on);

    // Commits to a fresh server seed for the next round, unless one is waiting.
    // It is held only here until its round is fixed in the store with its
    // charge: a kill before that simply lets it lapse, unshown and unused.
    void CommitNextDraw();
    void ShowFingerprint(bool inPlay);
    std::string pendingServerSeed_, pendingFingerprint_;

    bool canPlay_ = true;
    // The draw's start handler, kept apart so each round can move it behind the others.
    engine::Connection drawOnStart_;
    // The store's record of the round on the board (KenoJournal); round 0 when none is open.
    KenoJournal::Entry journal_;
    std::int64_t lastJournalRound_ = 0;
    std::int32_t freeSpinsBeforeDeal_ = 0;  // for a round whose start could not be stored
    int mustWinCandidates_ = 0;
};
