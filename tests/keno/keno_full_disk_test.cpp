// A keno round on a full disk: a start that cannot be stored charges nothing and
// does not play; a settlement that cannot be stored pays nothing now and leaves
// the round open, to be paid once at the next start.
#include <stdlib.h>

#include <filesystem>

#include "KenoTestSupport.h"
#include "keno/KenoJournal.h"
#include "platform/SettingsTestSupport.h"

namespace {

using engine::Settings;

class KenoFullDiskTest : public KenoTest {
protected:
    void SetUp() override {
        KenoTest::SetUp();
        char tmpl[] = "/tmp/amber_keno_full_XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir = tmpl;
        ASSERT_TRUE(Settings::Open(dir.string()));
        Settings::SetFloat("gameCoins", 100);
        Open();
        // A: 2 of 2 on the next draw, a win; the other cards empty.
        const auto drawn = PredictDraw();
        MarkCard(0, {drawn[0], drawn[1]});
        for (int card = 1; card < 4; ++card) MarkCard(card, {});
        T().SetSelectedCard(0);
    }
    void TearDown() override {
        Settings::Close();
        std::filesystem::remove_all(dir);
        KenoTest::TearDown();
    }
    static std::size_t Rounds() { return Settings::ListRecords(KenoJournal::kKind).size(); }
    std::filesystem::path dir;
};

TEST_F(KenoFullDiskTest, ADealThatCannotBeStoredChargesNothingAndDoesNotPlay) {
    FillStore();
    Deal();
    Run(0.5);
    EXPECT_TRUE(KenoTest::Rounds().isGameReadyToStart);
    EXPECT_EQ(GameManager::Credits(), 10000);
    EXPECT_FLOAT_EQ(GameStateManager::Instance()->gameCoins, 100.0f);
    EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), 100.0f);
    EXPECT_EQ(Rounds(), 0u);
    EXPECT_EQ(TextOf("alert/alerttext"), KenoJournal::kRoundNotSaved);
    // With room again the same deal plays and is charged once.
    Settings::SetPageLimit(0);
    Deal();
    ASSERT_TRUE(RunToSettlement());
    ASSERT_EQ(Rounds(), 1u);
    const auto round = KenoJournal::Read(KenoJournal::LastRound());
    ASSERT_TRUE(round && round->settled);
    EXPECT_GT(round->paid, 0);
    EXPECT_EQ(GameManager::Credits(), 10000 - round->charged + round->paid);
}

TEST_F(KenoFullDiskTest, ASettlementThatCannotBeStoredPaysOnceAtTheNextStart) {
    Deal();
    Run(0.5);
    ASSERT_EQ(Rounds(), 1u);
    const std::int64_t charged = GameManager::Credits();
    FillStore();
    ASSERT_TRUE(RunToSettlement());
    // Paid neither in the store nor on the table; the round is still open.
    EXPECT_EQ(GameManager::Credits(), charged);
    EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), static_cast<float>(charged) / 100.0f);
    EXPECT_FALSE(KenoJournal::Read(KenoJournal::LastRound())->settled);
    EXPECT_EQ(TextOf("alert/alerttext"), KenoJournal::kRoundNotSettled);
    // The next start pays it, once.
    Settings::SetPageLimit(0);
    Open();
    const auto round = KenoJournal::Read(KenoJournal::LastRound());
    ASSERT_TRUE(round && round->settled && round->recovered);
    EXPECT_GT(round->paid, 0);
    EXPECT_EQ(GameManager::Credits(), charged + round->paid);
    Open();
    EXPECT_EQ(GameManager::Credits(), charged + round->paid);
}

}  // namespace
