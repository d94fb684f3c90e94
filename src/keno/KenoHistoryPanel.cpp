/*
 * Builds the draw history popup and keeps it filled from the round journal. Reload fetches up to
 * 1,000 rounds into rounds_, and both halves of the panel draw from that one list: ShowPage fills
 * the six reusable rows on the left, ShowStatistics the number grid and the fairness test on the
 * right. Paging and changing the statistics window redraw from the list without reading the store.
 * While the panel is open, LateUpdate compares the journal's revision with the one last loaded and
 * reloads when they differ.
 */
#include "keno/KenoHistoryPanel.h"

#include <algorithm>
#include <cstdio>
#include <functional>

#include "core/Money.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoJournal.h"
#include "platform/Settings.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;

using engine::ui::kGold;
using engine::ui::kSoft;
using engine::ui::kWhite;
using engine::ui::SetText;
constexpr Vec2 kBox{1840, 1010};
// Positions are centres measured from the middle of the box, whose half width is 920. The list
// spans -310 ± 580, so -890 to 270, and the statistics 600 ± 280, so 320 to 880. Widening one
// column means moving the other.
constexpr float kListX = -310, kListW = 1160;
constexpr float kStatsX = 600, kStatsW = 560;
// Six rows of 122 take 732, from 318 down to -414, which ends just above the paging buttons, whose
// top edge is at -417. A taller row or a seventh one would run into them.
constexpr float kRowH = 122, kRowsTop = 318;
constexpr float kCellW = 56, kCellH = 50;
// Below this many draws a number's expected count is under 5 and the test says little.
constexpr int kFewestForTest = 20;

// Labels of the panel: bold unless said otherwise.
Text* Label(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text, int fontSize,
            Color color = kWhite, bool bold = false, TextAnchor align = TextAnchor::MiddleCenter) {
    auto* label = engine::ui::Label(parent, name, pos, size, text, fontSize, color, align);
    label->bold = bold;
    return label;
}

// A blue button with its caption.
engine::Button* CaptionButton(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size,
                              const std::string& caption, int fontSize, std::function<void()> onClick) {
    return engine::ui::CaptionedButton(parent, name, pos, size, "Sprites/buttonBlue", caption, std::move(onClick),
                                       kWhite, fontSize);
}

std::string Thousands(long long v) { return money::FitFigure(std::to_string(v), std::string::npos); }

// Gives for example "A 3/5 WIN 12   C 0/4" when B and D have no marks. A win of 0 and the -1 of a
// record without wins both print no win, so an old record never shows a negative amount.
std::string CardsLine(const KenoHistory::Round& r) {
    std::string s;
    for (int c = 0; c < KenoModel::kCards; ++c) {
        const auto& line = r.cards[static_cast<std::size_t>(c)];
        if (line.marks.empty()) continue;
        if (!s.empty()) s += "   ";
        s += KenoHistory::CardName(c) + " " + std::to_string(line.hits) + "/" + std::to_string(line.marks.size());
        if (line.win > 0) s += " <color=#FFD54A>WIN " + std::to_string(line.win) + "</color>";
    }
    return s;
}

// The final entry of the array is set apart as the last ball, so the balls must be kept in the
// order they were drawn; sorting them earlier would name the wrong one.
std::string BallsLine(const KenoHistory::Round& r) {
    std::string s;
    for (int i = 0; i < KenoModel::kBalls; ++i) {
        const std::string n = std::to_string(r.balls[static_cast<std::size_t>(i)]);
        if (i == KenoModel::kBalls - 1)
            s += "  LAST BALL <color=#FFD54A><b>" + n + "</b></color>";
        else
            s += (i ? " " : "") + n;
    }
    return s;
}

}  // namespace

// Each opening starts at the newest page and reads the store again, because LateUpdate ignores
// changes while the panel is closed.
void KenoHistoryPanel::Open() {
    if (auto* p = historyPanel.get()) {
        page = 0;
        loaded_ = false;
        p->SetActive(true);
        p->SetAsLastSibling();
        Reload();
    }
}

void KenoHistoryPanel::Close() {
    if (auto* p = historyPanel.get()) p->SetActive(false);
}

void KenoHistoryPanel::Newer() {
    if (page > 0) --page;
    ShowPage();
}

// The list holds up to 1,000 rounds for the statistics, but paging stops at the first 100. With
// 100 rounds, page 15 may still advance since 96 < 100, and page 16, the last, holds 4 rows; there
// 102 < 100 fails and the page stays.
void KenoHistoryPanel::Older() {
    const int shown = static_cast<int>(std::min(rounds_.size(), KenoHistory::kShown));
    if ((page + 1) * kPerPage < shown) ++page;
    ShowPage();
}

