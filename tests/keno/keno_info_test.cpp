// The table's odds panel against figures worked out here on their own (the
// hypergeometric draw, the resource's pays) and against `amberdraw rtp`.
#include <cmath>

#include "CommandRun.h"
#include "keno/KenoInfoPanel.h"
#include "keno/KenoTestSupport.h"

namespace {

// C(k, h) C(80 - k, 20 - h) / C(80, 20), through log-gamma rather than the game's integer table.
double Hyper(int marks, int hits) {
    const auto lc = [](int n, int r) { return std::lgamma(n + 1.0) - std::lgamma(r + 1.0) - std::lgamma(n - r + 1.0); };
    if (hits < 0 || hits > marks || hits > 20 || 20 - hits > 80 - marks) return 0;
    return std::exp(lc(marks, hits) + lc(80 - marks, 20 - hits) - lc(80, 20));
}

class KenoInfoTest : public KenoTest {
protected:
    static void OpenPanel() {
        Find("infoButton")->GetComponent<engine::Button>()->onClick.Invoke();
        Frames(1);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            engine::Clock::Advance(kFrame);
            engine::Engine::Step(kFrame);
        }
    }
    static std::string Cell(const std::string& row, const std::string& cell) {
        return TextOf("infoPanel/" + row + "/" + cell);
    }

    // A shown chance: "12.34%" within its rounding, "< 0.01%" only when it is that small.
    static void ExpectPercent(const std::string& shown, double p) {
        if (shown == "< 0.01%") {
            EXPECT_LT(p, 1e-4);
            EXPECT_GT(p, 0);
        } else {
            EXPECT_NEAR(std::stod(shown), 100 * p, 0.0051) << shown;
        }
    }
    // "1 in N" within its rounding.
    static void ExpectOneIn(std::string shown, double p) {
        shown.erase(std::remove(shown.begin(), shown.end(), ','), shown.end());
        EXPECT_NEAR(1 / std::stod(shown), p, 0.01 * p) << shown;
    }
    // The percentage and the "1 in" of a line such as "Any win: 43.99% (1 in 2.27)".
    static void ExpectLine(const std::string& line, const std::string& lead, double p) {
        const std::string head = lead + ": ";
        ASSERT_EQ(line.rfind(head, 0), 0u) << line;
        const auto open = line.find(" (1 in ");
        ASSERT_NE(open, std::string::npos) << line;
        ASSERT_EQ(line.back(), ')') << line;
        ExpectPercent(line.substr(head.size(), open - head.size()), p);
        ExpectOneIn(line.substr(open + 7, line.size() - open - 8), p);
    }
};

TEST_F(KenoInfoTest, ACardOfTwoAndOfTenMarksShowsItsDrawChancesPaysAndReturn) {
    Open();
    const Pays pays = ReadPaysFromResource();
    const auto rtp = nlohmann::json::parse(amber_test::RunAmberdraw("rtp --json").out);
    GameManager::CurrentBet(3);
    for (int marks : {2, 10}) {
        SCOPED_TRACE(marks);
        std::vector<int> numbers;
        for (int n = 0; n < marks; ++n) numbers.push_back(7 * n + 3);
        MarkCard(1, numbers);
        OpenPanel();
        EXPECT_EQ(TextOf("infoTitle"), "ODDS - CARD B, " + std::to_string(marks) + " MARKS");
        double any = 0, trigger = 0, base = 0;
        for (int h = 0; h <= 10; ++h) {
            const std::string row = "infoRow[" + std::to_string(h) + "]";
            ASSERT_EQ(Find(row)->activeInHierarchy(), h <= marks) << row;
            if (h > marks) continue;
            const double p = Hyper(marks, h);
            ExpectPercent(Cell(row, "chance"), p);
            ExpectOneIn(Cell(row, "oneIn"), p);
            const auto pay = pays.at(marks).find(h);
            EXPECT_EQ(Cell(row, "pay"), pay == pays.at(marks).end() ? "-" : std::to_string(pay->second * 3)) << row;
            if (pay == pays.at(marks).end()) continue;
            any += p;
            trigger += p * h / 20.0;  // the last ball is one of the h hits
            base += p * pay->second;
        }
        ExpectLine(TextOf("infoAnyWin"), "Any win", any);
        ExpectLine(TextOf("infoFreeRounds"), "Starts the 12 free rounds", trigger);
        // "Return: X% without the free rounds, Y% with them"
        const std::string ret = TextOf("infoReturn");
        const auto without = ret.find(" without the free rounds, "), with = ret.find(" with them");
        ASSERT_TRUE(ret.rfind("Return: ", 0) == 0 && without != std::string::npos && with != std::string::npos) << ret;
        ExpectPercent(ret.substr(8, without - 8), base);
        const auto from = without + std::string(" without the free rounds, ").size();
        ExpectPercent(ret.substr(from, with - from), rtp["marks"][marks - 2]["totalReturn"].get<double>());
        T().gameObject()->GetComponentInChildren<KenoInfoPanel>()->Close();
    }
}

TEST_F(KenoInfoTest, TheOpenPanelFollowsTheMarksTheBetAndTheView) {
    Open();
    MarkCard(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    GameManager::CurrentBet(1);
    OpenPanel();
    ASSERT_TRUE(Find("infoPanel")->activeInHierarchy());
    ASSERT_EQ(TextOf("infoTitle"), "ODDS - CARD A, 10 MARKS");
    const std::string tenHits = Cell("infoRow[10]", "pay");

    // Marks and bet change under the open panel (quick pick, a key, the bonus): it shows the new card.
    MarkCard(0, {11, 12, 13});
    Frames(1);
    EXPECT_EQ(TextOf("infoTitle"), "ODDS - CARD A, 3 MARKS");
    EXPECT_TRUE(Find("infoRow[3]")->activeInHierarchy());
    EXPECT_FALSE(Find("infoRow[4]")->activeInHierarchy());
    ExpectPercent(Cell("infoRow[3]", "chance"), Hyper(3, 3));
    const std::string threeHitsAtOne = Cell("infoRow[3]", "pay");
    GameManager::CurrentBet(5);
    Frames(1);
    EXPECT_EQ(Cell("infoRow[3]", "pay"), std::to_string(std::stoi(threeHitsAtOne) * 5));
    EXPECT_NE(tenHits, Cell("infoRow[3]", "pay"));

    MarkCard(0, {11});
    Frames(1);
    EXPECT_EQ(TextOf("infoEmptyText"), "Mark 2 to 10 numbers on this card to see its odds.");
    EXPECT_FALSE(Find("infoCardBody")->activeInHierarchy());

    // The view of all cards: one card in play alone, so the cards together are that card.
    MarkCard(0, {21, 22, 23, 24, 25});
    for (int c = 1; c < 4; ++c) MarkCard(c, {});
    T().SetSelectedCard(0);
    Frames(1);
    EXPECT_EQ(TextOf("infoTitle"), "ODDS - ALL CARDS");
    EXPECT_EQ(Cell("infoCardRow[0]", "marks"), "5");
    EXPECT_EQ(Cell("infoCardRow[1]", "anyWin"), "not in play");
    for (const char* c : {"marks", "anyWin", "freeRounds", "return", "withBonus"})
        EXPECT_EQ(Cell("infoCardRow[4]", c), Cell("infoCardRow[0]", c)) << c;
}

}  // namespace
