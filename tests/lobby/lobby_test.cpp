/*
 * Runs the real lobby scene and checks its readouts, its once-a-second refresh and the ways out of
 * it, to a table or to a mini-game. Values stored before Load decide the first readouts. Later
 * label changes depend on the lobby's frame timer, while the countdowns measure engine::Clock, so
 * a test has to move the clock and also run enough frames for a refresh.
 */
#include <string>

#include "LobbyTestSupport.h"
#include "lobby/LobbyManager.h"
#include "lobby/LobbyScene.h"
#include "lobby/Timer.h"
#include "platform/Settings.h"

using engine::Settings;

class LobbySceneTest : public LobbyTest {
protected:
    void Load() {
        LoadScene("Lobby", lobby::BuildLobbyScene);
        Frames(1);
    }
    // Usable only while the lobby scene is loaded: after a scene change the registered lobby is
    // null.
    static LobbyManager& L() { return *Timer::RegisteredLobby(); }
};

TEST_F(LobbySceneTest, CreditsTruncateToWholeCoins) {
    struct Case {
        float cash;
        int index;
        const char* cashText;
        const char* credits;
    };
    const Case cases[] = {{25, 2, "CASH: $25.00", "CREDITS 100"},
                          {0.30f, 2, "CASH: $0.30", "CREDITS 1"},
                          {0.65f, 1, "CASH: $0.65", "CREDITS 13"},
                          {7.5f, 3, "CASH: $7.50", "CREDITS 7"}};
    for (const auto& c : cases) {
        Fresh();
        Settings::SetFloat("gameCoins", c.cash);
        Settings::SetInt("defaultCoins", c.index);
        Load();
        EXPECT_EQ(TextOf("coinsText"), c.cashText);
        EXPECT_EQ(TextOf("creditsText"), c.credits) << c.cash;
    }
}

TEST_F(LobbySceneTest, RefreshesOnceASecondCarryingTheRemainder) {
    Load();
    L().timer = 0;
    // The marker text stays until a refresh overwrites it, which shows whether one has run.
    Get<engine::Text>("spinTime")->text = "stale";
    // One long frame refreshes once and keeps the 1.5 s beyond the period.
    Frames(1, 2.5);
    EXPECT_EQ(TextOf("spinTime"), "Collect");
    EXPECT_FLOAT_EQ(L().timer, 1.5f);
    Get<engine::Text>("spinTime")->text = "stale";
    Get<engine::Text>("dailyTime")->text = "stale";
    // The carried 1.5 s already exceeds the period, so a single ordinary frame refreshes again and
    // leaves 0.5 s plus that frame's 1/60 s.
    Frames(1);
    EXPECT_EQ(TextOf("spinTime"), "Collect");
    EXPECT_EQ(TextOf("dailyTime"), "Collect");
    EXPECT_NEAR(L().timer, 0.5f + 1.0f / 60, 1e-5);
    Get<engine::Text>("spinTime")->text = "stale";
    // 29 more frames bring the timer only to about 0.5 + 30/60 = 1 s, and no further refresh is
    // expected yet.
    Frames(29);
    EXPECT_EQ(TextOf("spinTime"), "stale");
}

// The wheel's wait is 86400 s. At exactly that age zero seconds remain and the button stays
// locked; one second later it opens.
TEST_F(LobbySceneTest, WheelCountdownFollowsTheStoredCollection) {
    Settings::SetString("DayOfLastPlayedTs", std::to_string(kNow - 86400));
    Load();
    // 61 frames last just over a second, enough for one refresh of the label.
    Frames(61);
    EXPECT_EQ(TextOf("spinTime"), "0:00:00s");
    EXPECT_FALSE(Get<engine::Button>("spinButton")->interactable);
    engine::Clock::Advance(1);
    Frames(60);
    EXPECT_EQ(TextOf("spinTime"), "Collect");
    EXPECT_TRUE(Get<engine::Button>("spinButton")->interactable);
}

TEST_F(LobbySceneTest, BannerPicksTheThemeAndLoadsTheTable) {
    // The tap loads a scene by name, so an empty one is registered under "keno" to stand for the
    // table.
    engine::SceneManager::Register("keno", [] {});
    Load();
    Tap("bannerButton[2]");
    EXPECT_EQ(Wallet().gameType, CurrentGameType::kTensOrBetter);
    EXPECT_EQ(Wallet().currentTheme, CurrentThemeType::kAqua);
    Frames(1);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "keno");
    // The lobby goes with its scene, while the wallet survives and carries the chosen game and
    // theme to the table.
    EXPECT_EQ(Timer::RegisteredLobby(), nullptr);
    EXPECT_NE(GameStateManager::Instance(), nullptr);
}

TEST_F(LobbySceneTest, AMiniGameOpensAsTheWalletsScreen) {
    Load();
    // Replaces one entry with a builder that returns an inactive screen, so the later active check
    // shows that the lobby itself switches it on. Button 2 opens list entry 1.
    L().miniGamesCanvasList[1] = [](engine::GameObject* parent) {
        auto* g = engine::GameObject::Create("coinDropScreen", parent);
        g->SetActive(false);
        return g;
    };
    L().ShowMiniLobby();
    Frames(1);  // the tiles are laid out
    Tap("miniGameButton[2]");
    auto* screen = Find("coinDropScreen");
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->activeInHierarchy());
    EXPECT_EQ(screen->parent(), nullptr);
    EXPECT_EQ(Wallet().currentCanvas.get(), screen);
    EXPECT_EQ(L().currentCanvasIndex, 1);
    // The wallet holds the open screen and removes it; the lookup after the next frame must find
    // nothing.
    Wallet().DismissCurrentgame();
    Frames(1);
    EXPECT_EQ(Find("coinDropScreen"), nullptr);

    L().MiniGameButtonAction(6);
    EXPECT_EQ(LogCount("Mini-game button 6 has no game"), 1);
}