// The list already holds enough rounds for either window, so only the right half is redrawn and
// the page on the left stays where it was.
void KenoHistoryPanel::ShowLast(int draws) {
    statsWindow = draws;
    ShowStatistics();
}

// The statistics half is redrawn because it carries the line with the current player seed. Rounds
// already listed keep the seed they were drawn with.
void KenoHistoryPanel::NewPlayerSeed() {
    if (auto* table = KenoGameManager::SharedInstance()) table->NewPlayerSeed();
    ShowStatistics();
}

void KenoHistoryPanel::LateUpdate() {
    // Rounds of auto-play go on under the panel; what they write shows at once.
    if (historyPanel && historyPanel->activeSelf() && engine::Settings::Revision(KenoJournal::kKind) != revision_)
        Reload();
}

void KenoHistoryPanel::Reload() {
    // The revision is taken before the records are read. If a record were written between the two
    // calls, the next LateUpdate would see a difference and load again; in the reverse order that
    // record could be missed.
    revision_ = engine::Settings::Revision(KenoJournal::kKind);
    // Loaded newest first, and the removal of unsettled rounds below keeps that order. Both the
    // paging and the "last N draws" statistics rely on it, as they take rounds from the front.
    rounds_ = KenoHistory::Load(KenoHistory::kStats);
    // The round on the board is listed once it has settled, its seed with it.
    rounds_.erase(
        std::remove_if(rounds_.begin(), rounds_.end(), [](const KenoHistory::Round& r) { return !r.settled; }),
        rounds_.end());
    loaded_ = true;
    ShowPage();
    ShowStatistics();
}

void KenoHistoryPanel::ShowPage() {
    const int shown = static_cast<int>(std::min(rounds_.size(), KenoHistory::kShown));
    // Rounds up: 14 rounds give (14 + 5) / 6 = 3 pages. An empty list still counts as one page,
    // because std::clamp needs an upper bound that is not below the lower one.
    const int pages = std::max(1, (shown + kPerPage - 1) / kPerPage);
    // Open and the paging buttons set page beforehand, but a reload can change the number of
    // rounds, so it is brought back into range here before it is used as an index.
    page = std::clamp(page, 0, pages - 1);
    const int first = page * kPerPage;
    for (int i = 0; i < kPerPage; ++i) {
        GameObject* row = historyRows[static_cast<std::size_t>(i)].get();
        if (!row) continue;
        const int at = first + i;
        // On page 2 of 14 rounds first is 12, so rows 0 and 1 are shown and the other four are
        // hidden. The test also keeps rounds_ from being read past the rounds that may be listed.
        row->SetActive(at < shown);
        if (at >= shown) continue;
        const KenoHistory::Round& r = rounds_[static_cast<std::size_t>(at)];
        std::string title = "ROUND " + std::to_string(r.round);
        if (r.freeRound) title += "  <color=#FFD54A>FREE ROUND</color>";
        SetText(row, "roundTitle", title);
        SetText(row, "roundCards", CardsLine(r));
        SetText(row, "roundBalls", BallsLine(r));
        // Rows are reused from page to page, so the seed line has to be emptied here or it would
        // keep the seed of the round shown there before.
        if (r.fingerprint.empty()) {
            SetText(row, "roundSeal", "Drawn before draws could be checked");
            SetText(row, "roundSeed", "");
        } else {
            // The seal is cut to 32 characters to fit the line. The full fingerprint stays in the
            // round, and the check command needs all of it.
            SetText(row, "roundSeal", "SEAL " + r.fingerprint.substr(0, 32) + "...   PLAYER SEED " + r.playerSeed);
            SetText(row, "roundSeed",
                    r.Checkable() ? "SERVER SEED " + r.serverSeed : "SERVER SEED shown once the round has settled");
        }
    }
    if (shown == 0) {
        SetText(pageText, "");
        SetText(emptyText, "No rounds yet. Each round you play is listed here with the seeds that let you check it.");
    } else {
        SetText(emptyText, "");
        // The upper figure is limited to the rounds there are: the third page of 14 reads 13-14,
        // not 13-18.
        SetText(pageText, "ROUNDS " + std::to_string(first + 1) + "-" +
                              std::to_string(std::min(shown, first + kPerPage)) + " OF " + std::to_string(shown) +
                              ", NEWEST FIRST    CARDS: HITS/MARKS");
    }
    if (newerButton) newerButton->interactable = page > 0;
    if (olderButton) olderButton->interactable = (page + 1) * kPerPage < shown;
}

