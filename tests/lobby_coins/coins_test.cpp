/*
 * Checks the choice of coin value and the readouts that depend on it, at the table and in the
 * lobby. The picker stores an index into sixteen values; cash divided by the chosen value and cut
 * to a whole number gives the credits shown. OpenTable and OpenLobby write the cash to the store
 * before loading their scene, so any stored index a test needs must be set before them as well.
 * Later tests cover the reading of the stored index across store changes and the table's labels,
 * panels and single instance.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "core/AudioController.h"
#include "core/CoreTestSupport.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "platform/Widgets.h"
#include "table/CoinsDenominations.h"
#include "table/UIManager.h"

using engine::Engine;
using engine::GameObject;
using engine::Settings;

namespace {
// Both openers build the audio controller and the wallet before the parts that use them.
class CoinsTest : public GameTest {
protected:
    // The table presentation with its picker; SetValues runs when it loads.
    UIManager* OpenTable(float cash) {
        Settings::SetFloat("gameCoins", cash);
        LoadScene("keno", [] {
            BuildAudioController();
            BuildGameStateManager();
            BuildTablePresentation(nullptr);
        });
        return UIManager::Instance();
    }
    // A lobby with its own picker, registered with the timer.
    LobbyManager* OpenLobby(float cash) {
        // Written before the scene loads so that the wallet starts with this cash.
        Settings::SetFloat("gameCoins", cash);
        LoadScene("Lobby", [] {
            BuildAudioController();
            BuildGameStateManager();
            GameObject::Create("Timer")->AddComponent<Timer>();
            auto* go = GameObject::Create("LobbyManager");
            auto* lobby = go->AddComponent<LobbyManager>();
            auto text = [go](const char* name) {
                return GameObject::Create(name, go)->AddComponent<engine::Text>()->Self<engine::Text>();
            };
            lobby->coinsText = text("coinsText");
            lobby->creditsText = text("creditsText");
            lobby->betText = text("betText");
            auto* store = GameObject::Create("store", go);
            // Starts closed, so that a later active state can only come from opening the store.
            store->SetActive(false);
            lobby->store = store->handle();
            lobby->coinsSelection = BuildCoinsSelection(go)->handle();
        });
        auto* lobby = Engine::Find("LobbyManager")->GetComponent<LobbyManager>();
        // The link from the timer to the lobby is made by hand here, after the scene has loaded.
        // No table presentation exists in this scene, so the labels and the store have to be the
        // lobby's.
        Timer::Instance()->lobby = lobby->Self<LobbyManager>();
        return lobby;
    }
    static CoinsDenominations* Picker() { return Engine::Find("coinsSelection")->GetComponent<CoinsDenominations>(); }
    static std::string Text(const std::string& path) { return Engine::Find(path)->GetComponent<engine::Text>()->text; }
};
}  // namespace

TEST_F(CoinsTest, TheValuesAreSixteenSinglePrecisionFloats) {
    const float expected[] = {0.01f, 0.05f, 0.25f, 1,     5,     25,     100,    500,
                              1000,  5000,  10000, 25000, 50000, 100000, 500000, 1000000};
    ASSERT_EQ(CoinsDenominations::Values().size(), 16u);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(CoinsDenominations::Values()[i], expected[i]) << i;
}

// With nothing stored, index 2 is written, the 0.25 coin, and 25 / 0.25 gives 100 credits. A
// button is enabled and its text red when the cash covers its value; 25 reaches up to index 5.
TEST_F(CoinsTest, FirstLaunchStoresIndexTwoAndEnablesWhatTheCashCovers) {
    OpenTable(25.0f);
    EXPECT_EQ(Settings::GetInt("defaultCoins"), 2);
    EXPECT_EQ(Text("creditText"), "100");
    EXPECT_EQ(Text("selectedBetText"), "0.25");
    EXPECT_EQ(LogCount("Update bet text 0.25"), 1);
    EXPECT_EQ(LogCount("Update Credits text 100"), 1);
    auto* picker = Picker();
    for (int i = 0; i < 16; ++i) {
        const bool affordable = i <= 5;  // 0.01 to 25
        EXPECT_EQ(picker->allButtons[i]->interactable, affordable) << i;
        EXPECT_EQ(picker->allTexts[i]->color, affordable ? (engine::Color{1, 0, 0, 1}) : engine::Color::White()) << i;
    }
}

// The comparison includes equality: 5.00 enables index 4, worth 5, and not index 5, worth 25.
TEST_F(CoinsTest, CashExactlyEqualToADenominationEnablesIt) {
    OpenTable(5.0f);
    EXPECT_TRUE(Picker()->allButtons[4]->interactable);
    EXPECT_FALSE(Picker()->allButtons[5]->interactable);
}

// Part coins are dropped: 0.30 at 0.25 is 1.2 coins and shows 1. Amounts that divide evenly in
// decimals, such as 0.65 at 0.05, must show the full 13 despite float rounding. No cash shows 0.
TEST_F(CoinsTest, DisplayedCreditsAreWholeCoinsOfTheCash) {
    const struct {
        float cash;
        int index;
        const char* credits;
    } cases[] = {{0.65f, 1, "13"}, {0.30f, 0, "30"}, {0.30f, 2, "1"}, {25.0f, 3, "25"}, {0.0f, 2, "0"}};
    for (const auto& c : cases) {
        Fresh();
        Settings::SetInt("defaultCoins", c.index);
        OpenTable(c.cash);
        EXPECT_EQ(Text("creditText"), c.credits) << c.cash << " at " << c.index;
    }
}

TEST_F(CoinsTest, SelectingADenominationStoresItRedrawsTheLabelsAndClosesThePicker) {
    OpenTable(25.0f);
    UIManager::Instance()->ShowCoins();
    ASSERT_TRUE(Engine::Find("coinsSelection")->activeSelf());
    auto* button = Engine::Find("allButtons[3]");
    // Taken once before the press, so both pointer events hit the same point.
    const engine::Vec2 centre = button->WorldRect().Center();
    Engine::PointerDown(centre);
    Engine::PointerUp(centre);
    // A single press must store index 3, redraw both labels (25 / 1 = 25 credits), close the
    // picker and set the tap sound.
    EXPECT_EQ(Settings::GetInt("defaultCoins"), 3);
    EXPECT_EQ(Text("selectedBetText"), "1");
    EXPECT_EQ(Text("creditText"), "25");
    EXPECT_FALSE(Engine::Find("coinsSelection")->activeSelf());
    EXPECT_EQ(AudioController::Instance()->audioSources[1]->clip, "Sounds/tap");
    EXPECT_FLOAT_EQ(UIManager::Instance()->CoinValue(), 1.0f);
}

TEST_F(CoinsTest, TheStoreButtonOpensTheTablesStoreAndClosesThePicker) {
    OpenTable(25.0f);
    UIManager::Instance()->ShowCoins();
    Picker()->OpenStore();
    EXPECT_TRUE(Engine::Find("store")->activeSelf());
    EXPECT_FALSE(Engine::Find("coinsSelection")->activeSelf());
}

TEST_F(CoinsTest, InTheLobbyTheLabelsAndTheStoreAreTheLobbys) {
    auto* lobby = OpenLobby(25.0f);
    // Called by hand to apply the stored choice to the lobby's labels; with nothing stored it
    // picks index 2.
    Picker()->SetValues();
    EXPECT_EQ(lobby->coinIndex, 2);
    EXPECT_EQ(Text("betText"), "0.25");
    EXPECT_EQ(Text("creditsText"), "CREDITS 100");
    // Index 0 is the 0.01 coin, so 25 / 0.01 gives 2500 credits.
    Picker()->SetSelectedDenomination(0);
    EXPECT_EQ(lobby->coinIndex, 0);
    EXPECT_EQ(Text("creditsText"), "CREDITS 2500");
    // A redraw of the cash line must keep the newly chosen coin and not fall back to the earlier
    // one.
    lobby->UpdateCoinsText();
    EXPECT_EQ(Text("coinsText"), "CASH: $25.00");
    EXPECT_EQ(Text("creditsText"), "CREDITS 2500");
    // Shown first so that its closing through OpenStore can be observed.
    Engine::Find("coinsSelection")->SetActive(true);
    Picker()->OpenStore();
    EXPECT_TRUE(Engine::Find("store")->activeSelf());
    EXPECT_FALSE(Engine::Find("coinsSelection")->activeSelf());
}

// 16 is the first index past the end and -1 the last before the start. Each is reported once, and
// the default of 0.25 serves both the labels and the value used for stakes.
TEST_F(CoinsTest, AStoredIndexOutsideTheListIsReportedAndTheDefaultUsed) {
    for (int bad : {16, -1, 1000}) {
        Fresh();
        engine::Log::StartCapture();
        Settings::SetInt("defaultCoins", bad);
        OpenTable(25.0f);
        EXPECT_EQ(LogCount("Stored \"defaultCoins\" " + std::to_string(bad) + " is outside 0 to 15; using 2"), 1);
        EXPECT_EQ(Text("creditText"), "100");
        EXPECT_FLOAT_EQ(GameManager::SelectedCoinValue(), 0.25f);
        EXPECT_EQ(Settings::GetInt("defaultCoins"), bad);  // left until the next selection
    }
}

// The pick is read on every stake and kept in memory between changes of the store:
// each kind of change shows at the next read.
TEST_F(CoinsTest, TheKeptPickFollowsEveryChangeOfTheStore) {
    struct Case {
        const char* what;
        std::function<void()> change;
        float value;
    };
    // The cases run in order on one store, and each starts from what the last one left. The
    // rolled-back 7 therefore returns to 5, worth 25, and the committed 9 gives 5000. Whenever the
    // key disappears, by deletion or by a fresh store, the value falls back to index 2, worth
    // 0.25.
    const Case cases[] = {
        {"a write", [] { Settings::SetInt("defaultCoins", 5); }, 25.0f},
        {"a transaction rolled back",
         [] {
             try {
                 // The exception undoes the write and still reaches the caller, which is why it is
                 // caught outside. Inside the transaction the uncommitted 7, worth 500, is already
                 // visible.
                 Settings::Transaction([] {
                     Settings::SetInt("defaultCoins", 7);
                     EXPECT_FLOAT_EQ(GameManager::SelectedCoinValue(), 500.0f);  // seen inside
                     throw std::runtime_error("stop");
                 });
             } catch (const std::runtime_error&) {}
         },
         25.0f},
        {"a transaction committed", [] { Settings::Transaction([] { Settings::SetInt("defaultCoins", 9); }); },
         5000.0f},
        {"a delete", [] { Settings::DeleteKey("defaultCoins"); }, 0.25f},
        {"a write again", [] { Settings::SetInt("defaultCoins", 0); }, 0.01f},
        {"every setting deleted", [] { Settings::DeleteAll(); }, 0.25f},
        {"a write and a fresh store",
         [] {
             Settings::SetInt("defaultCoins", 4);
             Settings::Close();
         },
         0.25f},
    };
    for (const Case& c : cases) {
        // Without this read nothing would be held in memory, and a value that failed to follow the
        // change would go unnoticed.
        GameManager::SelectedCoinValue();  // kept before the change
        c.change();
        EXPECT_FLOAT_EQ(GameManager::SelectedCoinValue(), c.value) << c.what;
    }
}

// ---- the table readouts ---------------------------------------------------------

TEST_F(CoinsTest, CreditReadoutsFromHundredths) {
    const struct {
        std::int64_t credits;
        int index;
        const char* creditText;
        const char* cashText;
    } cases[] = {{1234, 2, "49", "$12.34"}, {2510, 2, "100", "$25.10"}, {2510, 4, "5", "$25.10"}, {0, 2, "0", "$0.00"}};
    for (const auto& c : cases) {
        Fresh();
        Settings::SetInt("defaultCoins", c.index);
        auto* ui = OpenTable(25.0f);
        auto* table = GameObject::Create("table")->AddComponent<TableStandIn>();
        ui->UpdateCreditText(c.credits);
        EXPECT_EQ(Text("creditText"), c.creditText) << c.credits;
        EXPECT_EQ(Text("cashText"), c.cashText) << c.credits;
        EXPECT_EQ(table->switchCredits, c.creditText);
        EXPECT_EQ(table->switchCash, c.cashText);
    }
}

TEST_F(CoinsTest, ReadoutsRedrawWhenCreditsFallOrStayAndIgnoreNegativeAmounts) {
    auto* ui = OpenTable(25.0f);
    ui->UpdateCreditText(1000);
    // The rows share one label and run in order. A rise from 500 to 600 leaves the earlier $10.00
    // in place, a fall to 500 redraws it as $5.00, and the negative amount leaves that standing.
    const struct {
        std::int64_t oldVal, newVal;
        const char* cashText;
    } cases[] = {{500, 600, "$10.00"}, {600, 500, "$5.00"}, {500, 500, "$5.00"}, {500, -100, "$5.00"}};
    for (const auto& c : cases) {
        EventManager::Credits::OnBetPlaced.Raise(c.oldVal, c.newVal);
        EXPECT_EQ(Text("cashText"), c.cashText) << c.oldVal << ">" << c.newVal;
    }
}

TEST_F(CoinsTest, RefreshScoresShowsTheWalletsCash) {
    auto* ui = OpenTable(12.5f);
    // Puts $0.01 on the label first, so the wallet's $12.50 can only come from RefreshScores. At
    // 0.25 a coin that makes 50 credits.
    ui->UpdateCreditText(1);
    ui->RefreshScores();
    EXPECT_EQ(Text("cashText"), "$12.50");
    EXPECT_EQ(Text("creditText"), "50");
}

TEST_F(CoinsTest, PanelsAndTheMessageBox) {
    auto* ui = OpenTable(25.0f);
    for (const char* name : {"coinsSelection", "store", "alert"})
        EXPECT_FALSE(Engine::Find(name)->activeSelf()) << name;
    ui->ShowAlert("Congratulations! You Won 2 * 150 = 300 Credits");
    EXPECT_TRUE(Engine::Find("alert")->activeSelf());
    EXPECT_EQ(Text("alert/alerttext"), "Congratulations! You Won 2 * 150 = 300 Credits");
    ui->ShowStore();
    EXPECT_TRUE(Engine::Find("store")->activeSelf());
    // An empty text is written and logged like any other. The count of 1 needs whole-line
    // matching, since loading has already logged the same words followed by 100.
    ui->UpdateCreditsText("");
    EXPECT_EQ(Text("creditText"), "");
    EXPECT_EQ(LogCount("Update Credits text "), 1);
}

TEST_F(CoinsTest, ASecondPresentationDestroysItsObjectAndAnimationSpeedIsClamped) {
    auto* ui = OpenTable(25.0f);
    EXPECT_FLOAT_EQ(ui->animSpeedMultiplier, 2.0f);
    auto* second = BuildTablePresentation(nullptr);
    // Renamed so that the lookup below can tell it from the first one.
    second->name = "second";
    // The check comes a frame later, after the duplicate has had time to be removed.
    Frames(1);
    EXPECT_EQ(UIManager::Instance(), ui);
    EXPECT_EQ(Engine::Find("second"), nullptr);
    // A subscription left by the duplicate would make this 2 and have each placed bet handled
    // twice.
    EXPECT_EQ(EventManager::Credits::OnBetPlaced.Count(), 1);
}
