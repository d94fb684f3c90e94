/*
 * Shows the odds for what the table currently displays: one card's chance and pay for each number
 * of hits, or a summary of all cards when the table is in its switch view. Refresh picks the view,
 * fills prebuilt rows from the return calculations and has Fit size the box to the content. Key
 * condenses the inputs that matter into a string; while the panel is open, LateUpdate compares it
 * with the string of the last refresh and redraws on a difference. The build function at the end
 * creates the parts once and leaves them hidden.
 */
#include "keno/KenoInfoPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/GameManager.h"
#include "core/Money.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoLayoutReturn.h"
#include "keno/KenoReturn.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Text;
using engine::TextAnchor;
using engine::Vec2;
using namespace engine::ui;

constexpr Vec2 kBox{1320, 960};  // the tallest: a card of 10 marks
constexpr float kHead = 60;      // from the top of the box to the title
constexpr float kRowH = 46;
// Heights of the views that do not depend on the number of marks: a lone message, and the table of
// all cards.
constexpr float kEmptyH = 420, kSwitchH = 820;
// Centres of the columns, measured from the middle of the row. Headings and cells both use them,
// which keeps the two aligned.
constexpr float kHitColumns[4] = {-440, -170, 150, 440};              // hits, pay, chance, 1 in
constexpr float kCardColumns[6] = {-500, -300, -100, 130, 340, 520};  // card .. with bonus

std::string WithThousands(long long v) { return money::FitFigure(std::to_string(v), std::string::npos); }

// Zero is caught here so that it reads "never" rather than a percentage followed by "1 in never".
std::string ChanceAndOdds(double p) {
    return p > 0 ? KenoInfoPanel::Percent(p) + " (1 in " + KenoInfoPanel::OneIn(p) + ")" : "never";
}

}  // namespace

// A small but possible chance must not read as 0.00%: 0.00005 is 0.005 percent and gives "<
// 0.01%". A true zero fails the first condition and prints "0.00%".
std::string KenoInfoPanel::Percent(double fraction) {
    const double pc = 100.0 * fraction;
    if (pc > 0 && pc < 0.01) return "< 0.01%";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f%%", pc);
    return buf;
}

// Precision falls as the figure grows: a chance of 0.25 gives "4.00", 0.004 gives "250.0", and
// 0.0004 is rounded to the whole number 2500 before formatting. The first test also keeps zero out
// of the division.
std::string KenoInfoPanel::OneIn(double chance) {
    if (chance <= 0) return "never";
    const double v = 1.0 / chance;
    char buf[32];
    if (v < 100) {
        std::snprintf(buf, sizeof buf, "%.2f", v);
        return buf;
    }
    if (v < 1000) {
        std::snprintf(buf, sizeof buf, "%.1f", v);
        return buf;
    }
    return WithThousands(std::llround(v));
}

// The content is refreshed before the panel is activated, so it does not appear with the odds of
// an earlier card or bet.
void KenoInfoPanel::Open() {
    if (auto* p = infoPanel.get()) {
        Refresh();
        p->SetActive(true);
        p->SetAsLastSibling();
    }
}

void KenoInfoPanel::Close() {
    if (auto* p = infoPanel.get()) p->SetActive(false);
}

// The key is built every frame while the panel is open, and not at all while it is closed, since
// the visibility test comes first.
void KenoInfoPanel::LateUpdate() {
    if (infoPanel && infoPanel->activeSelf() && Key() != shown_) Refresh();
}

// With view 0, a bet of 5, a paytable, and marks 17 and 3 on the first of four cards, the key is
// "0/5/p|3,17,|||". An input that changes what Refresh shows has to be part of the key, or the
// open panel will go on showing old figures.
std::string KenoInfoPanel::Key() const {
    auto* table = KenoGameManager::SharedInstance();
    if (!table) return "";
    std::string key = std::to_string(static_cast<int>(table->currentCard)) + "/" +
                      std::to_string(GameManager::CurrentBet()) + "/" + (table->paytable ? "p" : "-");
    // The numbers themselves, not just their count: in the view of all cards what the cards share matters.
    for (const auto& card : table->PlayingCards()) {
        // Sorting a copy leaves the table's own order alone and makes the key independent of the
        // order in which the numbers were marked.
        auto sorted = card;
        std::sort(sorted.begin(), sorted.end());
        key += "|";
        for (auto n : sorted) key += std::to_string(n) + ",";
    }
    return key;
}

