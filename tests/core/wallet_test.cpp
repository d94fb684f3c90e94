/*
 * Exercises the wallet singleton against the settings store: what it loads at boot, what each
 * change writes back, and what it shows on the lobby or an open table. Values a test wants loaded
 * go into Settings before Boot(), because the wallet reads them while its scene is built. Lobby()
 * follows Boot() where labels, buttons or icons are checked, and the tests then call the wallet
 * and compare its fields, the store and the widgets. The default cash of 25.0 is the starting
 * point for most of the sums.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "platform/Widgets.h"
#include "table/UIManager.h"

using engine::GameObject;
using engine::Settings;

namespace {
class WalletTest : public GameTest {
protected:
    GameStateManager* Boot() {
        LoadScene("wallet", [] {
            BuildAudioController();
            BuildGameStateManager();
        });
        return GameStateManager::Instance();
    }
    // A lobby registered with the timer, holding the controls the wallet drives.
    LobbyManager* Lobby() {
        auto* t = GameObject::Create("Timer")->AddComponent<Timer>();
        auto* go = GameObject::Create("Lobby");
        auto* lobby = go->AddComponent<LobbyManager>();
        // Each button gets an Image beside its Button, since the sound icon is read back from the
        // Image's sprite.
        auto button = [go](const char* name) {
            auto* b = GameObject::Create(name, go);
            b->AddComponent<engine::Image>();
            return b->AddComponent<engine::Button>()->Self<engine::Button>();
        };
        lobby->spinButton = button("spinButton");
        lobby->dailyBonusButton = button("dailyBonusButton");
        lobby->SoundsButton = button("SoundsButton");
        lobby->soundsOn = "Sprites/sound_on_icon";
        lobby->soundsOff = "Sprites/sound_off_icon";
        lobby->coinsText = GameObject::Create("coinsText", go)->AddComponent<engine::Text>()->Self<engine::Text>();
        lobby->creditsText = GameObject::Create("creditsText", go)->AddComponent<engine::Text>()->Self<engine::Text>();
        lobby->hudGems = GameObject::Create("hudGems", go)->AddComponent<engine::Text>()->Self<engine::Text>();
        // The wallet is never handed this lobby directly; the timer's reference is the link set up
        // here.
        t->lobby = lobby->Self<LobbyManager>();
        return lobby;
    }
    static std::string SoundsIcon(LobbyManager* lobby) {
        return lobby->SoundsButton->gameObject()->GetComponent<engine::Image>()->sprite;
    }
};
}  // namespace

TEST_F(WalletTest, FirstLaunchWritesTheDefaultsAndBothCountdownsSayCollectOnce) {
    auto* w = Boot();
    // The cash default lives in memory only at this point, while the bonus day and the sound
    // switch are already in the store.
    EXPECT_FLOAT_EQ(w->gameCoins, 25.0f);
    EXPECT_EQ(w->GetGemsCount(), 10);
    EXPECT_EQ(w->currentDay, 1);
    EXPECT_EQ(Settings::GetInt("CurrentDailyBonusDay"), 1);
    EXPECT_EQ(Settings::GetInt("soundsEnabled"), 1);
    EXPECT_EQ(w->soundsEnabled, 1);
    EXPECT_FALSE(Settings::HasKey("gameCoins"));  // written on change and on quit only
    EXPECT_EQ(w->currentTheme, CurrentThemeType::kNone);
    // Never collected: lastTime 0 is long ago, so "Collect" would come anyway; the
    // flags are cleared by the first query.
    EXPECT_EQ(w->GetSpinRemainingTime(), "Collect");
    EXPECT_EQ(w->GetDailyBonusRemainingTime(), "Collect");
    EXPECT_FALSE(w->firstSpin);
    EXPECT_FALSE(w->firstDailyBonus);
}

TEST_F(WalletTest, StoredCashLoadsAsItIsUnlessItIsAnOverflowedBalance) {
    const struct {
        // -3000000 loads as 2^31, yet -2147483 loads unchanged, so the overflow cutoff lies
        // between these two and an ordinary small debt such as -5 is kept.
        float stored, loaded;
    } cases[] = {{-3000000.0f, 2147483648.0f}, {-5.0f, -5.0f}, {-2147483.0f, -2147483.0f}, {12.5f, 12.5f}};
    for (const auto& c : cases) {
        // Every case needs a new start: a wallet outlives scene loads, so a second Boot() alone
        // would go on with the balance of the case before.
        Fresh();
        Settings::SetFloat("gameCoins", c.stored);
        EXPECT_FLOAT_EQ(Boot()->gameCoins, c.loaded) << c.stored;
    }
}

TEST_F(WalletTest, StoredValuesThatDoNotParseAreReportedAndLeftInTheStore) {
    // The whole string has to be an integer: "12abc" gives the default 10 gems rather than 12, and
    // "1.5" gives a last time of 0 rather than 1.
    Settings::SetString("gameGems", "12abc");
    Settings::SetString("DayOfLastPlayedTs", "soon");
    Settings::SetString("DailyBonusTs", "1.5");
    Settings::SetInt("CurrentDailyBonusDay", 4);
    auto* w = Boot();
    EXPECT_EQ(w->GetGemsCount(), 10);
    EXPECT_EQ(w->lastTime, 0);
    EXPECT_EQ(w->dailyBonusLastTime, 0);
    EXPECT_EQ(w->currentDay, 4);  // the key is present, so it is not a first launch
    EXPECT_FALSE(w->firstSpin);
    EXPECT_EQ(LogCount("Stored \"gameGems\" is not a decimal integer (\"12abc\"); using 10 gems"), 1);
    EXPECT_EQ(
        LogCount("Stored \"DayOfLastPlayedTs\" is not a decimal integer (\"soon\"); the prize wheel counts as ready"),
        1);
    EXPECT_EQ(LogCount("Stored \"DailyBonusTs\" is not a decimal integer (\"1.5\"); the daily bonus counts as ready"),
              1);
    // Loading leaves the unreadable text in place, so it can still be inspected until a change
    // overwrites it.
    EXPECT_EQ(Settings::GetString("gameGems"), "12abc");
    EXPECT_EQ(Settings::GetString("DayOfLastPlayedTs"), "soon");
    EXPECT_EQ(w->GetSpinRemainingTime(), "Collect");
    // The next change rewrites the value.
    w->AddGems(1);
    // The sum starts from the fallback: 10 + 1 = 11.
    EXPECT_EQ(Settings::GetString("gameGems"), "11");
}

TEST_F(WalletTest, GemsAreStoredAtEveryChangeAndNeverGoBelowZero) {
    Settings::SetString("gameGems", "3");
    auto* w = Boot();
    auto* lobby = Lobby();
    // Taking 5 from 3 stops at 0 instead of reaching -2, and store and label both get the clamped
    // value.
    w->DeductGems(5);
    EXPECT_EQ(w->GetGemsCount(), 0);
    EXPECT_EQ(Settings::GetString("gameGems"), "0");
    EXPECT_EQ(lobby->hudGems->text, "0");
    w->AddGems(25);
    EXPECT_EQ(Settings::GetString("gameGems"), "25");
    EXPECT_EQ(lobby->hudGems->text, "25");
}

TEST_F(WalletTest, CountdownReadsHoursMinutesSecondsAndDrivesTheLobbyButton) {
    const struct {
        std::int64_t agoSeconds;
        const char* text;
        bool interactable;
    } cases[] = {
        {86400, "0:00:00s", false}, {86401, "Collect", true}, {86400 - 3725, "1:02:05s", false},
        {1, "23:59:59s", false},    {0, "24:00:00s", false},  {-10, "24:00:10s", false},
    };
    for (const auto& c : cases) {
        Fresh();
        Settings::SetString("DayOfLastPlayedTs", std::to_string(kNow - c.agoSeconds));
        Settings::SetString("DailyBonusTs", std::to_string(kNow - c.agoSeconds));
        auto* w = Boot();
        auto* lobby = Lobby();
        const auto spin = w->SpinCountdown(), daily = w->DailyBonusCountdown();
        EXPECT_EQ(spin.text, c.text) << c.agoSeconds;
        EXPECT_EQ(spin.ready, c.interactable) << c.agoSeconds;
        EXPECT_EQ(daily.text, c.text) << c.agoSeconds;
        EXPECT_EQ(daily.ready, c.interactable) << c.agoSeconds;
        // The lobby's one-second beat puts the answers on its buttons.
        lobby->spinButton->interactable = lobby->dailyBonusButton->interactable = !c.interactable;
        // Puts the timer past its wait, so a single Update() is enough to reach the beat.
        lobby->timer = lobby->waitTime + 0.5f;
        lobby->Update();
        EXPECT_EQ(lobby->spinButton->interactable, c.interactable) << c.agoSeconds;
        EXPECT_EQ(lobby->dailyBonusButton->interactable, c.interactable) << c.agoSeconds;
    }
}

TEST_F(WalletTest, CashChangesAreFloatArithmeticAndStoredAtOnce) {
    auto* w = Boot();
    // The argument is a new balance in hundredths, not an amount to add: 2510 makes 25.1, not
    // 50.1.
    w->updateCredits(2510);
    EXPECT_EQ(w->gameCoins, 25.1f);
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 25.1f);
    // Assigning the field bypasses the store, which still holds 25.1 until AddCoins writes the new
    // sum.
    w->gameCoins = 25.0f;
    w->AddCoins(0.1f);
    EXPECT_EQ(w->gameCoins, 25.0f + 0.1f);
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 25.0f + 0.1f);
    // Also set behind the store's back, so only the quit handler can have written 7.5.
    w->gameCoins = 7.5f;
    engine::Engine::ApplicationQuit();
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 7.5f);
}

TEST_F(WalletTest, AddCoinsRefreshesTheLobbyLabels) {
    auto* w = Boot();
    auto* lobby = Lobby();
    w->AddCoins(0.1f);
    EXPECT_EQ(lobby->coinsText->text, "CASH: $25.10");
    // No "defaultCoins" stored yet: the lobby reads index 0 (0.01).
    EXPECT_EQ(lobby->creditsText->text, "CREDITS 2510");
    // Index 2 is a coin of 0.25. The 0.10 left after the deduction is less than one coin, so the
    // label shows 0 credits.
    Settings::SetInt("defaultCoins", 2);
    w->AddCoins(-25.0f);
    EXPECT_EQ(lobby->creditsText->text, "CREDITS 0");
}

TEST_F(WalletTest, CoinsAddedWhileATableIsOpenArePartOfTheNextCharge) {
    LoadScene("keno", [] {
        BuildAudioController();
        BuildGameStateManager();
        BuildTablePresentation(nullptr);
        GameObject::Create("round")->AddComponent<GameManager>();
    });
    Frames(1);
    EXPECT_EQ(GameManager::Credits(), 2500);
    GameStateManager::Instance()->AddCoins(10.0f);
    // The open round takes up the extra cash at once: 25 + 10 dollars are 3500 credits of one
    // cent.
    EXPECT_EQ(GameManager::Credits(), 3500);
    EXPECT_EQ(engine::Engine::Find("cashText")->GetComponent<engine::Text>()->text, "$35.00");
    GameManager::CurrentBet(1);
    engine::Settings::SetInt("defaultCoins", 2);
    EventManager::Input::OnDealButtonPressed.Raise();  // one card at 0.25
    // One bet of 0.25 costs 25 credits, 3500 - 25 = 3475. A round still counting from its opening
    // 2500 would end at 2475.
    EXPECT_EQ(GameManager::Credits(), 3475);
    EXPECT_EQ(GameStateManager::Instance()->gameCoins, 34.75f);
}

TEST_F(WalletTest, TheSoundSwitchFlipsStoresAndMutesEverySource) {
    auto* w = Boot();
    auto* lobby = Lobby();
    auto* audio = AudioController::Instance();
    // Refreshes the icon without flipping the switch. While sounds are on the button carries the
    // soundsOff sprite, and while they are off the soundsOn sprite.
    w->SetSoundState();
    EXPECT_EQ(SoundsIcon(lobby), "Sprites/sound_off_icon");
    w->ChangeSoundState();
    EXPECT_EQ(Settings::GetInt("soundsEnabled"), 0);
    EXPECT_EQ(SoundsIcon(lobby), "Sprites/sound_on_icon");
    for (auto& s : audio->audioSources) EXPECT_TRUE(s->mute);
    w->ChangeSoundState();
    EXPECT_EQ(w->soundsEnabled, 1);
    EXPECT_EQ(Settings::GetInt("soundsEnabled"), 1);
    EXPECT_EQ(SoundsIcon(lobby), "Sprites/sound_off_icon");
    for (auto& s : audio->audioSources) EXPECT_FALSE(s->mute);
}

TEST_F(WalletTest, AStoredSwitchOfAnyOtherValueMeansOff) {
    // Only 1 counts as on; 7 is neither of the two values the switch itself writes.
    Settings::SetInt("soundsEnabled", 7);
    Boot();
    for (auto& s : AudioController::Instance()->audioSources) EXPECT_TRUE(s->mute);
}

TEST_F(WalletTest, ALaterWalletDestroysItselfAndTheFirstSurvivesSceneLoads) {
    auto* first = Boot();
    // This balance is never stored, so it survives only if the first wallet object itself does.
    first->gameCoins = 99.0f;
    LoadScene("again", [] { BuildGameStateManager(); });
    // The surplus wallet is counted after a frame has run, not straight after the load.
    Frames(1);
    EXPECT_EQ(GameStateManager::Instance(), first);
    EXPECT_EQ(first->gameCoins, 99.0f);
    int wallets = 0;
    for (auto* root : engine::Engine::AllRoots()) wallets += root->GetComponent<GameStateManager>() != nullptr;
    EXPECT_EQ(wallets, 1);
}

TEST_F(WalletTest, ResetBonusAndDismissCurrentgame) {
    auto* w = Boot();
    w->ResetBonus();
    // The wheel's stamp becomes the current time, which starts a full 24-hour wait.
    EXPECT_EQ(Settings::GetString("DayOfLastPlayedTs"), std::to_string(kNow));
    EXPECT_EQ(Settings::GetInt("CurrentDailyBonusDay"), 1);
    w->currentCanvas = GameObject::Create("minigame")->handle();
    w->DismissCurrentgame();
    Frames(1);
    // The handle tests false once the canvas object is gone, and that is what makes the second
    // dismissal harmless.
    EXPECT_FALSE(w->currentCanvas);
    w->DismissCurrentgame();  // nothing open: nothing happens
}