void KenoHistoryPanel::ShowStatistics() {
    // There are two windows: a statsWindow of 1000 or more selects 1,000 draws, and anything lower
    // selects 100.
    const std::size_t want = statsWindow >= 1000 ? KenoHistory::kStats : KenoHistory::kShown;
    const std::size_t have = std::min(want, rounds_.size());
    DrawStatistics s;
    // Add gathers the draws and Evaluate has to follow the last of them, since chiSquare and
    // pValue are read further down. Counts start from a fresh object each time, so nothing carries
    // over from the previous window.
    for (std::size_t i = 0; i < have; ++i) s.Add(rounds_[i].balls);
    s.Evaluate();
    // counts is indexed by the number itself, while the labels start at 0 for number 1; hence the
    // n - 1 on one side only.
    for (int n = 1; n <= KenoModel::kNumbers; ++n)
        SetText(numberCounts[static_cast<std::size_t>(n - 1)], std::to_string(s.counts[static_cast<std::size_t>(n)]));
    std::string over = "TIMES EACH NUMBER CAME IN THE LAST " + Thousands(static_cast<long long>(want)) + " DRAWS";
    if (have < want) over += " (" + Thousands(static_cast<long long>(have)) + " SO FAR)";
    SetText(statsText, over);
    // A number is expected in 20 of 80, or a quarter, of the draws, so 20 draws give the expected
    // count of 5. The grid above is filled even when the test is withheld.
    if (s.draws < kFewestForTest) {
        SetText(chiSquareText, "The test of a fair draw needs " + std::to_string(kFewestForTest) +
                                   " draws or more; play on and it appears here.");
    } else {
        // The fixed wording is under 120 characters, which leaves ample room for the figures;
        // snprintf would cut the text rather than write past the buffer.
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "Chi-square %.1f on %d degrees of freedom, p-value %.3f: the chance that a fair draw spreads "
                      "the numbers at least this unevenly.",
                      s.chiSquare, DrawStatistics::kDegrees, s.pValue);
        SetText(chiSquareText, buf);
    }
    // The button of the window in use is disabled, which also shows which one is selected.
    if (last100Button) last100Button->interactable = want != KenoHistory::kShown;
    if (last1000Button) last1000Button->interactable = want != KenoHistory::kStats;
    const auto* table = KenoGameManager::SharedInstance();
    SetText(playerSeedText, "YOUR PLAYER SEED  " + (table ? table->PlayerSeed() : std::string("-")));
}