void KenoInfoPanel::Refresh() {
    auto* table = KenoGameManager::SharedInstance();
    if (!table) return;
    // Stored before the early returns below, so the message views also count as shown and are not
    // rebuilt each frame.
    shown_ = Key();
    const bool switchView = table->currentCard == CurrentCard::CardSwitch;
    // All three views are hidden first, and each path then turns on the one it needs. A path that
    // returns early therefore cannot leave an earlier view visible behind its message.
    if (cardBody) cardBody->SetActive(false);
    if (switchBody) switchBody->SetActive(false);
    if (emptyText) emptyText->gameObject()->SetActive(false);
    auto empty = [&](const std::string& why) {
        SetText(emptyText, why);
        if (emptyText) emptyText->gameObject()->SetActive(true);
    };
    // This has to come before the paytable is dereferenced below.
    if (!table->paytable) {
        SetText(title, "ODDS");
        SetText(subtitle, "");
        empty("The paytable could not be read, so the table takes no rounds and has no odds to show.");
        Fit(kEmptyH, 0);
        return;
    }
    const KenoPaytable& pays = *table->paytable;
    const auto bet = GameManager::CurrentBet();
    const std::string kicker = "Chances of one round: 20 balls drawn from 80.";

    if (!switchView) {
        const int card = static_cast<int>(table->currentCard);
        // The view's value serves as the card index here, which holds because the switch view has
        // been excluded by the branch.
        const int marks = static_cast<int>(table->handTicketNumbers[static_cast<std::size_t>(card)]->size());
        SetText(title, "ODDS - CARD " + KenoGameManager::CardLetter(card) + ", " + std::to_string(marks) +
                           (marks == 1 ? " MARK" : " MARKS"));
        SetText(subtitle, kicker + " Pays in coins at a bet of " + std::to_string(bet) + ".");
        if (marks < KenoPaytable::kMinMarks || marks > KenoPaytable::kMaxMarks) {
            empty("Mark 2 to 10 numbers on this card to see its odds.");
            Fit(kEmptyH, 0);
            return;
        }
        if (cardBody) cardBody->SetActive(true);
        // A card of m marks can have 0 to m hits, so it needs m + 1 rows. With 11 rows and 4
        // marks, 6 are hidden and the box shrinks by 6 x 46 = 276, from 960 to 684.
        const int hidden = kHitRows - 1 - marks;
        Fit(kBox.y - kRowH * static_cast<float>(hidden), hidden);
        for (int h = 0; h < kHitRows && h < static_cast<int>(hitRows.size()); ++h) {
            auto* row = hitRows[static_cast<std::size_t>(h)].get();
            if (!row) continue;
            row->SetActive(h <= marks);
            if (h > marks) continue;
            const double p = KenoReturn::HitChance(marks, h);
            const auto pay = pays.Pay(marks, h);
            SetText(row, "hits", std::to_string(h));
            // A hit count without a prize shows a dash. The pay is widened before it is multiplied
            // by the bet, so the product is not formed in a narrower type.
            SetText(row, "pay", pay ? std::to_string(static_cast<long long>(*pay) * bet) : "-");
            SetText(row, "chance", Percent(p));
            SetText(row, "oneIn", OneIn(p));
        }
        // These figures cover the card as a whole, across all its hit counts, unlike the rows
        // above, which take one hit count each.
        const auto f = KenoReturn::ForMarks(pays, marks);
        SetText(anyWinText, "Any win: " + ChanceAndOdds(f.hitFrequency));
        SetText(freeRoundsText, "Starts the 12 free rounds: " + ChanceAndOdds(f.triggerChance));
        SetText(returnText, "Return: " + Percent(f.baseReturn) + " without the free rounds, " + Percent(f.totalReturn) +
                                " with them");
        return;
    }

    SetText(title, "ODDS - ALL CARDS");
    SetText(subtitle, kicker + " Returns are per coin staked, at any bet.");
    // All cards are needed here, including those without marks, since the position in the list
    // decides the row.
    const auto cards = table->PlayingCards();
    if (switchBody) switchBody->SetActive(true);
    Fit(kSwitchH, 0);
    for (int k = 0; k < KenoGameManager::kCards && k < static_cast<int>(cardRows.size()); ++k) {
        auto* row = cardRows[static_cast<std::size_t>(k)].get();
        if (!row) continue;
        const int marks = static_cast<int>(cards[static_cast<std::size_t>(k)].size());
        SetText(row, "marks", std::to_string(marks));
        if (marks == 0) {
            // Dashes go into every figure first, and the next line then replaces the one under
            // "any win" with the reason.
            for (const char* c : {"anyWin", "freeRounds", "return", "withBonus"}) SetText(row, c, "-");
            SetText(row, "anyWin", "not in play");
            continue;
        }
        const auto f = KenoReturn::ForMarks(pays, marks);
        SetText(row, "anyWin", Percent(f.hitFrequency));
        SetText(row, "freeRounds", Percent(f.triggerChance));
        SetText(row, "return", Percent(f.baseReturn));
        SetText(row, "withBonus", Percent(f.totalReturn));
    }
    // The row after the cards holds the figures for all of them together. They are calculated from
    // the layout, not added up from the rows, because the cards play against the same 20 balls:
    // two cards can win in one round, and adding their chances would count that round twice.
    if (static_cast<int>(cardRows.size()) > KenoGameManager::kCards) {
        auto* row = cardRows[KenoGameManager::kCards].get();
        const auto layout = KenoLayoutReturn::Of(cards);
        const auto paid = KenoLayoutReturn::PaidRoundOf(pays, layout);
        int marked = 0;
        // A number marked on two cards counts twice, so the total can exceed the number of
        // different numbers covered.
        for (const auto& c : cards) marked += static_cast<int>(c.size());
        SetText(row, "marks", std::to_string(marked));
        SetText(row, "anyWin", Percent(paid.anyWin));
        SetText(row, "freeRounds", Percent(paid.awardChance));
        SetText(row, "return", Percent(paid.baseReturn));
        SetText(row, "withBonus", Percent(KenoLayoutReturn::Return(pays, layout)));
    }
}

