#pragma once
#include <cstdint>
#include <vector>

#include "keno/DrawStatistics.h"
#include "keno/KenoHistory.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The table's history control: `historyButton` opens `historyPanel`, the last
// rounds a page at a time with their seeds, and how often each number came in
// the last 100 or 1,000 draws with a test of uniformity. It takes every press
// while open, and follows rounds that settle while it is open (auto-play).
class KenoHistoryPanel : public engine::Component {
public:
    static constexpr int kPerPage = 6;

    engine::Handle<engine::GameObject> historyPanel;
    std::vector<engine::Handle<engine::GameObject>> historyRows;
    engine::Handle<engine::Text> pageText, emptyText, statsText, chiSquareText, playerSeedText;
    std::vector<engine::Handle<engine::Text>> numberCounts;  // numbers 1 to 80
    engine::Handle<engine::Button> newerButton, olderButton, last100Button, last1000Button;

    void Open();
    void Close();
    void Newer();
    void Older();
    // 100 or 1000: the draws the statistics cover.
    void ShowLast(int draws);
    void NewPlayerSeed();
    void LateUpdate() override;

    int page = 0;
    int statsWindow = 100;

private:
    void Reload();
    void ShowPage();
    void ShowStatistics();
    std::vector<KenoHistory::Round> rounds_;
    std::uint64_t revision_ = 0;
    bool loaded_ = false;
};

// The control on the table's top bar and the panel over everything, for the table at tableRoot.
KenoHistoryPanel* BuildKenoHistoryPanel(engine::GameObject* tableRoot);
