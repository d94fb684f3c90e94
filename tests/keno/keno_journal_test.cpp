// A keno round killed before its last ball lands is settled at the next start,
// as the table would have settled it, once; the player is told.
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "KenoTestSupport.h"
#include "core/Money.h"
#include "keno/KenoHistory.h"
#include "keno/KenoJournal.h"
#include "keno/VerifiableDraw.h"

namespace {

struct KillCase {
    const char* name;
    bool award;          // the last ball lands on the winning card A: the bonus is awarded
    const char* reopen;  // the scene that starts next
};

class KenoKillTest : public KenoTest, public ::testing::WithParamInterface<KillCase> {
protected:
    void SetUp() override {
        KenoTest::SetUp();
        char tmpl[] = "/tmp/amber_keno_journal_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
    }
    void TearDown() override {
        engine::Settings::Close();
        std::filesystem::remove_all(dir);
        KenoTest::TearDown();
    }
    // In a child: the table on the store in `dir`, one winning round dealt and
    // killed 3 s into its draw, with 12 balls down and 8 to come.
    [[noreturn]] void PlayAndKill(bool award) {
        if (!engine::Settings::Open(dir.string())) ::_exit(4);
        engine::Settings::SetFloat("gameCoins", 100);
        Open();
        const auto drawn = PredictDraw();
        const auto off = NotIn(drawn, 12);
        // A: 2 of 2, with the last ball when the bonus is to come; B: 3 of 5; C and D empty.
        MarkCard(0, {award ? drawn[19] : drawn[2], drawn[0]});
        MarkCard(1, {drawn[5], drawn[6], drawn[7], off[0], off[1]});
        MarkCard(2, {});
        MarkCard(3, {});
        T().SetSelectedCard(0);
        Deal();
        if (Rounds().isGameReadyToStart) ::_exit(5);
        Run(3.0);
        ::raise(SIGKILL);
        ::_exit(6);
    }
    std::filesystem::path dir;
};

TEST_P(KenoKillTest, ARoundKilledMidDrawIsSettledAtTheNextStartOnce) {
    const KillCase c = GetParam();
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) PlayAndKill(c.award);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    ASSERT_TRUE(engine::Settings::Open(dir.string()));
    const auto records = engine::Settings::ListRecords(KenoJournal::kKind);
    ASSERT_EQ(records.size(), 1u) << "the round was journaled with its charge";
    const auto round = nlohmann::json::parse(records[0].second);
    EXPECT_FALSE(round["settled"].get<bool>());
    const float charged = engine::Settings::GetFloat("gameCoins");
    EXPECT_FLOAT_EQ(charged, 100 - 0.5f) << "two cards at bet 1 and coin 0.25, charged before the kill";

    // What the round pays, worked out here from the journal's balls and the resource file.
    const Pays pays = ReadPaysFromResource();
    const std::vector<std::int32_t> drawn = round["balls"].get<std::vector<std::int32_t>>();
    int coins = 0;
    for (int k = 0; k < 2; ++k) {
        const auto card = round["cards"][static_cast<std::size_t>(k)].get<std::vector<int>>();
        const auto& entry = pays.at(static_cast<int>(card.size()));
        const int hits = HitsOf(card, drawn);
        coins += entry.count(hits) ? entry.at(hits) : 0;
    }
    ASSERT_GT(coins, 0);
    // Awarded, every win of the round lands in the pot, paid doubled.
    const float expected = charged + 0.25f * static_cast<float>(c.award ? 2 * coins : coins);

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE("start " + std::to_string(start + 1));
        engine::Engine::LoadSceneNow(c.reopen);
        Run(1.7);
        EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, expected);
        EXPECT_FLOAT_EQ(engine::Settings::GetFloat("gameCoins"), expected) << "stored at once";
        const auto after = nlohmann::json::parse(engine::Settings::ListRecords(KenoJournal::kKind).at(0).second);
        EXPECT_TRUE(after["settled"].get<bool>());
        EXPECT_TRUE(after["recovered"].get<bool>());
        EXPECT_FALSE(engine::Settings::HasKey("freeRoundPot"));
        // The history holds the round whole: its draw checks out against its
        // seeds, and what it says was paid is what the wallet got.
        const auto history = KenoHistory::Load();
        ASSERT_EQ(history.size(), 1u);
        const KenoHistory::Round& h = history[0];
        EXPECT_TRUE(h.settled);
        ASSERT_TRUE(h.Checkable());
        EXPECT_EQ(VerifiableDraw::Fingerprint(h.serverSeed), h.fingerprint);
        EXPECT_EQ(VerifiableDraw::Balls({h.serverSeed, h.playerSeed, h.round}, {}, 0), h.balls);
        EXPECT_EQ(std::vector<std::int32_t>(h.balls.begin(), h.balls.end()), drawn);
        EXPECT_FLOAT_EQ(charged + static_cast<float>(h.paid + h.potPaid) / 100, expected);
        EXPECT_EQ(h.cards[0].win + h.cards[1].win, coins);
        if (start == 0) {
            const std::string box = std::string(c.reopen) == "keno" ? "alert" : "alertInstance";
            EXPECT_TRUE(Find(box)->activeSelf());
            EXPECT_EQ(TextOf(box + "/alerttext"),
                      "Your last keno round was cut short. It has been settled as it would have played: You Won " +
                          std::to_string(c.award ? 2 * coins : coins) + " Credits.");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, KenoKillTest,
                         ::testing::Values(KillCase{"PlainWinTableNext", false, "keno"},
                                           KillCase{"PlainWinLobbyNext", false, "Lobby"},
                                           KillCase{"BonusAwardedTableNext", true, "keno"}),
                         [](const auto& info) { return std::string(info.param.name); });

