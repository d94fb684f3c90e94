/*
 * Covers the prize wheel from its JSON prize list to the payout. Parsing yields prizes with
 * weights; each showing deals them onto eight slots and fills a list of slot angles, repeated by
 * weight, from which the spin draws its target. The disc then steps round until it rests, and only
 * then does spinnerPrizeIndex leave -1 and allow a collection. Tests therefore go in the order
 * Load, Show, spin to rest, collect or hide, with spare frames between so that the panels finish
 * moving.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "LobbyTestSupport.h"
#include "lobby/Example.h"
#include "lobby/SpinToWin.h"
#include "lobby/SpinToWinManager.h"
#include "platform/Assets.h"
#include "platform/Settings.h"
#include "platform/Tween.h"

using engine::Settings;

namespace {
// Wraps prize entries into a whole document. Any extra field is appended after the list, so it has
// to bring its own leading comma.
std::string Json(const std::string& prizes, const std::string& extra = "") {
    return "{\"prizes\": [" + prizes + "]" + extra + "}";
}
}  // namespace

// The exit mode may be given by name or by number, where 0 means Always. If the field is absent,
// the mode is OnlyAfterSpin.
TEST(SpinToWinConfig, ReadsPrizesAndExitMode) {
    std::string error;
    auto cfg = SpinToWinManager::ParseConfig(
        Json(R"({"prize": "$5", "winWeight": 3}, {"prize": "$10", "winWeight": 0})", R"(, "showPopupOnExit": "Never")"),
        error);
    ASSERT_TRUE(cfg) << error;
    ASSERT_EQ(cfg->prizes.size(), 2u);
    EXPECT_EQ(cfg->prizes[1].prize, "$10");
    EXPECT_EQ(cfg->prizes[0].winWeight, 3);
    EXPECT_EQ(cfg->exit, Exit::Never);
    cfg = SpinToWinManager::ParseConfig(Json(R"({"prize": "$1", "winWeight": 1})", R"(, "showPopupOnExit": 0)"), error);
    ASSERT_TRUE(cfg) << error;
    EXPECT_EQ(cfg->exit, Exit::Always);
    EXPECT_EQ(SpinToWinManager::ParseConfig(Json(R"({"prize": "$1", "winWeight": 1})"), error)->exit,
              Exit::OnlyAfterSpin);
}

TEST(SpinToWinConfig, RefusesBrokenContent) {
    // One winnable prize followed by eight that cannot win. The wheel has eight slots, so a deal
    // from this list could consist of weight-0 prizes alone and leave the spin nothing to draw
    // from. That is why eight such prizes are refused even though the total weight is above 0.
    const std::string eightZeros = [] {
        std::string s = R"({"prize": "$9", "winWeight": 1})";
        for (int i = 0; i < 8; ++i) s += R"(, {"prize": "$1", "winWeight": 0})";
        return s;
    }();
    // Pairs each broken text with its exact message. Prize messages give the entry's position
    // counted from 0, so a bad second entry is reported as prize 1. Negative and very large
    // weights share one range message, and an unknown exit mode is refused rather than replaced by
    // the default.
    const std::pair<std::string, std::string> cases[] = {
        {"{ not json", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {"{}", "\"prizes\" must be a non-empty list"},
        {Json(""), "\"prizes\" must be a non-empty list"},
        {Json(R"({"prize": 5, "winWeight": 1})"), "prize 0: needs a text \"prize\" and a whole number \"winWeight\""},
        {Json(R"({"prize": "$5", "winWeight": 1.5})"),
         "prize 0: needs a text \"prize\" and a whole number \"winWeight\""},
        {Json(R"({"prize": "$1", "winWeight": 1}, {"prize": "five", "winWeight": 1})"),
         "prize 1: \"five\" is not \"$\" followed by a whole number"},
        {Json(R"({"prize": "$-5", "winWeight": 1})"), "prize 0: \"$-5\" is not \"$\" followed by a whole number"},
        {Json(R"({"prize": "$5", "winWeight": -1})"), "prize 0: winWeight must lie between 0 and 10000"},
        {Json(R"({"prize": "$5", "winWeight": 2000000000})"), "prize 0: winWeight must lie between 0 and 10000"},
        {Json(R"({"prize": "$5", "winWeight": 0})"),
         "at least one prize needs a weight above 0, and fewer than 8 prizes may have weight 0"},
        {Json(eightZeros), "at least one prize needs a weight above 0, and fewer than 8 prizes may have weight 0"},
        {Json(R"({"prize": "$5", "winWeight": 1})", R"(, "showPopupOnExit": "Sometimes")"),
         "\"showPopupOnExit\" must be Always, OnlyAfterSpin or Never"},
        {Json(R"({"prize": "$5", "winWeight": 1})", R"(, "showPopupOnExit": 3)"),
         "\"showPopupOnExit\" must be Always, OnlyAfterSpin or Never"},
    };
    for (const auto& [text, expected] : cases) {
        // Declared inside the loop so that a message left by the previous case cannot satisfy this
        // one.
        std::string error;
        EXPECT_FALSE(SpinToWinManager::ParseConfig(text, error)) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

// The shipped list has to load without a single log line, so any complaint about its content fails
// here. A list that cannot be found is reported and replaced by the built-in prizes, so the wheel
// still has something to deal.
TEST(SpinToWinConfig, ShippedListLoadsAndAMissingOneFallsBack) {
    engine::Log::SetQuiet(true);
    engine::Log::StartCapture();
    const auto shipped = SpinToWinManager::LoadConfig("lobby/spin_to_win");
    EXPECT_TRUE(engine::Log::Captured().empty());
    EXPECT_GE(shipped.prizes.size(), 1u);
    const auto fallback = SpinToWinManager::LoadConfig("lobby/no_such_list");
    EXPECT_TRUE(
        engine::Log::Contains("Spin to win: prize list \"lobby/no_such_list\" not found; using the default prizes"));
    EXPECT_EQ(fallback.prizes.size(), SpinToWinManager::DefaultConfig().prizes.size());
    // This is a plain test with no fixture to end the capture, so it does so itself.
    engine::Log::StopCapture();
}

// Dollar signs are dropped wherever they stand, so "$$50$" gives 50. No amount comes back when no
// digits remain, when the rest is not a whole number, or when it exceeds a 32-bit int, as
// 3000000000 does. A result of 0 is a valid amount and differs from no result.
TEST(SpinToWinConfig, PrizeAmounts) {
    EXPECT_EQ(SpinToWinManager::PrizeAmount("$5"), 5);
    EXPECT_EQ(SpinToWinManager::PrizeAmount("$$50$"), 50);
    EXPECT_EQ(SpinToWinManager::PrizeAmount("$0"), 0);
    EXPECT_FALSE(SpinToWinManager::PrizeAmount("$"));
    EXPECT_FALSE(SpinToWinManager::PrizeAmount("$5.5"));
    EXPECT_FALSE(SpinToWinManager::PrizeAmount("$3000000000"));
}

// The wheel on its own, with a given prize list and exit mode, and the sample listener.
class WheelTest : public LobbyTest {
protected:
    // Hands the prizes to the manager directly, without going through ParseConfig, so a test can
    // use any list. The manager is filled in before the wheel is built.
    void Load(std::vector<PrizeElement> prizes, Exit exit = Exit::OnlyAfterSpin) {
        LoadScene("WheelScene", [prizes, exit] {
            BuildGameStateManager();
            auto* m = engine::GameObject::Create("SpinToWinManager")->AddComponent<SpinToWinManager>();
            m->prizeList = prizes;
            m->showPopupOnExit = exit;
            BuildSpinToWin(nullptr);
            engine::GameObject::Create("Example")->AddComponent<Example>();
        });
        Frames(1);
    }
    static SpinToWin& W() { return *SpinToWin::instance; }
    // Runs frames until the wheel rests; false if it never does.
    static bool SpinToRest(int maxFrames = 3000) {
        W().Spin();
        // The index stays at -1 while the disc turns. The frame limit makes a wheel that never
        // rests fail the test instead of hanging it.
        for (int i = 0; i < maxFrames && W().spinnerPrizeIndex < 0; ++i) Frames(1);
        return W().spinnerPrizeIndex >= 0;
    }
    static float DiscAngle() { return Find("spinnerPanel")->transform.rotation; }
};

// With three prizes and eight slots the list is dealt as 3 + 3 + 2. The order is random, so 200
// deals are checked rather than one.
TEST_F(WheelTest, DealRepeatsTheListAndZeroWeightSlotsNeverWin) {
    Load({{"$1", 1}, {"$2", 1}, {"$3", 0}});
    for (int deal = 0; deal < 200; ++deal) {
        SpinToWin::Show();
        const auto& slots = W().finalPrizeList;
        ASSERT_EQ(slots.size(), 8u);
        // Three, three, then two more: each run of three holds every prize once.
        for (int run = 0; run < 2; ++run) {
            std::vector<std::string> seen;
            for (int i = 0; i < 3; ++i) seen.push_back(slots[static_cast<size_t>(run * 3 + i)].prize);
            // Sorted because only the content of a run is fixed, not its order.
            std::sort(seen.begin(), seen.end());
            EXPECT_EQ(seen, (std::vector<std::string>{"$1", "$2", "$3"}));
        }
        // The last two slots come from one unfinished run, so they cannot hold the same prize.
        EXPECT_NE(slots[6].prize, slots[7].prize);
        for (size_t i = 0; i < 8; ++i) EXPECT_EQ(TextOf("spinnerTexts[" + std::to_string(i) + "]"), slots[i].prize);
        // The spin draws from the weighted angles: no entry for a weight-0 slot, one per weight unit otherwise.
        int weight = 0;
        for (size_t i = 0; i < 8; ++i) {
            // Every slot has its own angle, so counting that angle counts the slot's entries. The
            // list holds unchanged copies of the angles, which makes the exact float comparison
            // valid.
            const auto n = std::count(W().weightedPrizeList.begin(), W().weightedPrizeList.end(), W().finalAngles[i]);
            EXPECT_EQ(n, slots[i].winWeight);
            weight += slots[i].winWeight;
        }
        // The entries together equal the weights dealt. If the last two slots are $1 and $3, for
        // example, there are three $1 and two $2 slots of weight 1, hence 5 entries.
        EXPECT_EQ(static_cast<int>(W().weightedPrizeList.size()), weight);
    }
}

// The seed is set before Load so that deals and spins repeat from run to run. Each of the 120
// rounds spins the real wheel and compares the resting angle and the shown prize with the slot
// that won.
TEST_F(WheelTest, SeededSpinsFollowTheWeightsAndNeverLandOnWeightZero) {
    engine::Random::Seed(2024);
    Load({{"$1", 3}, {"$2", 1}, {"$3", 0}});
    std::map<std::string, int> wins;
    const int spins = 120;
    for (int i = 0; i < spins; ++i) {
        SpinToWin::Show();
        ASSERT_TRUE(SpinToRest()) << "spin " << i;
        const auto idx = static_cast<size_t>(W().spinnerPrizeIndex);
        EXPECT_FLOAT_EQ(DiscAngle(), W().finalAngles[idx]);
        EXPECT_EQ(TextOf("wonPrizeText"), W().finalPrizeList[idx].prize);
        ++wins[W().finalPrizeList[idx].prize];
        Frames(15);  // the panels settle before the next showing
    }
    EXPECT_EQ(wins["$3"], 0);
    // Weight 3 against 1 per dealt slot (and $1 holds as many slots as $2 or one more).
    EXPECT_GT(wins["$1"], 2 * wins["$2"]);
    EXPECT_GT(wins["$2"], 0);
}

// Draws straight from the weighted list without turning the disc, which makes 20000 fresh deals
// affordable. Five prizes on eight slots mean that some weight-0 prizes appear in every deal.
TEST_F(WheelTest, ManySeededDrawsNeverPickAWeightZeroSlot) {
    engine::Random::Seed(99);
    Load({{"$1", 5}, {"$2", 2}, {"$5", 1}, {"$50", 0}, {"$100", 0}});
    int zeroWins = 0, draws = 0;
    for (int i = 0; i < 20000; ++i) {
        W().PopulatPrizes();
        const float angle = W().weightedPrizeList[static_cast<size_t>(
            engine::Random::Range(0, static_cast<int>(W().weightedPrizeList.size())))];
        for (size_t s = 0; s < 8; ++s) {
            if (W().finalAngles[s] != angle) continue;
            ++draws;
            if (W().finalPrizeList[s].winWeight == 0) ++zeroWins;
        }
    }
    // One match per draw on the whole: an angle belonging to no slot would lower the count, and
    // one shared by two slots would raise it.
    EXPECT_EQ(draws, 20000);
    EXPECT_EQ(zeroWins, 0);
}

// Sets the spin's state by hand in place of Spin, so that the target is known and not drawn at
// random.
TEST_F(WheelTest, StepsUntilTheLimitThenOnToTheTarget) {
    Load({{"$1", 1}});
    SpinToWin::Show();
    // After 24 steps of -45 degrees the disc is back on slot 0; the target is two steps further.
    W().spinned = true;
    W().limitRotateCount = 24;
    // Slot angles are 22.5 + 45 * index, so this is slot 6. From slot 0 at 22.5 the disc steps to
    // 337.5 and then to 292.5, which makes 24 + 2 = 26 steps in all.
    W().finalPrizeAngle = 292.5f;
    W().Rotate();
    for (int i = 0; i < 3000 && W().spinnerPrizeIndex < 0; ++i) Frames(1);
    EXPECT_EQ(W().rotateCounts, 26);
    EXPECT_EQ(W().spinnerPrizeIndex, 6);
    EXPECT_FLOAT_EQ(DiscAngle(), 292.5f);
    // Each step is 0.3 frame-durations longer than the one before.
    EXPECT_NEAR(W().spinDur, 0.001f + 26 * 0.3f / 60.0f, 1e-4);
    // Gives the panels time to reach their resting places once the disc has stopped.
    Frames(20);
    EXPECT_FLOAT_EQ(Find("spinner")->transform.anchoredPosition.y, 150.0f);
    EXPECT_FLOAT_EQ(Find("collectPanelRect")->transform.anchoredPosition.y, -450.0f);
}

// 25 coins plus 2 * 5 make 35, and three attempts to collect pay only once.
TEST_F(WheelTest, DoubledCollectPaysTwiceThePrizeOnce) {
    Settings::SetString("DayOfLastPlayedTs", std::to_string(kNow - 90000));
    Load({{"$5", 1}});
    SpinToWin::Show();
    ASSERT_TRUE(SpinToRest());
    Frames(15);
    // Moves the clock between spin and collection, so the stored time shows that the next wait
    // counts from the collection and not from the spin.
    engine::Clock::Advance(10);
    Tap("collectDoubleButton");
    // The buttons stay under the pointer while the panel closes: a second press pays nothing.
    Tap("collectDoubleButton");
    W().Collect(false);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 35.0f);
    EXPECT_EQ(Settings::GetString("DayOfLastPlayedTs"), std::to_string(kNow + 10));
    EXPECT_EQ(Wallet().lastTime, kNow + 10);
    // The claim is announced once, with the undoubled prize text, even though twice the amount was
    // paid.
    EXPECT_EQ(LogCount("prize claimed: $5"), 1);
    EXPECT_EQ(LogCount("prize claimed index: " + std::to_string(W().spinnerPrizeIndex)), 1);
    Frames(20);
    EXPECT_FALSE(Find("spinToWinBG")->activeSelf());
    EXPECT_EQ(LogCount("Spin To Win Closed"), 1);
    EXPECT_EQ(LogCount("Spin Started"), 1);
    EXPECT_EQ(LogCount("Spinned"), 1);
}

// The first attempt comes before any spin and the second while the disc is still turning. Both are
// refused with a message, and no play time is stored, so a refused attempt does not start the wait
// for the next spin.
TEST_F(WheelTest, CollectBeforeRestPaysNothing) {
    Load({{"$5", 1}});
    SpinToWin::Show();
    W().Collect(true);
    W().Spin();
    W().Collect(false);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 25.0f);
    EXPECT_EQ(LogCount("Spin to win: nothing to collect before the wheel has come to rest"), 2);
    EXPECT_FALSE(Settings::HasKey("DayOfLastPlayedTs"));
}

// Covers each exit mode before and after a spin. When the popup is due, Hide leaves the wheel open
// behind it; otherwise the wheel closes straight away. The caption depends on whether there is a
// prize to claim.
TEST_F(WheelTest, ExitModes) {
    struct Case {
        Exit mode;
        bool spin;
        bool popup;
        const char* caption;
    };
    const Case cases[] = {
        {Exit::Never, false, false, ""},         {Exit::Never, true, false, ""},
        {Exit::OnlyAfterSpin, false, false, ""}, {Exit::OnlyAfterSpin, true, true, "CLAIM"},
        {Exit::Always, false, true, "CANCEL"},   {Exit::Always, true, true, "CLAIM"},
    };
    for (const auto& c : cases) {
        Fresh();
        // The wheel's events are static and outlast a scene, so listeners from the previous case
        // are removed before new ones subscribe.
        ClearWheelEvents();
        // Starts a new capture for every case, because the close message is counted per case.
        engine::Log::StartCapture();
        Load({{"$2", 1}}, c.mode);
        SpinToWin::Show();
        if (c.spin) {
            ASSERT_TRUE(SpinToRest());
        }
        Frames(15);
        SpinToWin::Hide();
        Frames(20);
        const std::string where = std::to_string(static_cast<int>(c.mode)) + (c.spin ? " after spin" : " before spin");
        EXPECT_EQ(Find("confirmExitPopup")->activeSelf(), c.popup) << where;
        EXPECT_EQ(Find("spinToWinBG")->activeSelf(), c.popup) << where;
        if (c.popup) {
            EXPECT_EQ(TextOf("claimButtonText"), c.caption) << where;
        }
        // Showing the popup is not a close yet, so the event must not have been raised.
        EXPECT_EQ(LogCount("Spin To Win Closed"), c.popup ? 0 : 1) << where;
    }
}

// Walks through the popup's three outcomes in one scene: cancel and stay, claim and close, leave
// without a spin. The claim pays the plain prize, 25 + 4 = 29.
TEST_F(WheelTest, PopupButtonsLeaveClaimOrCancel) {
    Load({{"$4", 1}}, Exit::Always);
    SpinToWin::Show();
    Frames(15);
    SpinToWin::Hide();
    Frames(15);
    Tap("claimPopupButton");  // CANCEL: the wheel stays open
    EXPECT_FALSE(Find("confirmExitPopup")->activeSelf());
    EXPECT_TRUE(Find("spinToWinBG")->activeSelf());

    ASSERT_TRUE(SpinToRest());
    Frames(15);
    SpinToWin::Hide();
    Frames(15);
    Tap("claimPopupButton");  // CLAIM: collects undoubled and closes
    Frames(20);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 29.0f);
    EXPECT_FALSE(Find("spinToWinBG")->activeSelf());

    SpinToWin::Show();
    Frames(15);
    SpinToWin::Hide();
    Frames(15);
    Tap("closePopupButton");  // leave before the spin
    Frames(20);
    EXPECT_FALSE(Find("spinToWinBG")->activeSelf());
    // The claim and the early leave each close the wheel once; CANCEL does not count.
    EXPECT_EQ(LogCount("Spin To Win Closed"), 2);
}

// Closing the wheel while it turns must not leave the old spin running into the next showing,
// where it would move the disc a second time.
TEST_F(WheelTest, ClosedMidSpinTheNextShowingStillComesToRest) {
    Load({{"$1", 1}, {"$2", 1}}, Exit::Never);
    SpinToWin::Show();
    W().Spin();
    // Three frames are enough to start the disc but not to bring it to rest.
    Frames(3);
    SpinToWin::Hide();
    Frames(20);
    EXPECT_FALSE(Find("spinToWinBG")->activeSelf());
    EXPECT_EQ(LogCount("Spin To Win Closed"), 1);
    // Restarts the capture so that only the second showing's messages are counted.
    engine::Log::StartCapture();
    SpinToWin::Show();
    // Back on a slot angle, 22.5 + 45 k.
    EXPECT_NEAR(std::fmod(SpinToWin::NormalizedAngle(DiscAngle() - 22.5f), 45.0f), 0.0f, 1e-3);
    EXPECT_EQ(W().spinnerPrizeIndex, -1);
    ASSERT_TRUE(SpinToRest());
    // Only this showing's spin turns the disc: it stays on the slot it came to rest on.
    const auto rested = static_cast<size_t>(W().spinnerPrizeIndex);
    // Remembers the step count at rest. The 300 frames that follow would expose a step still
    // pending from the abandoned spin, as a changed angle or count.
    const int steps = W().rotateCounts;
    Frames(300);
    EXPECT_FLOAT_EQ(DiscAngle(), W().finalAngles[rested]);
    EXPECT_EQ(W().rotateCounts, steps);
    EXPECT_EQ(LogCount("Spinned"), 1);
    W().Collect(false);
    EXPECT_FLOAT_EQ(Wallet().gameCoins,
                    25.0f + static_cast<float>(*SpinToWinManager::PrizeAmount(W().finalPrizeList[rested].prize)));
}

// Ten prizes compete for eight slots, so the dealt prizes differ as well as their order. Three of
// the ten have weight 0, so a deal yields 5 to 7 entries. A list carried over without clearing
// would hold at least 10 after a second deal and break the limit of 8.
TEST_F(WheelTest, SecondShowingDealsAfresh) {
    Load({{"$1", 1},
          {"$2", 0},
          {"$3", 1},
          {"$4", 0},
          {"$5", 1},
          {"$6", 0},
          {"$7", 1},
          {"$8", 1},
          {"$9", 1},
          {"$10", 1}});
    SpinToWin::Show();
    const auto first = W().weightedPrizeList;
    bool differed = false;
    // Two deals can be equal by chance, so up to 20 showings are allowed before the test fails.
    for (int i = 0; i < 20 && !differed; ++i) {
        SpinToWin::Show();
        differed = W().weightedPrizeList != first;
        // Never more entries than the eight slots just dealt can hold.
        EXPECT_LE(W().weightedPrizeList.size(), 8u);
    }
    EXPECT_TRUE(differed);
}
