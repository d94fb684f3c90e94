/*
 * Opens the keno table, switches between its cards, edits their marks and keeps its labels up to
 * date. Start builds a list of cells per card, loads the paytable, settles what earlier rounds
 * left open and then quick-picks the cards. The state shared by nearly all of this is
 * selectedNumbers: on a single card's view it is the very list held in handTicketNumbers, so
 * marking and erasing through it change the card, while the switch view uses a separate merged
 * list. UpdateHitAndWinTexts derives the pay rows from that list's size and runs again after card
 * switches, erasures and bet changes.
 */
#include "keno/KenoGameManager.h"

#include <algorithm>
#include <cctype>

#include "core/AudioController.h"
#include "core/Denominations.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "core/Money.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "table/UIManager.h"

using engine::Color;

engine::Handle<KenoGameManager> KenoGameManager::instance;

namespace {

constexpr Color Rgb(int r, int g, int b, int a = 255) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

// Cell base colour and table background of each card's view.
struct CardView {
    Color cell;
    Color background;
};
// Indexed by card, 0 to 3. SetSelectedCard reads it only outside the switch view, because
// CardSwitch is -1 and would index before the array.
constexpr CardView kCardViews[KenoGameManager::kCards] = {
    {Rgb(39, 80, 36), Rgb(46, 190, 46)},
    {Rgb(236, 98, 8), Rgb(246, 155, 97)},
    {Rgb(183, 1, 92), Rgb(224, 94, 159)},
    {Rgb(128, 128, 128), Rgb(173, 173, 210)},
};
constexpr Color kSwitchCell = Rgb(0, 0, 255, 180);
constexpr float kSwitchPanelAlpha = 120.0f / 255.0f;

bool Contains(const KenoGameManager::CardList& list, const TicketNumber* cell) {
    return std::find(list.begin(), list.end(), cell) != list.end();
}

}  // namespace

std::string KenoGameManager::CardLetter(int card) { return std::string(1, static_cast<char>('A' + card)); }

// An empty handle is skipped here and in Show, so a scene may leave out a label or panel without
// each caller having to test for it.
void KenoGameManager::SetLabel(const engine::Handle<engine::Text>& label, const std::string& text) {
    if (label) label->text = text;
}