// Creates everything once, with empty texts. The later refreshes find the parts through the
// handles stored in the component and the names given to the children of each row, so a renamed
// child must be renamed in ShowPage as well.
KenoHistoryPanel* BuildKenoHistoryPanel(GameObject* tableRoot) {
    // The click handler is left empty because it needs the component, which can only be added once
    // the button exists. The component sits on the button rather than on the panel, so closing the
    // panel does not deactivate the object that has to open it again.
    auto* button = CaptionButton("historyButton", tableRoot, {320, 395}, {160, 64}, "HISTORY", 28, {});
    auto* self = button->gameObject()->AddComponent<KenoHistoryPanel>();
    button->onClick.AddListener(engine::ui::Call(self, &KenoHistoryPanel::Open));

    constexpr float kHead = 52;  // the title clear of the buttons of the statistics under it
    auto popup = engine::ui::MakePopup(nullptr,
                                       {.name = "history",
                                        .box = kBox,
                                        .title = "DRAW HISTORY",
                                        .titleSize = 44,
                                        .head = kHead,
                                        .closeName = "closeButton"},
                                       engine::ui::Call(self, &KenoHistoryPanel::Close));
    GameObject* panel = popup.cover->gameObject();
    self->historyPanel = panel->handle();
    GameObject* box = popup.box;
    // Half the height, 505: the y of the box's upper edge, from which the parts below are placed.
    const float top = kBox.y / 2;

    // The rounds, on the left.
    self->pageText =
        Label("historyPage", box, {kListX, top - 118}, {kListW, 36}, "", 24, kSoft, true, TextAnchor::MiddleLeft)
            ->Self<Text>();
    self->emptyText = Label("historyEmpty", box, {kListX, 60}, {kListW - 100, 120}, "", 32, kWhite, true)->Self<Text>();
    for (int i = 0; i < KenoHistoryPanel::kPerPage; ++i) {
        const float y = kRowsTop - kRowH * static_cast<float>(i) - kRowH / 2;
        GameObject* row =
            engine::ui::Panel(box, "historyRows[" + std::to_string(i) + "]", {kListX, y}, {kListW, kRowH - 6}, "",
                              engine::ui::RowShade(static_cast<std::size_t>(i)), false);
        const float left = kListW - 24;
        // The title and the cards share one line of the row, the first aligned left and the second
        // right. Longer text in either one can meet the other.
        Label("roundTitle", row, {0, 40}, {left, 32}, "", 25, kGold, true, TextAnchor::MiddleLeft);
        Label("roundCards", row, {0, 40}, {left, 32}, "", 24, kWhite, true, TextAnchor::MiddleRight);
        Label("roundBalls", row, {0, 10}, {left, 32}, "", 25, kWhite, false, TextAnchor::MiddleLeft);
        Label("roundSeal", row, {0, -20}, {left, 28}, "", 22, kSoft, false, TextAnchor::MiddleLeft);
        Label("roundSeed", row, {0, -45}, {left, 28}, "", 22, kSoft, false, TextAnchor::MiddleLeft);
        row->SetActive(false);
        self->historyRows.push_back(row->handle());
    }
    const float buttonsY = -top + 56;
    self->newerButton = CaptionButton("newerButton", box, {kListX - 140, buttonsY}, {240, 64}, "NEWER", 28,
                                      engine::ui::Call(self, &KenoHistoryPanel::Newer))
                            ->Self<engine::Button>();
    self->olderButton = CaptionButton("olderButton", box, {kListX + 140, buttonsY}, {240, 64}, "OLDER", 28,
                                      engine::ui::Call(self, &KenoHistoryPanel::Older))
                            ->Self<engine::Button>();

    // The statistics, on the right.
    engine::ui::Panel(box, "statsBg", {kStatsX, -10}, {kStatsW + 40, kBox.y - 150}, "", Color{1, 1, 1, 0.06f}, false);
    self->last100Button = CaptionButton("last100Button", box, {kStatsX - 130, top - 118}, {240, 56}, "LAST 100", 26,
                                        engine::ui::Call(self, &KenoHistoryPanel::ShowLast, 100))
                              ->Self<engine::Button>();
    self->last1000Button = CaptionButton("last1000Button", box, {kStatsX + 130, top - 118}, {240, 56}, "LAST 1,000", 26,
                                         engine::ui::Call(self, &KenoHistoryPanel::ShowLast, 1000))
                               ->Self<engine::Button>();
    self->statsText = Label("statsTitle", box, {kStatsX, top - 170}, {kStatsW, 34}, "", 23, kGold, true)->Self<Text>();
    // The grid's upper edge is at 505 - 200 = 305.
    const float gridTop = top - 200;
    for (int n = 1; n <= KenoModel::kNumbers; ++n) {
        const int col = (n - 1) % 10, line = (n - 1) / 10;
        const Vec2 at{kStatsX - 4.5f * kCellW + kCellW * static_cast<float>(col),
                      gridTop - kCellH / 2 - kCellH * static_cast<float>(line)};
        GameObject* cell =
            engine::ui::Panel(box, "numberCell[" + std::to_string(n - 1) + "]", at, {kCellW - 4, kCellH - 4}, "",
                              Color{1, 1, 1, line % 2 ? 0.07f : 0.12f}, false);
        Label("number", cell, {0, 11}, {kCellW - 6, 22}, std::to_string(n), 20, kSoft, true);
        // Pushed in number order, which is what lets ShowStatistics find the label of n at n - 1.
        self->numberCounts.push_back(Label("numberCounts[" + std::to_string(n - 1) + "]", cell, {0, -10},
                                           {kCellW - 6, 28}, "0", 27, kWhite, true)
                                         ->Self<Text>());
    }
    // Eight lines of 50 and a gap of 16 under the grid's edge give -111. The texts below hang from
    // this value, so they move along if the cell height changes.
    const float below = gridTop - 8 * kCellH - 16;
    self->chiSquareText =
        Label("chiSquareText", box, {kStatsX, below - 40}, {kStatsW, 84}, "", 23, kWhite, false, TextAnchor::UpperLeft)
            ->Self<Text>();
    Label("independenceText", box, {kStatsX, below - 150}, {kStatsW, 120},
          "Past draws do not change the chances of the next one: every round draws 20 of the 80 numbers afresh, "
          "and each number comes in a round with the same chance, 1 in 4.",
          23, kGold, false, TextAnchor::UpperLeft);
    self->playerSeedText = Label("playerSeedText", box, {kStatsX, below - 240}, {kStatsW, 30}, "", 23, kWhite, true,
                                 TextAnchor::MiddleLeft)
                               ->Self<Text>();
    CaptionButton("playerSeedButton", box, {kStatsX - 125, buttonsY}, {300, 64}, "NEW PLAYER SEED", 24,
                  engine::ui::Call(self, &KenoHistoryPanel::NewPlayerSeed));
    Label("playerSeedNote", box, {kStatsX + 165, buttonsY}, {250, 64}, "Or set your own in the setting \"playerSeed\".",
          20, kSoft, false, TextAnchor::MiddleLeft);
    // Hidden until Open, which fills the rows and statistics as it shows the panel.
    panel->SetActive(false);
    return self;
}