// Children are placed from the middle of the box, so a new height moves the upper edge away from
// them. Each part is put back at its distance from that edge. At height 684 the edge is at 342,
// the title goes to 282 and a body to 342 - 480 = -138; a heading at 315 inside the body then lies
// at 177, still 165 below the edge.
void KenoInfoPanel::Fit(float height, int hiddenRows) {
    GameObject* box = infoPanel ? infoPanel->FindChild("infoBox") : nullptr;
    if (!box) return;
    box->transform.sizeDelta.y = height;
    // Kept 12 smaller than the box, so the border around it has the same thickness at any height.
    if (auto* inner = box->FindChild("infoInner")) inner->transform.sizeDelta.y = height - 12;
    const float top = height / 2;
    const auto place = [](GameObject* g, float y) {
        if (g) g->transform.anchoredPosition.y = y;
    };
    place(title ? title->gameObject() : nullptr, top - kHead);
    place(subtitle ? subtitle->gameObject() : nullptr, top - 112);
    place(box->FindChild("infoCloseButton"), top - kHead);
    // The bodies are laid out from the top of the tallest box.
    place(cardBody.get(), top - kBox.y / 2);
    place(switchBody.get(), top - kBox.y / 2);
    // The summary lines belong to the card body, so moving the body is not enough: they also rise
    // by the height of the hidden rows. With 6 rows hidden y goes from -252 to 24, just under the
    // last visible row at 86. The base value repeats the one used when the panel is built, and the
    // two have to change together.
    const float lift = kRowH * static_cast<float>(hiddenRows);
    const float y = kBox.y / 2 - 210 - kRowH * kHitRows - 16 + lift;
    place(anyWinText ? anyWinText->gameObject() : nullptr, y);
    place(freeRoundsText ? freeRoundsText->gameObject() : nullptr, y - 48);
    place(returnText ? returnText->gameObject() : nullptr, y - 96);
    place(noteText ? noteText->gameObject() : nullptr, y - 160);
}

