/*
 * Checks the two waiting timers that share the stored "LastButtonOpen" moment: the five-minute
 * chest and the four-hour button. The first tests exercise the pure tick arithmetic and text
 * formatting directly. The fixtures then build small scenes, move engine::Clock by hand and run
 * frames so that the components redraw. Running frames does not move engine::Clock, so elapsed
 * times in these tests are exact. Stored values have to be written before Load, because the first
 * frame already shows the result of reading them.
 */
#include <string>

#include "LobbyTestSupport.h"
#include "lobby/ButtonTimerScript.h"
#include "lobby/ChestClock.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"

using engine::Settings;

// Fractions of a second are cut off, never rounded up: 299.4 s reads 4:59, and 59.99 s reads 59.
// Hours are not padded, while minutes and seconds take two digits, so 3725 s = 3600 + 2 * 60 + 5
// reads 1:02:05s.
TEST(ChestClock, CountdownTexts) {
    struct Case {
        float secondsLeft;
        const char* text;
    };
    const Case cases[] = {
        {299.4f, "0:04:59s"}, {300.0f, "0:05:00s"},  {0.0f, "0:00:00s"},     {0.99f, "0:00:00s"},
        {59.99f, "0:00:59s"}, {3725.0f, "1:02:05s"}, {14399.5f, "3:59:59s"}, {86399.0f, "23:59:59s"},
    };
    for (const auto& c : cases) EXPECT_EQ(chest::CountdownText(c.secondsLeft), c.text) << c.secondsLeft;
}

TEST(ChestClock, ReadyOnlyBelowZero) {
    // An arbitrary moment in ticks of 100 ns. One millisecond is 10,000 ticks, so 300'000 * 10'000
    // ticks is the whole five-minute wait, which is passed as 300000 ms.
    const std::uint64_t open = 1'000'000'000'000ULL;
    // Exactly the whole wait gone: 0 seconds left, not ready yet; one tick's worth of a millisecond later, ready.
    EXPECT_FLOAT_EQ(chest::SecondsLeft(open, open + 300'000ULL * 10'000ULL, 300000.0f), 0.0f);
    EXPECT_FALSE(chest::IsReady(chest::SecondsLeft(open, open + 300'000ULL * 10'000ULL, 300000.0f)));
    EXPECT_TRUE(chest::IsReady(chest::SecondsLeft(open, open + 300'001ULL * 10'000ULL, 300000.0f)));
    // With nothing elapsed the full 300 s remain, so the chest is locked.
    EXPECT_FALSE(chest::IsReady(chest::SecondsLeft(open, open, 300000.0f)));
    // A clock set back before the collection wraps around to a huge elapsed time: ready at once.
    EXPECT_TRUE(chest::IsReady(chest::SecondsLeft(open, open - 10'000'000ULL, 300000.0f)));
}

TEST(ChestClock, ParsesOnlyPlainTickCounts) {
    // The 7 is a marker: a refused text must leave the output as it was, so a caller's earlier
    // value survives a failed parse.
    std::uint64_t v = 7;
    EXPECT_TRUE(chest::ParseTicks("638355968000000000", v));
    EXPECT_EQ(v, 638355968000000000ULL);
    // Signs, trailing letters, leading blanks and exponents are all refused, and so is a 23-digit
    // number, which does not fit in 64 bits.
    for (const char* bad : {"", "-5", "12a", " 12", "1e9", "99999999999999999999999"}) {
        v = 7;
        EXPECT_FALSE(chest::ParseTicks(bad, v)) << bad;
        EXPECT_EQ(v, 7u);
    }
}

// The chest with the lobby's two controls it writes; the wallet pays.
class ChestTest : public LobbyTest {
protected:
    // Builds the timer and a lobby holding just the button and the label, then runs one frame so
    // that both show the state worked out from the store.
    void Load() {
        LoadScene("ChestScene", [] {
            BuildGameStateManager();
            BuildTimer();
            auto* lobby = engine::GameObject::Create("lobby")->AddComponent<LobbyManager>();
            auto* button =
                engine::GameObject::Create("bonusButton", lobby->gameObject())->AddComponent<engine::Button>();
            lobby->bonusButton = button->Self<engine::Button>();
            auto* label = engine::GameObject::Create("rewardText", lobby->gameObject())->AddComponent<engine::Text>();
            label->text = "Collect Now";  // as the lobby scene shows it
            lobby->rewardText = label->Self<engine::Text>();
        });
        Frames(1);
    }
    static std::string Reward() { return TextOf("rewardText"); }
    static bool ButtonOn() { return Get<engine::Button>("bonusButton")->interactable; }
};

// Follows one full round: ready, collected, counting down, ready again. The stored moment is 1000
// s old, well past the 300 s wait, so the chest opens ready. The wallet starts at 25, and one coin
// makes 26.
TEST_F(ChestTest, CollectPaysOneAndCountsDownFiveMinutes) {
    Settings::SetString("LastButtonOpen", std::to_string(TicksAt(kNow - 1000)));
    Load();
    EXPECT_EQ(Reward(), "Collect Now");
    EXPECT_TRUE(ButtonOn());
    EXPECT_EQ(LogCount("BONUS READY TO COLLECT"), 1);
    EXPECT_FALSE(Timer::Instance()->canRunTimer);

    Timer::Instance()->ButtonClick();
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 26.0f);
    // The new balance must be in the store as well as in memory, or the coin would be lost on a
    // restart.
    EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), 26.0f);
    EXPECT_EQ(Settings::GetString("LastButtonOpen"), std::to_string(TicksAt(kNow)));

    // 300 - 0.6 leaves 299.4 s, shown and kept as 299 whole seconds.
    engine::Clock::Advance(0.6);
    Frames(1);
    EXPECT_EQ(Reward(), "0:04:59s");
    EXPECT_FALSE(ButtonOn());
    EXPECT_EQ(Timer::Instance()->timeLeftForBonus, 299);

    // Exactly 300 s gone leaves 0 s: still waiting. The next moment past it, ready.
    engine::Clock::Advance(299.4);
    Frames(1);
    EXPECT_EQ(Reward(), "0:00:00s");
    EXPECT_FALSE(ButtonOn());
    // Ten milliseconds past the wait make the remaining time negative, which is what readiness
    // requires.
    engine::Clock::Advance(0.01);
    Frames(1);
    EXPECT_EQ(Reward(), "Collect Now");
    EXPECT_TRUE(ButtonOn());
    // One message comes from the ready state at load and one from the wait that has just ended.
    EXPECT_EQ(LogCount("BONUS READY TO COLLECT"), 2);
}