// A round that settles normally is closed with its payment: nothing is left for the next start.
TEST_F(KenoTest, ASettledRoundLeavesNothingOpen) {
    engine::Settings::SetFloat("gameCoins", 100);
    Open();
    Deal();
    ASSERT_TRUE(RunToSettlement());
    const float cash = GameStateManager::Instance()->gameCoins;
    const auto records = engine::Settings::ListRecords(KenoJournal::kKind);
    ASSERT_EQ(records.size(), 1u);
    const auto round = nlohmann::json::parse(records[0].second);
    EXPECT_TRUE(round["settled"].get<bool>());
    EXPECT_FALSE(round.value("recovered", true));
    EXPECT_EQ(round["charged"].get<int>(), 100);
    EXPECT_EQ(round["balls"].get<std::vector<std::int32_t>>(), T().droppingBalls);
    Open();
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, cash);
}

// A record that cannot be read is left as it is, with a line that names it; nothing is paid.
TEST_F(KenoTest, AnUnreadableRoundRecordChangesNothing) {
    engine::Settings::SetFloat("gameCoins", 10);
    engine::Settings::PutRecord(KenoJournal::kKind, "000000000001",
                                R"({"round":1,"balls":[1,2,3],"cards":[[],[],[],[]],"bet":1,"coin":0.25,)"
                                R"("freeSpins":0,"lastFreeRound":false,"charged":100,"settled":false})");
    Open();
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, 10);
    const auto log = engine::Log::Captured();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const engine::LogLine& l) {
        return l.level == engine::LogLevel::Error &&
               l.text ==
                   "Keno round record 000000000001 cannot be read (\"balls\" is not 20 distinct numbers from 1 "
                   "to 80); kept as it is";
    }));
    EXPECT_FALSE(nlohmann::json::parse(*engine::Settings::GetRecord(KenoJournal::kKind, "000000000001"))["settled"]);
}

// The record's text stays in the form the library writes (keys in order, its number and
// string forms), so stored rounds read back field for field, whatever parts a round has.
TEST(KenoJournalRecord, IsTheLibrarysFormAndReadsBackWhole) {
    KenoJournal::Entry open;
    open.round = 7;
    for (int i = 0; i < KenoModel::kBalls; ++i) open.play.balls[static_cast<std::size_t>(i)] = 80 - 3 * i;
    open.play.cards = {KenoModel::Card{1, 2, 80}, KenoModel::Card{}, KenoModel::Card{5}, KenoModel::Card{9, 10}};
    open.play.freeSpins = 3;
    open.bet = 5;
    open.coin = 0.1f;  // not exact in binary: the digits are the library's
    open.charged = 200;
    KenoJournal::Entry settled = open;
    settled.settled = true;
    settled.recovered = true;
    settled.lastFreeRound = true;
    settled.paid = 12345678901;
    settled.toPot = 40;
    settled.potPaid = 7;
    settled.wins = {0, 3, 0, 1000000};
    settled.serverSeed = std::string(64, 'a');
    settled.fingerprint = VerifiableDraw::Fingerprint(settled.serverSeed);
    settled.playerSeed = "Lucky_7-x";
    KenoJournal::Entry odd = settled;
    odd.coin = 1e-5f;
    odd.settled = false;
    odd.wins.clear();

    for (const KenoJournal::Entry& e : {open, settled, odd}) {
        const std::string text = KenoJournal::Serialize(e);
        EXPECT_EQ(nlohmann::json::parse(text).dump(), text);
        std::string why;
        const auto back = KenoJournal::Parse(text, why);
        ASSERT_TRUE(back) << why << " in " << text;
        EXPECT_EQ(back->round, e.round);
        EXPECT_EQ(back->play.balls, e.play.balls);
        EXPECT_EQ(back->play.cards, e.play.cards);
        EXPECT_EQ(back->play.freeSpins, e.play.freeSpins);
        EXPECT_EQ(back->bet, e.bet);
        EXPECT_EQ(back->coin, e.coin);
        EXPECT_EQ(back->charged, e.charged);
        EXPECT_EQ(back->lastFreeRound, e.lastFreeRound);
        EXPECT_EQ(back->settled, e.settled);
        EXPECT_EQ(back->paid, e.settled ? e.paid : 0);
        EXPECT_EQ(back->toPot, e.settled ? e.toPot : 0);
        EXPECT_EQ(back->potPaid, e.settled ? e.potPaid : 0);
        EXPECT_EQ(back->recovered, e.settled && e.recovered);
        EXPECT_EQ(back->wins, e.wins);
        EXPECT_EQ(back->serverSeed, e.serverSeed);
        EXPECT_EQ(back->fingerprint, e.fingerprint);
        EXPECT_EQ(back->playerSeed, e.playerSeed);
    }
}