// The component is attached to the button, which stays active while the panel is hidden, and it
// must exist before the callbacks that refer to it are made.
KenoInfoPanel* BuildKenoInfoPanel(GameObject* tableRoot) {
    auto* button = CaptionedButton(tableRoot, "infoButton", {150, 395}, {150, 64}, "Sprites/buttonBlue", "ODDS");
    auto* self = button->gameObject()->AddComponent<KenoInfoPanel>();
    button->onClick.AddListener(Call(self, &KenoInfoPanel::Open));

    // Over everything of the table, and it takes every press while open.
    auto popup = MakePopup(nullptr, {.name = "info", .box = kBox, .title = "ODDS", .titleSize = 46, .head = kHead},
                           Call(self, &KenoInfoPanel::Close));
    GameObject* panel = popup.cover->gameObject();
    self->infoPanel = panel->handle();
    GameObject* box = popup.box;
    const float top = kBox.y / 2;
    self->title = popup.title->Self<Text>();
    self->subtitle = Label(box, "infoSubtitle", {0, top - 112}, {kBox.x - 120, 40}, "", 26, kSoft)->Self<Text>();
    self->emptyText = BoldLabel(box, "infoEmptyText", {0, 0}, {kBox.x - 200, 120}, "", 34, kWhite)->Self<Text>();

    const float tableW = kBox.x - 120;
    // The body has the full size of the tallest box and is centred in it, so its children can use
    // fixed positions; Fit later shifts the body as a whole.
    GameObject* cardBody = Node(box, "infoCardBody", {0, 0}, kBox);
    self->cardBody = cardBody->handle();
    const char* hitHeads[4] = {"HITS", "PAY", "CHANCE", "1 IN"};
    for (int c = 0; c < 4; ++c)
        BoldLabel(cardBody, std::string("infoHead") + hitHeads[c], {kHitColumns[c], top - 165}, {260, 40}, hitHeads[c],
                  26, kGold);
    // Refresh writes to the cells by these names, so both places must agree.
    const char* hitCells[4] = {"hits", "pay", "chance", "oneIn"};
    for (int h = 0; h < KenoInfoPanel::kHitRows; ++h) {
        const float y = top - 210 - kRowH * static_cast<float>(h);
        GameObject* row = Node(cardBody, "infoRow[" + std::to_string(h) + "]", {0, y}, {tableW, kRowH - 4});
        Picture(row, "", RowShade(static_cast<std::size_t>(h)));
        for (int c = 0; c < 4; ++c)
            Label(row, hitCells[c], {kHitColumns[c], 0}, {260, kRowH}, "", 30, c == 1 ? kGold : kWhite)->bold = c == 1;
        self->hitRows.push_back(row->handle());
    }
    // Places the lines as for a card with every row showing; Fit moves them up for smaller cards.
    float y = top - 210 - kRowH * KenoInfoPanel::kHitRows - 16;
    const Vec2 line{tableW, 44};
    self->anyWinText =
        BoldLabel(cardBody, "infoAnyWin", {0, y}, line, "", 30, kWhite, TextAnchor::MiddleLeft)->Self<Text>();
    self->freeRoundsText =
        BoldLabel(cardBody, "infoFreeRounds", {0, y - 48}, line, "", 30, kWhite, TextAnchor::MiddleLeft)->Self<Text>();
    self->returnText =
        BoldLabel(cardBody, "infoReturn", {0, y - 96}, line, "", 30, kGold, TextAnchor::MiddleLeft)->Self<Text>();
    self->noteText =
        Label(cardBody, "infoNote", {0, y - 160}, {tableW, 64},
              "A winning round starts the free rounds when its last ball is one of the card's hits; their wins go to a "
              "pot that is paid doubled. Past rounds do not change the next one.",
              22, kSoft, TextAnchor::UpperLeft)
            ->Self<Text>();

    GameObject* switchBody = Node(box, "infoSwitchBody", {0, 0}, kBox);
    self->switchBody = switchBody->handle();
    const char* cardHeads[6] = {"CARD", "MARKS", "ANY WIN", "FREE ROUNDS", "RETURN", "WITH BONUS"};
    for (int c = 0; c < 6; ++c)
        BoldLabel(switchBody, std::string("infoCardHead") + std::to_string(c), {kCardColumns[c], top - 175}, {210, 40},
                  cardHeads[c], 26, kGold);
    const char* cardCells[6] = {"card", "marks", "anyWin", "freeRounds", "return", "withBonus"};
    for (int k = 0; k < KenoInfoPanel::kCardRows; ++k) {
        // The row whose index equals the number of cards is the combined one. It gets an extra gap
        // of 24, its own shade and gold bold text to set it apart from the single cards.
        const bool together = k == KenoGameManager::kCards;
        const float yk = top - 240 - 66 * static_cast<float>(k) - (together ? 24 : 0);
        GameObject* row = Node(switchBody, "infoCardRow[" + std::to_string(k) + "]", {0, yk}, {tableW, 60});
        Picture(row, "",
                together ? Color{kPopupFrame.r, kPopupFrame.g, kPopupFrame.b, 0.25f}
                         : RowShade(static_cast<std::size_t>(k)));
        for (int c = 0; c < 6; ++c)
            Label(row, cardCells[c], {kCardColumns[c], 0}, {210, 60}, "", 32, together ? kGold : kWhite)->bold =
                c == 0 || together;
        SetText(row, "card", together ? "ALL" : KenoGameManager::CardLetter(k));
        self->cardRows.push_back(row->handle());
    }
    // The offset allows for five rows of 66, four cards and the combined row, so another row would
    // need it enlarged.
    Label(switchBody, "infoSwitchNote", {0, top - 240 - 66 * 5 - 90}, {tableW, 150},
          "A card's row is that card played alone. ALL is the cards played together at one bet each, with the numbers "
          "they share: a shared last ball can start the free rounds for several cards at once. Free rounds: the chance "
          "that a paid round starts them. With bonus: the return with what the free rounds pay.",
          24, kSoft, TextAnchor::UpperLeft);

    panel->SetActive(false);
    return self;
}
