// The real table against the model: every paid round the table plays, its free
// rounds included, pays what the model pays on the same cards and balls.
#include "KenoTestSupport.h"
#include "keno/KenoSimulation.h"

namespace {

struct Layout {
    int cards, marks;
};

class TableAgainstModel : public KenoTest, public ::testing::WithParamInterface<Layout> {};

TEST_P(TableAgainstModel, EveryPaidRoundPaysWhatTheModelPays) {
    keno::RunSetup setup;
    setup.cards = GetParam().cards;
    setup.marks = GetParam().marks;
    setup.bet = 3;
    setup.seed = 77;
    keno::Tally tally;
    std::string why;
    ASSERT_TRUE(keno::PlayRounds(setup, 400, tally, why)) << why;
    EXPECT_EQ(tally.rounds, 400);
    EXPECT_GT(tally.awards, 0) << "no bonus met; pick another seed";
    EXPECT_GT(tally.paid, 0);
}

// Two marks award often (the bonus is most of their return), four cards of ten pay widely.
INSTANTIATE_TEST_SUITE_P(Layouts, TableAgainstModel, ::testing::Values(Layout{1, 2}, Layout{4, 10}));

// A table that settles by other rules than the model is caught: the table's
// paytable changed under a round that was decided with the old one.
TEST_F(KenoTest, ATableThatPaysOtherThanTheModelIsCaught) {
    engine::Settings::Close();
    keno::TableDriver driver(keno::TableDriver::kFastForward);
    std::string why;
    ASSERT_TRUE(driver.Ready(why)) << why;
    driver.MarkCards(4, 2);
    driver.KeepFunded(4);
    bool caught = false;
    for (int round = 0; round < 50 && !caught; ++round) {
        const KenoPaytable saved = *driver.table().paytable;
        keno::TableDriver::Round r;
        ASSERT_TRUE(driver.PlayPaidRound(r));
        ASSERT_TRUE(driver.AgreedWithModel(why)) << why;
        if (r.paid == 0) continue;
        // The same round checked against a table that pays one coin more for two of two.
        std::string text = R"({"data":[{"hits":"2","win":")" + std::to_string(*saved.Pay(2, 2) + 1) + R"("})";
        for (int m = 3; m <= 10; ++m) text += R"(,{"hits":"1","win":"0"})";
        driver.table().paytable = KenoPaytable::Parse(text + "]}").table;
        caught = !driver.AgreedWithModel(why);
        EXPECT_NE(why.find("the table played"), std::string::npos) << why;
    }
    EXPECT_TRUE(caught);
}

}  // namespace
