// The history panel: the last rounds a page at a time with their seeds, the
// draw statistics, and a popup that takes every press while open.
#include <gmock/gmock.h>

#include "KenoTestSupport.h"
#include "keno/KenoHistoryPanel.h"
#include "keno/KenoJournal.h"
#include "keno/VerifiableDraw.h"

namespace {

using ::testing::HasSubstr;

class HistoryPanelTest : public KenoTest {
protected:
    static void Tap(const std::string& path) {
        auto* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        const auto c = g->WorldRect().Center();
        engine::Engine::PointerDown(c);
        engine::Engine::PointerUp(c);
    }
    static bool Active(const std::string& path) {
        auto* g = Find(path);
        return g && g->activeInHierarchy();
    }
    static bool Interactable(const std::string& path) {
        auto* g = Find(path);
        auto* b = g ? g->GetComponent<engine::Button>() : nullptr;
        return b && b->interactable;
    }
    // A settled round in the store with these balls, as the table writes one.
    static void Store(std::int64_t round, const KenoModel::Balls& balls) {
        KenoJournal::Entry e;
        e.round = round;
        e.play.balls = balls;
        e.play.cards[0] = {balls[0], balls[1]};
        e.coin = 0.25f;
        e.settled = true;
        e.serverSeed = VerifiableDraw::NewServerSeed();
        e.fingerprint = VerifiableDraw::Fingerprint(e.serverSeed);
        e.playerSeed = "tester";
        e.wins = {3, 0, 0, 0};
        KenoJournal::Write(e);
    }
    static KenoModel::Balls First20() {
        KenoModel::Balls b{};
        for (int i = 0; i < 20; ++i) b[static_cast<std::size_t>(i)] = i + 1;
        return b;
    }
};

// Rounds the table played are listed newest first with what a check needs;
// the panel takes the presses meant for the table under it, and closes.
TEST_F(HistoryPanelTest, ListsPlayedRoundsAndTakesThePresses) {
    Open();
    for (int r = 0; r < 7; ++r) {
        Deal();
        ASSERT_TRUE(RunToSettlement());
    }
    const auto newest = KenoJournal::Read(KenoJournal::LastRound()).value();
    Tap("historyButton");
    Step();
    ASSERT_TRUE(Active("historyPanel"));
    EXPECT_EQ(TextOf("historyPage"), "ROUNDS 1-6 OF 7, NEWEST FIRST    CARDS: HITS/MARKS");
    EXPECT_EQ(TextOf("historyRows[0]/roundTitle"), "ROUND 7");
    EXPECT_THAT(TextOf("historyRows[0]/roundBalls"),
                HasSubstr("LAST BALL <color=#FFD54A><b>" + std::to_string(newest.play.balls[19]) + "</b>"));
    EXPECT_THAT(TextOf("historyRows[0]/roundSeal"), HasSubstr("SEAL " + newest.fingerprint.substr(0, 32)));
    EXPECT_THAT(TextOf("historyRows[0]/roundSeal"), HasSubstr("PLAYER SEED " + newest.playerSeed));
    EXPECT_EQ(TextOf("historyRows[0]/roundSeed"), "SERVER SEED " + newest.serverSeed);
    EXPECT_FALSE(Interactable("newerButton"));
    Tap("historyPanel/olderButton");
    EXPECT_EQ(TextOf("historyPage"), "ROUNDS 7-7 OF 7, NEWEST FIRST    CARDS: HITS/MARKS");
    EXPECT_EQ(TextOf("historyRows[0]/roundTitle"), "ROUND 1");
    EXPECT_FALSE(Active("historyRows[1]"));
    EXPECT_FALSE(Interactable("olderButton"));

    // A press on the start button under the panel reaches the panel, not the table.
    const auto start = Find("startButton")->WorldRect().Center();
    auto* top = engine::Engine::RaycastTop(start);
    ASSERT_NE(top, nullptr);
    const auto* panel = Find("historyPanel");
    bool under = false;
    for (const auto* g = top; g; g = g->parent()) under = under || g == panel;
    EXPECT_TRUE(under) << top->name;
    const auto before = KenoJournal::LastRound();
    engine::Engine::PointerDown(start);
    engine::Engine::PointerUp(start);
    Run(1);
    EXPECT_EQ(KenoJournal::LastRound(), before);

    EXPECT_TRUE(engine::Engine::Back());
    EXPECT_FALSE(Active("historyPanel"));
}

// The counts cover the last 100 or 1,000 draws, the test waits for enough
// draws, and the p-value of a plainly uneven draw is shown as such.
TEST_F(HistoryPanelTest, CountsTheLastDrawsAndTestsThem) {
    Open();
    for (int r = 1; r <= 10; ++r) Store(r, First20());
    Tap("historyButton");
    Step();
    EXPECT_EQ(TextOf("statsTitle"), "TIMES EACH NUMBER CAME IN THE LAST 100 DRAWS (10 SO FAR)");
    EXPECT_THAT(TextOf("chiSquareText"), HasSubstr("needs 20 draws or more"));
    EXPECT_THAT(TextOf("independenceText"), HasSubstr("Past draws do not change the chances of the next one"));

    for (int r = 11; r <= 150; ++r) Store(r, First20());
    Step();  // the panel follows what is written while it is open
    EXPECT_EQ(TextOf("historyPage"), "ROUNDS 1-6 OF 100, NEWEST FIRST    CARDS: HITS/MARKS");
    EXPECT_EQ(TextOf("numberCounts[0]"), "100");
    EXPECT_EQ(TextOf("numberCounts[20]"), "0");
    EXPECT_THAT(TextOf("chiSquareText"), HasSubstr("p-value 0.000"));
    Tap("historyPanel/last1000Button");
    EXPECT_EQ(TextOf("statsTitle"), "TIMES EACH NUMBER CAME IN THE LAST 1,000 DRAWS (150 SO FAR)");
    EXPECT_EQ(TextOf("numberCounts[19]"), "150");
    EXPECT_FALSE(Interactable("last1000Button"));
}

TEST_F(HistoryPanelTest, ANewPlayerSeedIsStoredAndShown) {
    Open();
    Tap("historyButton");
    Step();
    const std::string before = engine::Settings::GetString(KenoGameManager::kPlayerSeedKey);
    Tap("historyPanel/playerSeedButton");
    const std::string after = engine::Settings::GetString(KenoGameManager::kPlayerSeedKey);
    EXPECT_NE(after, before);
    EXPECT_TRUE(VerifiableDraw::ValidPlayerSeed(after));
    EXPECT_EQ(TextOf("playerSeedText"), "YOUR PLAYER SEED  " + after);
    engine::Engine::Back();
    Deal();
    ASSERT_TRUE(RunToSettlement());
    EXPECT_EQ(KenoJournal::Read(KenoJournal::LastRound())->playerSeed, after);
}

}  // namespace