// The round that drops out of the newest kept carries into the ledger what its record holds when it drops,
// whatever was written of it before.
TEST(KenoJournalDrop, CarriesWhatTheDroppedRecordHolds) {
    auto entry = [](std::int64_t round, std::int64_t paid) {
        KenoJournal::Entry e;
        e.round = round;
        for (int i = 0; i < KenoModel::kBalls; ++i) e.play.balls[static_cast<std::size_t>(i)] = i + 1;
        e.play.cards[0] = {1, 2, 3};
        e.coin = 0.25f;
        e.charged = 100;
        e.settled = true;
        e.paid = paid;
        return e;
    };
    auto carried = [] {
        const auto text = engine::Settings::GetRecord(GameStateManager::kLedgerCarried, "balance");
        return text ? nlohmann::json::parse(*text) : nlohmann::json();
    };
    constexpr std::int64_t kKept = KenoJournal::kKept;
    struct Case {
        const char* name;
        std::function<void()> change;  // done to round 2, or to the carried balance, before round 2 drops
        double cash;                   // carried once rounds 1 and 2 dropped
        int rounds;
    };
    const std::string two = KenoJournal::Serialize(entry(2, 300));
    const Case cases[] = {
        {"untouched", [] {}, 1.0 + 2.0, 2},
        {"rewritten, same length",
         [&] {
             engine::Settings::PutRecord(KenoJournal::kKind, "000000000002", KenoJournal::Serialize(entry(2, 700)));
         },
         1.0 + 6.0, 2},
        {"unreadable", [] { engine::Settings::PutRecord(KenoJournal::kKind, "000000000002", "{}"); }, 1.0, 1},
        {"gone", [] { engine::Settings::DeleteRecord(KenoJournal::kKind, "000000000002"); }, 1.0, 1},
        {"rewritten in a write rolled back",
         [&] {
             EXPECT_FALSE(engine::Settings::Transaction([&] {
                 KenoJournal::Write(entry(2, 900));
                 engine::Settings::SetFloat("doom", NAN);
             }));
         },
         1.0 + 2.0, 2},
        {"rewritten by the game in a form it cannot read back",
         [&] {
             KenoJournal::Entry bad = entry(2, 900);
             bad.bet = 0;
             KenoJournal::Write(bad);
         },
         1.0, 1},
        {"carried balance rewritten",
         [] {
             engine::Settings::PutRecord(GameStateManager::kLedgerCarried, "balance",
                                         R"({"cash":10.5,"gems":0,"lines":0,"rounds":1,"through":-1})");
         },
         10.5 + 2.0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Settings::Close();
        for (std::int64_t r = 1; r <= kKept + 1; ++r) KenoJournal::Write(entry(r, 100 + 100 * r));
        EXPECT_DOUBLE_EQ(carried()["cash"].get<double>(), 1.0);
        ASSERT_EQ(engine::Settings::GetRecord(KenoJournal::kKind, "000000000002"), two);
        c.change();
        KenoJournal::Write(entry(kKept + 2, 0));
        EXPECT_DOUBLE_EQ(carried()["cash"].get<double>(), c.cash);
        EXPECT_EQ(carried()["rounds"].get<int>(), c.rounds);
        EXPECT_FALSE(engine::Settings::GetRecord(KenoJournal::kKind, "000000000002"));
        EXPECT_EQ(engine::Settings::ListRecords(KenoJournal::kKind).size(), static_cast<std::size_t>(kKept));
    }
    engine::Settings::Close();
}

}  // namespace
