/*
 * Builds the ODDS button and the popup it opens, either from an OddsTable or from plain lines for
 * games with fixed prizes. Both builders work out the box height first, have MakeShell create the
 * button, its OddsPanel component and the hidden popup, and then fill the box from top to bottom.
 * The component holds only a handle to the popup, which Open and Close use to show and hide it.
 */
#include "minigames/OddsPanel.h"

#include <algorithm>

#include "platform/Widgets.h"

namespace minigames {

using engine::Color;
using engine::GameObject;
using engine::TextAnchor;
using namespace engine::ui;

namespace {
constexpr float kBoxW = 1280, kMaxBoxH = 960;

// What a builder needs after the shell exists: the component to return and the box to put its
// content in.
struct Shell {
    OddsPanel* control;
    GameObject* box;
};

// The control and its popup, hidden until the control is pressed.
Shell MakeShell(GameObject* root, GameObject* parent, engine::Vec2 buttonPos, const std::string& title,
                const std::string& subtitle, float kBoxH) {
    auto* button = MakeButton(parent, "oddsButton", buttonPos, {150, 64}, "Sprites/buttonBlue");
    BoldLabel(button->gameObject(), "oddsText", {0, 0}, {140, 56}, "ODDS", 30);
    // The component must exist before the popup, because the popup's close action is bound to it;
    // the handle to the popup can only be stored afterwards.
    auto* control = button->gameObject()->AddComponent<OddsPanel>();

    auto popup = MakePopup(root, {.name = "odds", .box = {kBoxW, kBoxH}, .title = title, .titleSize = 48},
                           Call(control, &OddsPanel::Close));
    control->oddsPanel = popup.cover->gameObject()->handle();
    Label(popup.box, "oddsPlay", {0, kBoxH / 2 - 118}, {kBoxW - 120, 44}, subtitle, 28, kSoft);
    button->onClick.AddListener(Call(control, &OddsPanel::Open));
    popup.cover->gameObject()->SetActive(false);
    return {control, popup.box};
}

std::string PayoutLine(const OddsTable& t) {
    std::string s = "Expected payout of a play: ";
    bool first = true;
    for (const auto& p : t.payout) {
        // Units that pay nothing are left out, so 0.25 cash and 0 gems read "0.25 cash". If none
        // is left, `first` is still true and the line ends in "nothing".
        if (p.perPlay == 0) continue;
        char buf[64];
        std::snprintf(buf, sizeof buf, "%s%.2f %s", first ? "" : ", ", p.perPlay, p.unit.c_str());
        s += buf;
        first = false;
    }
    if (first) s += "nothing";
    return s;
}
}  // namespace

void OddsPanel::Open() {
    if (auto* p = oddsPanel.get()) {
        p->SetActive(true);
        // Moved behind its siblings in the order on every opening, as others may have been added
        // since it was built.
        p->SetAsLastSibling();
    }
}

void OddsPanel::Close() {
    if (auto* p = oddsPanel.get()) p->SetActive(false);
}

OddsPanel* BuildOddsPanel(GameObject* root, GameObject* parent, engine::Vec2 buttonPos, const OddsTable& t) {
    std::vector<std::string> notes;
    if (t.timingMatters && !t.pending)
        notes.push_back("Timing matters: these are the chances of a play at a random moment, measured over " +
                        std::to_string(t.plays) + " plays of the game.");
    else if (t.timingMatters)
        notes.push_back(
            "Timing matters: the chances are those of a play at a random moment, measured by playing "
            "the game.");
    notes.insert(notes.end(), t.notes.begin(), t.notes.end());
    // Texts above 95 characters get the height of two lines. Both the box height and the placing
    // of the notes use this function, so they stay in step.
    auto noteHeight = [](const std::string& n) { return n.size() > 95 ? 60.0f : 32.0f; };
    const std::string payout = t.pending ? "Expected payout of a play: being measured" : PayoutLine(t);
    const float payH = payout.size() > 80 ? 76 : 44;
    // Up to 10 rows keep the full 46; beyond that they share 470, so 20 rows are 23.5 high. The
    // maximum with 1 avoids dividing by zero for an empty table.
    const float rowH = std::min(46.0f, 470.0f / static_cast<float>(std::max<size_t>(1, t.rows.size())));
    // The box fits its table: head, rows, payout and notes, and a margin.
    float kBoxH = 180 + 34 + rowH * static_cast<float>(t.rows.size()) + 20 + payH + 24 + 50;
    for (const auto& n : notes) kBoxH += noteHeight(n) + 6;
    kBoxH = std::min(kBoxH, kMaxBoxH);
    auto shell = MakeShell(root, parent, buttonPos, "ODDS - " + t.title, "A play: " + t.play, kBoxH);
    auto* box = shell.box;
    const float left = -kBoxW / 2 + 70, tableW = kBoxW - 140;
    float y = kBoxH / 2 - 180;
    Label(box, "oddsHeadPrize", {left + 300, y}, {600, 40}, "PRIZE", 26, kGold, TextAnchor::MiddleLeft);
    Label(box, "oddsHeadChance", {left + tableW - 200, y}, {400, 40}, t.exact ? "CHANCE" : "CHANCE (95% RANGE)", 26,
          kGold, TextAnchor::MiddleRight);
    y -= 34 + rowH / 2;
    for (size_t i = 0; i < t.rows.size(); ++i) {
        const auto& r = t.rows[i];
        auto* row =
            Panel(box, "oddsRow[" + std::to_string(i) + "]", {0, y}, {tableW, rowH - 4}, "", RowShade(i), false);
        // Rows squeezed below 40, which happens from 12 rows on, take the smaller type.
        const int size = rowH >= 40 ? 28 : 22;
        Label(row, "prize", {-tableW / 2 + 20 + 380, 0}, {760, rowH}, r.prize, size, Color::White(),
              TextAnchor::MiddleLeft);
        std::string chance = t.pending ? "being measured" : PercentText(r.chance);
        if (!t.exact && !t.pending) chance += "  (" + PercentText(r.low) + " - " + PercentText(r.high) + ")";
        Label(row, "chance", {tableW / 2 - 20 - 220, 0}, {440, rowH}, chance, size,
              r.chance > 0 && !t.pending ? kGold : kSoft, TextAnchor::MiddleRight);
        y -= rowH;
    }
    // After the loop y is the centre of the row that would come next. Half a row up is the lower
    // edge of the last one, and 20 is the gap; from here on y marks the top edge of the next item.
    y += rowH / 2 - 20;
    auto* pay = Label(box, "oddsPayout", {0, y - payH / 2}, {tableW, payH}, payout, 28, kGold, TextAnchor::MiddleLeft);
    pay->bold = true;
    y -= payH + 24;
    for (size_t i = 0; i < notes.size(); ++i) {
        const float h = noteHeight(notes[i]);
        Label(box, "oddsNote[" + std::to_string(i) + "]", {0, y - h / 2}, {tableW, h}, notes[i], 22, kSoft,
              TextAnchor::UpperLeft);
        y -= h + 6;
    }
    return shell.control;
}

OddsPanel* BuildFixedPrizePanel(GameObject* root, GameObject* parent, engine::Vec2 buttonPos, const std::string& title,
                                const std::vector<std::string>& lines) {
    // The 260 covers the title, the subtitle and the margins, and each line adds the same 56 that
    // y moves down below; three lines give 428.
    const float kBoxH = 260 + 56 * static_cast<float>(lines.size());
    auto shell =
        MakeShell(root, parent, buttonPos, "ODDS - " + title, "Fixed prizes: nothing here is left to chance.", kBoxH);
    float y = kBoxH / 2 - 190;
    for (size_t i = 0; i < lines.size(); ++i) {
        Label(shell.box, "oddsNote[" + std::to_string(i) + "]", {0, y}, {kBoxW - 160, 44}, lines[i], 30,
              Color::White());
        y -= 56;
    }
    return shell.control;
}

}  // namespace minigames