// 100 of the 300 seconds are gone, so 200 s, or 3:20, remain. The stored moment must also stay
// unchanged: rewriting it at launch would start the wait again with every restart.
TEST_F(ChestTest, WaitSpansARestart) {
    // Collected 100 s before this launch: the countdown goes on from the stored moment.
    Settings::SetString("LastButtonOpen", std::to_string(TicksAt(kNow - 100)));
    Load();
    EXPECT_EQ(Reward(), "0:03:20s");
    EXPECT_FALSE(ButtonOn());
    EXPECT_EQ(Settings::GetString("LastButtonOpen"), std::to_string(TicksAt(kNow - 100)));
}

// With no usable moment the chest stores the current one and starts a full wait, so neither a new
// player nor a damaged value gets an immediate payout.
TEST_F(ChestTest, FirstLaunchStartsTheWaitAndADamagedValueIsReplaced) {
    Load();
    EXPECT_EQ(Settings::GetString("LastButtonOpen"), std::to_string(TicksAt(kNow)));
    EXPECT_EQ(Reward(), "0:05:00s");

    Fresh();
    Settings::SetString("LastButtonOpen", "yesterday");
    Load();
    EXPECT_EQ(Settings::GetString("LastButtonOpen"), std::to_string(TicksAt(kNow)));
    EXPECT_EQ(LogCount("Stored \"LastButtonOpen\" is not a tick count (\"yesterday\"); the chest's wait starts now"),
              1);
    EXPECT_FALSE(ButtonOn());
}

TEST_F(ChestTest, RegistrationReadsEmptyOnceTheLobbyIsGone) {
    Load();
    ASSERT_NE(Timer::RegisteredLobby(), nullptr);
    // An empty scene replaces the lobby. The timer outlives the change, but its link to the lobby
    // must then read as null rather than point at a destroyed object.
    LoadScene("Elsewhere", [] {});
    EXPECT_NE(Timer::Instance(), nullptr);
    EXPECT_EQ(Timer::RegisteredLobby(), nullptr);
    // The chest still counts and pays with no lobby to write to.
    Timer::Instance()->ButtonClick();
    Frames(2);
    EXPECT_FLOAT_EQ(Wallet().gameCoins, 26.0f);
}

// The 4-hour button sharing the chest's stored moment.
class ButtonTimerTest : public LobbyTest {
protected:
    // Puts the button and its script on one object, with the countdown label as a child.
    void Load() {
        LoadScene("ButtonTimerScene", [] {
            auto* g = engine::GameObject::Create("watchButton");
            g->AddComponent<engine::Button>();
            auto* script = g->AddComponent<ButtonTimerScript>();
            script->chestTimer =
                engine::GameObject::Create("chestTimer", g)->AddComponent<engine::Text>()->Self<engine::Text>();
        });
        Frames(1);
    }
    static bool On() { return Get<engine::Button>("watchButton")->interactable; }
};

// Unlike the chest, this script does not write the missing moment. It counts from the time of
// loading and leaves the key absent. The extra second after four hours is needed because exactly
// zero seconds left still counts as waiting.
TEST_F(ButtonTimerTest, AbsentMomentCountsFromNow) {
    Load();
    EXPECT_FALSE(On());
    EXPECT_EQ(TextOf("chestTimer"), "4:00:00s");
    EXPECT_EQ(LogCount("ButtonTimerScript: \"LastButtonOpen\" is not stored; the wait counts from now"), 1);
    EXPECT_FALSE(Settings::HasKey("LastButtonOpen"));
    engine::Clock::Advance(4 * 3600 + 1);
    Frames(1);
    EXPECT_TRUE(On());
    EXPECT_EQ(TextOf("chestTimer"), "WATCH ADS");
}

// Five hours exceed the four-hour wait, so the button starts enabled. The press must lock it at
// once, before another frame runs, and store the present moment. One hour later three hours
// remain.
TEST_F(ButtonTimerTest, PressLocksForFourHours) {
    Settings::SetString("LastButtonOpen", std::to_string(TicksAt(kNow - 5 * 3600)));
    Load();
    EXPECT_TRUE(On());
    EXPECT_EQ(TextOf("chestTimer"), "WATCH ADS");
    Find("watchButton")->GetComponent<ButtonTimerScript>()->ButtonClick();
    EXPECT_FALSE(On());
    EXPECT_EQ(Settings::GetString("LastButtonOpen"), std::to_string(TicksAt(kNow)));
    engine::Clock::Advance(3600);
    Frames(1);
    EXPECT_EQ(TextOf("chestTimer"), "3:00:00s");
    EXPECT_FALSE(On());
}
