// Draws a player can check: the seal shown before a round, the seeds kept with
// it, and `amberdraw verify` recomputing the balls from them.
#include <gmock/gmock.h>

#include <cmath>

#include "CommandRun.h"
#include "KenoTestSupport.h"
#include "keno/DrawStatistics.h"
#include "keno/KenoJournal.h"
#include "keno/VerifiableDraw.h"

namespace {

using ::testing::ElementsAre;

constexpr const char* kSeed = "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f";

// Worked out apart from the game, with Python's hashlib and hmac, as
// docs/verifying-draws.md tells a player to.
TEST(VerifiableDrawTest, GivesWhatTheDerivationGivesElsewhere) {
    EXPECT_EQ(VerifiableDraw::Fingerprint(kSeed), "630dcd2966c4336691125448bbb25b4ff412a49c732db2c8abc1b8581bd710dd");
    EXPECT_THAT(VerifiableDraw::Balls({kSeed, "player-1", 7}),
                ElementsAre(58, 33, 57, 40, 60, 28, 29, 2, 67, 68, 44, 23, 35, 11, 80, 36, 37, 1, 34, 13));
    EXPECT_EQ(VerifiableDraw::Fingerprint("00"), "") << "not a seed";
    EXPECT_EQ(VerifiableDraw::Fingerprint(std::string(63, 'a') + "g"), "");
}

// Each choice among `count` values gets the same number of the 256 byte values;
// the few left over are skipped. A plain modulo would give the low values one byte more.
TEST(VerifiableDrawTest, EveryChoiceHasTheSameShareOfBytes) {
    for (int count : {3, 7, 19, 61, 80}) {
        SCOPED_TRACE(count);
        std::vector<int> bytes(static_cast<std::size_t>(count), 0);
        int skipped = 0;
        for (int b = 0; b < 256; ++b) {
            const int c = VerifiableDraw::Choice(b, count);
            if (c < 0)
                ++skipped;
            else
                ++bytes[static_cast<std::size_t>(c)];
        }
        EXPECT_EQ(skipped, 256 % count);
        for (int n : bytes) EXPECT_EQ(n, 256 / count);
    }
}

TEST(VerifiableDrawTest, UpperTailOfChiSquare) {
    struct Case {
        double x;
        int degrees;
        double tail;
    };
    for (const Case& c : {Case{0, 79, 1}, Case{2, 2, std::exp(-1.0)}, Case{6.635, 1, 0.01}, Case{100.749, 79, 0.05},
                          Case{79, 79, 0.47884}, Case{150, 79, 2.5506e-6}})
        EXPECT_NEAR(DrawStatistics::UpperTail(c.x, c.degrees), c.tail, c.tail * 0.02 + 1e-5) << c.x << " " << c.degrees;
}

// A million derived draws: each number as often as the others, and the first
// ball, where a modulo would favour 1 to 16 by a third, uniform too.
TEST(VerifiableDrawTest, AMillionDerivedDrawsAreUniform) {
    constexpr int kDraws = 1'000'000;
    const std::string seed = VerifiableDraw::Fingerprint(kSeed);  // any 64 hex digits
    DrawStatistics all;
    std::array<int, 81> first{};
    for (int d = 1; d <= kDraws; ++d) {
        const KenoModel::Balls b = VerifiableDraw::Balls({seed, "uniform", d});
        all.Add(b);
        ++first[static_cast<std::size_t>(b[0])];
    }
    all.Evaluate();
    EXPECT_GT(all.pValue, 1e-3) << "chi-square " << all.chiSquare;
    double x = 0;
    for (int n = 1; n <= 80; ++n)
        x += std::pow(first[static_cast<std::size_t>(n)] - kDraws / 80.0, 2) / (kDraws / 80.0);
    EXPECT_GT(DrawStatistics::UpperTail(x, 79), 1e-3) << "chi-square of the first ball " << x;
}

// The scaled statistic has the law it claims: over many runs of fair draws
// about 5% fall under p = 0.05, and one number drawn too often is caught.
TEST(VerifiableDrawTest, TheUniformityTestHasItsSizeAndCatchesABias) {
    int rejected = 0;
    constexpr int kRuns = 400;
    for (int r = 0; r < kRuns; ++r) {
        DrawStatistics s;
        for (int d = 1; d <= 100; ++d) s.Add(VerifiableDraw::Balls({kSeed, "run" + std::to_string(r), d}));
        s.Evaluate();
        if (s.pValue < 0.05) ++rejected;
    }
    EXPECT_NEAR(rejected, kRuns * 0.05, 12);

    DrawStatistics biased;
    for (int d = 1; d <= 1000; ++d) {
        KenoModel::Balls b = VerifiableDraw::Balls({kSeed, "bias", d});
        // Number 80 slipped into every other draw in place of its first ball.
        if (d % 2 && std::find(b.begin(), b.end(), 80) == b.end()) b[0] = 80;
        biased.Add(b);
    }
    biased.Evaluate();
    EXPECT_LT(biased.pValue, 1e-6);
}

// In a free round a marked last ball moves once per card that marks it, each
// move read on from the same bytes: what a checker without the cards tries.
TEST(VerifiableDrawTest, FreeRoundMovesReadOnInTheSameBytes) {
    const VerifiableDraw::Seeds seeds{kSeed, "p", 3};
    const KenoModel::Balls plain = VerifiableDraw::Balls(seeds);
    for (int marking = 0; marking <= 4; ++marking) {
        KenoModel::Cards cards;
        for (int c = 0; c < marking; ++c) cards[static_cast<std::size_t>(c)] = {plain[19], plain[19] % 80 + 1};
        const KenoModel::Balls dropped = VerifiableDraw::Balls(seeds, cards, 5);
        EXPECT_EQ(dropped, VerifiableDraw::BallsMoved(seeds, marking)) << marking;
        EXPECT_EQ(std::set<int>(dropped.begin(), dropped.end()), std::set<int>(plain.begin(), plain.end()));
    }
    KenoModel::Cards four;
    for (auto& c : four) c = {plain[19]};
    EXPECT_EQ(VerifiableDraw::Balls(seeds, four, 0), plain) << "a paid round moves nothing";
}

std::string Join(const KenoModel::Balls& balls) {
    std::string s;
    for (auto n : balls) s += (s.empty() ? "" : ",") + std::to_string(n);
    return s;
}

class VerifiableTableTest : public KenoTest {
protected:
    // One paid round on the table; its record.
    KenoJournal::Entry PlayOne() {
        Deal();
        EXPECT_TRUE(RunToSettlement());
        auto e = KenoJournal::Read(KenoJournal::LastRound());
        EXPECT_TRUE(e.has_value());
        return e.value_or(KenoJournal::Entry{});
    }
};

// The seal on show before a round is the fingerprint of the seed the round was
// drawn from; the seed is kept with the round, and the next round has a new one.
TEST_F(VerifiableTableTest, TheSealShownBeforeTheRoundIsItsSeedsFingerprint) {
    Open();
    const std::string shown = TextOf("fingerprintText");
    ASSERT_EQ(shown.size(), VerifiableDraw::kShortFingerprint);
    EXPECT_EQ(TextOf("drawSealCaption"), "NEXT DRAW SEAL");
    const auto predicted = PredictDraw();
    Deal();
    Run(2);
    EXPECT_EQ(TextOf("fingerprintText"), shown) << "on show while its round plays";
    EXPECT_EQ(TextOf("drawSealCaption"), "SEAL OF THIS DRAW");
    ASSERT_TRUE(RunToSettlement());
    EXPECT_EQ(TextOf("drawSealCaption"), "NEXT DRAW SEAL");
    const KenoJournal::Entry e = KenoJournal::Read(KenoJournal::LastRound()).value();
    EXPECT_EQ(e.fingerprint.substr(0, shown.size()), shown);
    EXPECT_EQ(VerifiableDraw::Fingerprint(e.serverSeed), e.fingerprint);
    EXPECT_EQ(std::vector<std::int32_t>(e.play.balls.begin(), e.play.balls.end()), predicted);
    EXPECT_EQ(VerifiableDraw::Balls({e.serverSeed, e.playerSeed, e.round}), e.play.balls);
    EXPECT_EQ(e.playerSeed, engine::Settings::GetString(KenoGameManager::kPlayerSeedKey)) << "made once and kept";

    const std::string next = TextOf("fingerprintText");
    EXPECT_NE(next, shown);
    const KenoJournal::Entry second = PlayOne();
    EXPECT_EQ(second.fingerprint.substr(0, next.size()), next);
    EXPECT_NE(second.serverSeed, e.serverSeed);
    EXPECT_EQ(second.playerSeed, e.playerSeed);
}

// Free rounds are committed like paid ones: each has a seed of its own, sealed
// before it, and its balls as dropped come from its seeds and cards.
TEST_F(VerifiableTableTest, FreeRoundsAreDrawnFromSeedsOfTheirOwn) {
    Open();
    const auto drawn = PredictDraw();
    const auto off = NotIn(drawn, 3);
    MarkCard(0, {drawn[19], drawn[0]});  // 2 of 2 with the last ball: the free rounds
    MarkCard(1, {off[0], off[1], off[2]});
    MarkCard(2, {});
    MarkCard(3, {});
    T().SetSelectedCard(0);
    Deal();
    ASSERT_TRUE(RunToSettlement());
    const auto records = engine::Settings::ListRecords(KenoJournal::kKind);
    ASSERT_EQ(records.size(), 13u) << "the paid round and its 12 free rounds";
    std::set<std::string> seeds;
    for (const auto& [id, text] : records) {
        std::string why;
        const auto e = KenoJournal::Parse(text, why);
        ASSERT_TRUE(e) << why;
        SCOPED_TRACE(e->round);
        EXPECT_EQ(VerifiableDraw::Fingerprint(e->serverSeed), e->fingerprint);
        seeds.insert(e->serverSeed);
        const VerifiableDraw::Seeds s{e->serverSeed, e->playerSeed, e->round};
        EXPECT_EQ(VerifiableDraw::Balls(s, e->play.cards, e->play.freeSpins), e->play.balls);
        int moves = -1;
        for (int k = 0; k <= 4 && moves < 0; ++k)
            if (VerifiableDraw::BallsMoved(s, k) == e->play.balls) moves = k;
        EXPECT_GE(moves, 0) << "what verify accepts without the cards";
    }
    EXPECT_EQ(seeds.size(), 13u);
}

// `verify` accepts a round the table played and refuses it with any part changed.
TEST_F(VerifiableTableTest, VerifyAcceptsARealRoundAndRefusesAChangedOne) {
    Open();
    const KenoJournal::Entry e = PlayOne();
    KenoModel::Balls changedBall = e.play.balls;
    changedBall[4] = changedBall[4] % 80 + 1;
    if (std::count(changedBall.begin(), changedBall.end(), changedBall[4]) > 1)
        std::swap(changedBall[4], changedBall[5]);
    KenoModel::Balls swapped = e.play.balls;
    std::swap(swapped[0], swapped[1]);
    std::string otherSeed = e.serverSeed;
    otherSeed[10] = otherSeed[10] == '0' ? '1' : '0';
    std::string otherPrint = e.fingerprint.substr(0, 16);
    otherPrint[3] = otherPrint[3] == 'a' ? 'b' : 'a';
    struct Case {
        const char* what;
        std::string seed, print, player;
        std::int64_t round;
        std::string balls;
        int status;
    };
    const std::string print = e.fingerprint.substr(0, 16);
    const Case cases[] = {
        {"the round as played", e.serverSeed, print, e.playerSeed, e.round, Join(e.play.balls), 0},
        {"the full fingerprint", e.serverSeed, e.fingerprint, e.playerSeed, e.round, Join(e.play.balls), 0},
        {"a changed ball", e.serverSeed, print, e.playerSeed, e.round, Join(changedBall), 1},
        {"two balls swapped", e.serverSeed, print, e.playerSeed, e.round, Join(swapped), 1},
        {"another server seed", otherSeed, print, e.playerSeed, e.round, Join(e.play.balls), 1},
        {"another fingerprint", e.serverSeed, otherPrint, e.playerSeed, e.round, Join(e.play.balls), 1},
        {"another player seed", e.serverSeed, print, e.playerSeed + "x", e.round, Join(e.play.balls), 1},
        {"another round", e.serverSeed, print, e.playerSeed, e.round + 1, Join(e.play.balls), 1},
        {"19 balls", e.serverSeed, print, e.playerSeed, e.round,
         Join(e.play.balls).substr(0, Join(e.play.balls).rfind(',')), 2},
        {"a short fingerprint", e.serverSeed, print.substr(0, 8), e.playerSeed, e.round, Join(e.play.balls), 2},
        {"a ball twice", e.serverSeed, print, e.playerSeed, e.round,
         Join(e.play.balls).substr(0, Join(e.play.balls).rfind(',')) + "," + std::to_string(e.play.balls[0]), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto r = amber_test::RunAmberdraw("verify --server-seed " + c.seed + " --fingerprint " + c.print +
                                                " --player-seed " + c.player + " --round " + std::to_string(c.round) +
                                                " --balls " + c.balls);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.status == 0) {
            EXPECT_THAT(r.out, ::testing::HasSubstr("balls of round " + std::to_string(e.round) + ": "));
        }
        if (c.status == 2) {
            EXPECT_THAT(r.err, ::testing::StartsWith("amberdraw verify: "));
        }
    }
}

// A stored player seed that is not one is left alone, with a warning; the round
// is still drawn from a seed that verifies.
TEST_F(VerifiableTableTest, AStoredPlayerSeedThatIsNotOneChangesNothing) {
    engine::Settings::SetString(KenoGameManager::kPlayerSeedKey, "two words");
    Open();
    const KenoJournal::Entry e = PlayOne();
    EXPECT_EQ(engine::Settings::GetString(KenoGameManager::kPlayerSeedKey), "two words");
    EXPECT_TRUE(
        engine::Log::Contains("The player seed \"two words\" is not 1 to 64 letters, digits, \"-\" or \"_\"; a random "
                              "one serves this round"));
    EXPECT_TRUE(VerifiableDraw::ValidPlayerSeed(e.playerSeed));
    EXPECT_EQ(VerifiableDraw::Balls({e.serverSeed, e.playerSeed, e.round}), e.play.balls);
}

// `history` prints the stored rounds newest first, as played; the check line it
// prints for a round passes; a record it cannot read is named and left out.
TEST_F(VerifiableTableTest, HistoryPrintsTheStoredRoundsAndTheirChecks) {
    char tmpl[] = "/tmp/amber_history_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl;
    ASSERT_TRUE(engine::Settings::Open(dir));
    Open();
    const KenoJournal::Entry first = PlayOne();
    const KenoJournal::Entry second = PlayOne();
    engine::Settings::PutRecord(KenoJournal::kKind, "000000000003", "{\"round\":3}");
    engine::Engine::Reset();
    engine::Settings::Close();

    const auto r = amber_test::RunAmberdraw("history --json --data-dir " + dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.err, ::testing::HasSubstr("Keno round record 000000000003 cannot be shown"));
    const auto rounds = nlohmann::json::parse(r.out);
    ASSERT_EQ(rounds.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        const KenoJournal::Entry& e = i == 0 ? second : first;
        const auto& j = rounds[i];
        EXPECT_EQ(j["round"], e.round);
        EXPECT_EQ(j["balls"].get<std::vector<int>>(), std::vector<int>(e.play.balls.begin(), e.play.balls.end()));
        EXPECT_EQ(j["lastBall"], e.play.balls[19]);
        EXPECT_EQ(j["serverSeed"], e.serverSeed);
        EXPECT_EQ(j["fingerprint"], e.fingerprint);
        EXPECT_EQ(j["playerSeed"], e.playerSeed);
        ASSERT_EQ(e.wins.size(), 4u);
        const std::vector<std::int32_t> balls(e.play.balls.begin(), e.play.balls.end());
        for (std::size_t c = 0; c < 4; ++c) {
            const std::vector<int> marks(e.play.cards[c].begin(), e.play.cards[c].end());
            EXPECT_EQ(j["cards"][c]["hits"], HitsOf(marks, balls));
            EXPECT_EQ(j["cards"][c]["win"], e.wins[c]);
        }
    }

    const auto text = amber_test::RunAmberdraw("history --data-dir " + dir);
    ASSERT_EQ(text.status, 0);
    const auto at = text.out.find("check: amberdraw ");
    ASSERT_NE(at, std::string::npos) << text.out;
    const std::string check = text.out.substr(at + 17, text.out.find('\n', at) - at - 17);
    EXPECT_EQ(amber_test::RunAmberdraw(check).status, 0) << check;
    std::filesystem::remove_all(dir);
}

}  // namespace