void KenoGameManager::Show(const engine::Handle<engine::GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

// ---- lifecycle and opening ----------------------------------------------------------

void KenoGameManager::Awake() {
    instance = Self<KenoGameManager>();
    KenoTable::Register(this);
    Show(loadingPanel, true);
}

void KenoGameManager::OnEnable() {
    drawOnStart_ = EventManager::Game::OnGameStart.Connect(this, &KenoGameManager::GenerateRandomBalls);
    EventManager::Credits::OnCurrentBetValueChanged.Listen(this, &KenoGameManager::OnCurrentBetValueChanged);
    EventManager::Credits::OnBetPlaced.Listen(this, &KenoGameManager::OnBetPlaced);
}

// Cutting the kept connection stops OnGameStart from reaching GenerateRandomBalls while the table
// is disabled; OnEnable connects it again.
void KenoGameManager::OnDisable() { drawOnStart_.Cut(); }

// The card lists and the paytable must be ready before FirstQuickPick, which fills those lists and
// ends on card 1 with the pay rows for its marks.
void KenoGameManager::Start() {
    ApplyTheme();

    selectedNumbers = std::make_shared<CardList>();
    handTicketNumbers.clear();
    for (int i = 0; i <= kCards; ++i) handTicketNumbers.push_back(std::make_shared<CardList>());

    const std::optional<std::string> text = engine::Assets::LoadText("paytable");
    // A missing resource is turned into a failed load, so it takes the same refusal path as a text
    // that Parse rejects.
    KenoPaytableLoad load =
        text ? KenoPaytable::Parse(*text)
             : KenoPaytableLoad{std::nullopt, "paytable refused: the resource \"paytable\" is missing"};
    if (load) {
        paytable = std::move(load.table);
    } else {
        RefuseRounds(load.error);
    }
    SettleOpenRounds();
    PayLeftOverPot();
    lastJournalRound_ = KenoJournal::LastRound();
    CommitNextDraw();
    // Null entries are counted as well as sizes, since an array of the right length can still have
    // empty slots.
    if (allTicketNumbers.size() != kNumbers || kenoBalls.size() != kBalls ||
        std::count(allTicketNumbers.begin(), allTicketNumbers.end(), nullptr) > 0 ||
        std::count(kenoBalls.begin(), kenoBalls.end(), nullptr) > 0)
        RefuseRounds("keno table refused: the scene needs 80 board cells and 20 balls");

    GameManager::CurrentBet(1);
    ResetHitsAndWinTexts();
    mustWinCounter = engine::Random::Range(5, 9);
    currentCard = CurrentCard::Card1;
    for (TicketNumber* cell : allTicketNumbers) {
        if (!cell) continue;
        cell->AttachBallImage();
        cell->CreateBugAnim();
    }
    Invoke(
        "HideLoadingScreen", [this] { HideLoadingScreen(); }, 1.5);
    FirstQuickPick();
    // After the quick pick, whose own taps would overwrite it at once.
    SetHintText("SELECT A CARD & MARK NUMBERS.");
}

// Without a wallet the theme counts as kNone, which leaves the scene's video and picture alone and
// plays "BGM". Christmas sets a clip and a track but no picture, so the background image stays as
// the scene has it.
void KenoGameManager::ApplyTheme() {
    auto* wallet = GameStateManager::Instance();
    const CurrentThemeType theme = wallet ? wallet->currentTheme : CurrentThemeType::kNone;
    const std::string* clip = nullptr;
    const std::string* picture = nullptr;
    std::string track = "BGM";
    switch (theme) {
        case CurrentThemeType::kBeach: clip = &beachTheme, picture = &backBg1, track = "Beach"; break;
        case CurrentThemeType::kAqua: clip = &aquaTheme, picture = &backBg2, track = "Underwater"; break;
        case CurrentThemeType::kChristmas: clip = &ChristmasTheme, track = "Christmas"; break;
        default: break;
    }
    if (clip && bgVideoPlayer) {
        bgVideoPlayer->clip = *clip;
        bgVideoPlayer->gameObject()->SetActive(true);
        bgVideoPlayer->Play();
    }
    if (picture && backgroundBg) backgroundBg->sprite = *picture;
    if (auto* audio = AudioController::Instance()) audio->PlayLobbyMusic(track);
}

const engine::Template& KenoGameManager::LastBallAnimation() const {
    auto* wallet = GameStateManager::Instance();
    const CurrentThemeType theme = wallet ? wallet->currentTheme : CurrentThemeType::kNone;
    if (theme == CurrentThemeType::kBeach) return pyramidAnim;
    if (theme == CurrentThemeType::kAqua) return dragonAnim;
    return bugAnimRef;
}

// A table that cannot pay correctly takes no stakes: its round controller is
// switched off, so no deal, bet or auto-play reaches a charge.
void KenoGameManager::RefuseRounds(const std::string& why) {
    engine::Log::Error(why);
    // Every reason is logged, but only the first refusal switches things off and alerts the
    // player, so a table refused for both its paytable and its board shows one alert.
    if (!canPlay_) return;
    canPlay_ = false;
    if (auto* rounds = GameManager::Instance()) rounds->SetEnabled(false);
    if (startButton) startButton->interactable = false;
    if (auto* ui = UIManager::Instance())
        ui->ShowAlert("This table is closed: its paytable could not be read. Please come back later.");
}

// ---- cards and marking ----------------------------------------------------------------

void KenoGameManager::SetSelectedCard(int index) {
    // This has to run before selectedNumbers is replaced below, because it resets the cells of the
    // card being left.
    RefreshSelectedCards();
    RefreshSwitchBoard();
    for (auto& row : winBg) Show(row, false);
    currentSelectedCard = index;

    if (index >= 1 && index <= kCards) {
        Show(switchPanel, false);
        Show(paytablePanel, true);
        for (auto* b : {&quickPickButton, &Bet1Button, &BetMaxButton, &eraseButton, &cashButton})
            if (*b) (*b)->interactable = true;
        currentCard = static_cast<CurrentCard>(index - 1);
        // Shares the card's own list instead of copying it, so later marks and erasures reach the
        // card without being written back.
        selectedNumbers = handTicketNumbers[static_cast<std::size_t>(index - 1)];
    } else if (index == 0) {
        Show(switchPanel, true);
        Show(paytablePanel, false);
        for (auto* b : {&quickPickButton, &eraseButton})
            if (*b) (*b)->interactable = false;
        currentCard = CurrentCard::CardSwitch;
        MarkAllSelectedNumbers();
    }

    const int card = static_cast<int>(currentCard);
    const bool switchView = currentCard == CurrentCard::CardSwitch;
    if (switchView) {
        if (switchBg) switchBg->color.a = kSwitchPanelAlpha;
    } else {
        for (auto* bg : {&bg1, &bg2})
            if (*bg) (*bg)->color = kCardViews[card].background;
    }
    const Color cellColor = switchView ? kSwitchCell : kCardViews[card].cell;
    // The switch view has no letter of its own, so its cells get that of the last card, "D".
    const std::string letter = CardLetter(switchView ? kCards - 1 : card);
    for (TicketNumber* cell : allTicketNumbers) {
        cell->SetTicketColor(cellColor);
        cell->ticketStr = letter;
    }

    const CardList shown = *selectedNumbers;  // the refresh below must not see the list change
    // In the switch view a cell is refreshed once for each card that holds it, with that card's
    // letter: a number marked on A and C gets "A", then "C". On a single card's view only that
    // card is tested.
    for (TicketNumber* cell : shown)
        for (int x = 0; x < kCards; ++x)
            if ((switchView || x == card) && Contains(*handTicketNumbers[static_cast<std::size_t>(x)], cell))
                cell->RefreshSelectedTicketNumber(CardLetter(x));

    // Must come before the block below: it sets winCount to "0", which that block overwrites with
    // the card's pay, and it refills hitArrayStr, which the block searches.
    UpdateHitAndWinTexts();

    if (!switchView && index >= 1) {
        const std::string hits = std::to_string(hitsList[static_cast<std::size_t>(card)]);
        SetLabel(hitCount, hits);
        // The row is found by comparing text. If hitArrayStr holds "3", "4", "5" and the card has
        // 4 hits, j is 1 and winBg[1] lights up; a hit count that is not listed lights no row.
        const auto row = std::find(hitArrayStr.begin(), hitArrayStr.end(), hits);
        if (row != hitArrayStr.end()) {
            const auto j = static_cast<std::size_t>(row - hitArrayStr.begin());
            if (j < winBg.size()) Show(winBg[j], true);
        }
        const auto& pay =
            cardsPayList.size() > static_cast<std::size_t>(card) ? cardsPayList[card] : engine::Handle<engine::Text>();
        if (pay) SetLabel(winCount, pay->text);
    }
}

// Builds a new list, so the cards' own lists stay untouched. An empty freeSpinIndex means that all
// four cards play; otherwise only the cards it names are merged. A number marked on two cards is
// in the result twice.
void KenoGameManager::MarkAllSelectedNumbers() {
    selectedNumbers = std::make_shared<CardList>();
    for (int x = 0; x < kCards; ++x) {
        const bool playing =
            freeSpinIndex.empty() || std::find(freeSpinIndex.begin(), freeSpinIndex.end(), x) != freeSpinIndex.end();
        const CardList& cells = *handTicketNumbers[static_cast<std::size_t>(x)];
        if (!playing || cells.empty()) continue;
        if (static_cast<std::size_t>(x) < cardsMarkedList.size())
            SetLabel(cardsMarkedList[x], std::to_string(cells.size()));
        selectedNumbers->insert(selectedNumbers->end(), cells.begin(), cells.end());
    }
}

void KenoGameManager::RefreshSelectedCards() {
    for (TicketNumber* cell : *selectedNumbers) cell->ResetTicketNumber();
}

void KenoGameManager::RefreshSwitchBoard() {
    for (int x = 0; x < kCards && static_cast<std::size_t>(x) < cardsMarkedList.size(); ++x)
        SetLabel(cardsMarkedList[x], std::to_string(handTicketNumbers[static_cast<std::size_t>(x)]->size()));
}

// Never less than 1, so the total in switchBet does not drop to zero. With a bet of 5 and marks on
// cards A and B the label reads 10.
int KenoGameManager::GetSelectedCardCount() {
    const auto marked = std::count_if(handTicketNumbers.begin(), handTicketNumbers.end(),
                                      [](const CardRef& card) { return !card->empty(); });
    return std::max(1, static_cast<int>(marked));
}

// On a single card's view this adds to that card's list. Neither duplicates nor the kMaxMarks
// limit are checked here.
void KenoGameManager::AddSelectedTicketnumber(TicketNumber* cell) { selectedNumbers->push_back(cell); }

// Removes the first match only; a cell that is not in the list changes nothing.
void KenoGameManager::RemoveSelectedTicketnumber(TicketNumber* cell) {
    auto it = std::find(selectedNumbers->begin(), selectedNumbers->end(), cell);
    if (it != selectedNumbers->end()) selectedNumbers->erase(it);
}

void KenoGameManager::ResetCheckMark() {
    for (TicketNumber* cell : allTicketNumbers) cell->ResetCheckMark();
}

void KenoGameManager::PerformQuickPick() {
    PerformErase();
    // Holds the board indices not yet taken, which keeps the ten picks distinct. If at is 1 on the
    // first pick, cell 1 is taken and left becomes 0, 2, 3 and so on, so a second 1 takes cell 2.
    std::vector<int> left(kNumbers);
    for (int i = 0; i < kNumbers; ++i) left[static_cast<std::size_t>(i)] = i;
    for (std::size_t pick = 0; pick < kMaxMarks; ++pick) {
        const auto at = static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(left.size())));
        allTicketNumbers[static_cast<std::size_t>(left[at])]->SetSelectedCell();
        left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// The cells are reset while the list still names them, and the list is cleared before the labels
// are refreshed, because both refreshes read list sizes.
void KenoGameManager::PerformErase() {
    for (TicketNumber* cell : *selectedNumbers) cell->ResetNumber();
    ResetCheckMark();
    selectedNumbers->clear();
    RefreshSwitchBoard();
    UpdateHitAndWinTexts();
}

// SetSelectedCard counts cards from 1, with 0 as the switch view, so the loop starts at 1.
// Selecting a card first makes its list the one that the quick pick fills.
void KenoGameManager::FirstQuickPick() {
    const int cards = std::clamp(maxCardsForGame, 0, kCards);
    for (int card = 1; card <= cards; ++card) {
        SetSelectedCard(card);
        PerformQuickPick();  // erases the card first
    }
    SetSelectedCard(1);
}

// All 80 cells are reset first and the selection is marked again afterwards; the other order would
// wipe the marks.
void KenoGameManager::ResetBoardForDeal() {
    for (TicketNumber* cell : allTicketNumbers) cell->ResetNumber();
    for (TicketNumber* cell : *selectedNumbers) cell->MarkSelectedNumber();
    for (auto& row : winBg) Show(row, false);
}

// ---- paytable labels ---------------------------------------------------------------------

void KenoGameManager::UpdateHitAndWinTexts(bool /*is4X*/) {
    const std::size_t marks = selectedNumbers->size();
    SetLabel(winCount, "0");
    SetLabel(markedCount, std::to_string(marks));
    ResetHitsAndWinTexts();
    // Fewer than two marks have no pay rows, so the rows just hidden stay hidden.
    if (marks < 2) return;
    setHitArray(static_cast<int>(marks));
    for (std::size_t j = 0; j < hitArrayStr.size(); ++j) {
        if (j >= hitArray.size() || j >= winArray.size() || !hitArray[j] || !winArray[j]) return;
        hitArray[j]->text = hitArrayStr[j];
        // The paytable gives a multiplier, so a win of "25" at a bet of 5 is shown as 125.
        winArray[j]->text = std::to_string(std::stoi(winArrayStr[j]) * GameManager::CurrentBet());
        hitArray[j]->gameObject()->SetActive(true);
        winArray[j]->gameObject()->SetActive(true);
    }
    SetLabel(switchBet, std::to_string(GetSelectedCardCount() * GameManager::CurrentBet()));
}

void KenoGameManager::ResetHitsAndWinTexts() {
    for (std::size_t j = 0;; ++j) {
        if (j >= hitArray.size()) break;
        if (!hitArray[j]) return;
        hitArray[j]->gameObject()->SetActive(false);
        if (j < winArray.size() && winArray[j]) winArray[j]->gameObject()->SetActive(false);
    }
    Show(fourXObj, false);
}

// Hits and wins are kept as text: SetSelectedCard matches the hits against a printed hit count,
// and UpdateHitAndWinTexts parses the wins back. Without a paytable both lists stay as they were.
void KenoGameManager::setHitArray(int selectedCount) {
    if (selectedCount < 2 || !paytable) return;
    const KenoPaytable::Entry& entry = paytable->entry(GetReqdIndexForSelectedCount(selectedCount));
    hitArrayStr.clear();
    winArrayStr.clear();
    for (std::int32_t h : entry.hits) hitArrayStr.push_back(std::to_string(h));
    for (std::int32_t w : entry.wins) winArrayStr.push_back(std::to_string(w));
}

void KenoGameManager::OnCurrentBetValueChanged(std::int64_t /*oldVal*/, std::int64_t newVal) {
    SetLabel(betCount, std::to_string(newVal));
    UpdateHitAndWinTexts();
}

// ---- money labels, hint, buttons ------------------------------------------------------

void KenoGameManager::SetHintText(const std::string& text) {
    std::string upper = text;
    // The character is taken as unsigned because std::toupper is undefined for negative values
    // other than EOF.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    SetLabel(hintText, upper);
}

// A value that went up is passed over here; the redraw in LateUpdate brings it to the labels.
void KenoGameManager::OnBetPlaced(std::int64_t oldVal, std::int64_t newVal) {
    if (oldVal >= newVal) UpdateCreditText(newVal);
}

// The value is in hundredths, so 1250 becomes a cash figure of 12.5. A negative value leaves the
// labels as they are.
void KenoGameManager::UpdateCreditText(std::int64_t newVal) {
    if (newVal < 0) return;
    const float cash = static_cast<float>(newVal) / 100.0f;
    const std::string credits = std::to_string(denominations::DisplayedCredits(cash, GameManager::SelectedCoinValue()));
    UpdateSwitchtexts(credits, "$" + money::FormatF2(cash));
}

// UIManager does the refresh when there is one; the wallet is read directly only without it.
void KenoGameManager::LateUpdate() {
    if (auto* ui = UIManager::Instance())
        ui->RefreshScores();
    else if (auto* wallet = GameStateManager::Instance())
        UpdateCreditText(money::CreditsFromCash(wallet->gameCoins));
}

void KenoGameManager::UpdateSwitchtexts(const std::string& creditText, const std::string& cashText) {
    // The bottom bar shows the same figures, fitted to its small boxes.
    constexpr std::size_t kBoxChars = 7;
    // The dollar sign is taken off before fitting and put back after, so the limit of seven
    // characters applies to the figure alone.
    const bool dollar = !cashText.empty() && cashText[0] == '$';
    SetLabel(creditsCount, money::FitFigure(creditText, kBoxChars));
    SetLabel(cashCount, dollar ? "$" + money::FitFigure(cashText.substr(1), kBoxChars) : cashText);
    SetLabel(switchCash, cashText);
    SetLabel(switchCredits, creditText);
}

// The start button is left out, so EnableButtons cannot reopen a table that RefuseRounds closed.
// Quick pick and erase are left out too; SetSelectedCard switches them by view.
void KenoGameManager::SetButtons(bool on) {
    for (auto* b : {&homeButton, &Bet1Button, &cashButton, &BetMaxButton, &switchButton, &cardAButton, &cardBButton,
                    &cardCButton, &cardDButton})
        if (*b) (*b)->interactable = on;
}

void KenoGameManager::EnableButtons() { SetButtons(true); }
void KenoGameManager::DisableButtons() { SetButtons(false); }

void KenoGameManager::HideLoadingScreen() { Show(loadingPanel, false); }
