#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The table's odds: `infoButton` opens `infoPanel` over the table. For the card
// on show it lists the chance of every hit count with its pay, the chance of any
// win and of the free rounds, and the card's return with and without them; in the
// view of all cards the same per card and for the cards together. The figures come
// from the return sums of `amberdraw rtp`, and follow the marks and the bet while
// the panel is open.
class KenoInfoPanel : public engine::Component {
public:
    static constexpr int kHitRows = 11;  // 0 to 10 hits
    static constexpr int kCardRows = 5;  // A to D, then the cards together

    engine::Handle<engine::GameObject> infoPanel, cardBody, switchBody;
    engine::Handle<engine::Text> title, subtitle, emptyText;
    // Card view: per hit count the hits, pay, chance and "1 in" labels.
    std::vector<engine::Handle<engine::GameObject>> hitRows;
    engine::Handle<engine::Text> anyWinText, freeRoundsText, returnText, noteText;
    // View of all cards: per row the card, marks, any win, free rounds, return, with bonus.
    std::vector<engine::Handle<engine::GameObject>> cardRows;

    void Open();
    void Close();
    void LateUpdate() override;
    // Writes the figures of what the table shows now.
    void Refresh();

    // "12.34%"; below 0.01% "< 0.01%", so that no chance reads as none.
    static std::string Percent(double fraction);
    // "1 in 8,911,711"'s number: 1/chance, with decimals while it is small; "never" for 0.
    static std::string OneIn(double chance);

private:
    std::string shown_;  // what the figures were written for
    std::string Key() const;
    // Fits the box to its content: the rows shown and the lines under them.
    void Fit(float height, int hiddenRows);
};

// The control at its place on the table's top bar and the panel over the whole screen.
KenoInfoPanel* BuildKenoInfoPanel(engine::GameObject* tableRoot);
