/*
 * Checks that popups, message boxes and the portrait cover take presses away from the controls
 * beneath them. Reachable asks the engine's raycast what lies on top at an object's centre, and
 * real taps then confirm that nothing underneath reacts. The tests cover the lobby's popups, a
 * mini-game tile under a message, the keno table's panels and a screen turned upright.
 */
#include <gtest/gtest.h>

#include "GameScenes.h"
#include "keno/KenoGameManager.h"
#include "keno/TicketNumber.h"
#include "services/PlayerMessage.h"
#include "services/ServicesTestSupport.h"
#include "shell/PortraitNotice.h"

using engine::Engine;

namespace {

// Every panel that covers the screen keeps presses from what lies under it,
// wherever they land, in the lobby and on the table.
class PopupsTest : public ServicesTest {
protected:
    // Whether a press at the object's centre would reach it.
    static bool Reachable(const std::string& path) {
        // A missing object counts as unreachable, so a mistyped path would satisfy an
        // EXPECT_FALSE. The keno and portrait tests therefore first show that their target can be
        // reached.
        auto* g = Find(path);
        return g && Engine::Raycast(g->WorldRect().Center()) == g;
    }
};

TEST_F(PopupsTest, EachLobbyPopupBlocksTheLobbyBehindIt) {
    struct Case {
        const char* popup;
        std::function<void()> open;
        const char* inside;  // a control of the popup, still reachable
    };
    // Each opener starts from a freshly loaded lobby. The spinToWinBG case needs two taps, because
    // its second button is pressed after spinButton has opened the wheel.
    const Case cases[] = {
        {"coinsSelection", [] { Tap("coinsSelectionButton"); }, "coinsSelection/closeButton"},
        {"alertInstance", [] { services::ShowPlayerMessage("A notice for the player."); },
         "alertInstance/dismissButton"},
        {"store", [] { Tap("storeButton[2]"); }, "store/closeButton"},
        {"dailyBonus", [] { Tap("dailyBonusButton"); }, "dailyBonus/closeButton"},
        {"spinWheel", [] { Tap("spinButton"); }, "spinWheelCloseButton"},
        {"spinToWinBG", [] { Tap("spinButton"), Tap("spinnerButton"); }, "tapToSpinButton"},
        {"quitPopup", [] { Engine::Back(); }, "stayButton"},
        {"settingsPanel", [] { Tap("settingsButton"); }, "settingsPanel/closeButton"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.popup);
        LoadLobby();
        Frames(70);  // the daily buttons have had their first refresh
        c.open();
        Frames(30);
        ASSERT_TRUE(Find(c.popup)->activeInHierarchy());
        EXPECT_TRUE(Reachable(c.inside));
        for (const char* behind :
             {"bannerButton[1]", "settingsButton", "storeButton[2]", "bonusButton", "miniGameButton[1]"}) {
            // Controls that are inactive in the current lobby state are skipped, as they can't be
            // pressed anyway.
            if (Find(behind)->activeInHierarchy()) {
                EXPECT_FALSE(Reachable(behind)) << behind;
            }
        }
        // A tap on a table's banner under the popup does not open it.
        Tap("bannerButton[1]");
        Frames(2);
        EXPECT_EQ(engine::SceneManager::GetActiveScene().name, "Lobby");
    }
}

TEST_F(PopupsTest, AMiniGameTileUnderTheMessageBoxLeavesItsNoticeAlone) {
    LoadLobby();
    Tap("miniLobbyButton");
    Frames(1);  // the tiles are laid out
    services::ShowPlayerMessage("A notice for the player.");
    Frames(1);
    ASSERT_EQ(Message(), "A notice for the player.");
    Tap("miniGameButton[3]");
    Frames(2);
    // The notice must stay and no SlotMachine object may appear: the tap neither dismisses the
    // message nor reaches the tile.
    EXPECT_EQ(Message(), "A notice for the player.");
    EXPECT_EQ(Find("SlotMachine"), nullptr);
}

TEST_F(PopupsTest, OnTheTableTheCoinPickerTheMessageBoxAndTheOddsKeepTheBoardUnmarked) {
    // The scenes are registered before keno is loaded by name.
    app::RegisterGameScenes();
    Engine::LoadSceneNow("keno");
    Frames(100);  // the loading panel is gone
    auto* table = KenoGameManager::SharedInstance();
    ASSERT_NE(table, nullptr);
    TicketNumber* cell = nullptr;
    // Ends with the last unselected cell, so a mark found later can only come from the taps in
    // this test.
    for (auto* t : table->allTicketNumbers)
        if (!t->isSelected) cell = t;
    ASSERT_NE(cell, nullptr);
    const std::string path = cell->gameObject()->name;
    ASSERT_TRUE(Reachable(path));
    for (const char* popup : {"coinsSelection", "alert", "infoPanel"}) {
        SCOPED_TRACE(popup);
        // Activates the panel directly, so the check covers how it blocks presses and not the way
        // it is opened.
        Find(popup)->SetActive(true);
        EXPECT_FALSE(Reachable(path));
        EXPECT_FALSE(Reachable("startButton"));
        Tap(path);
        Frames(1);
        EXPECT_FALSE(cell->isSelected);
        // Hides the panel again so the next one is tested alone; otherwise this one could do the
        // blocking for it.
        Find(popup)->SetActive(false);
    }
}

TEST_F(PopupsTest, AnUprightScreenIsAskedToTurnAndTakesEveryPress) {
    LoadLobby();
    BuildPortraitNotice();
    Frames(1);
    EXPECT_FALSE(Find("portraitCover")->activeInHierarchy());
    EXPECT_TRUE(Reachable("bannerButton[1]"));
    // The screen size is shared static state, so it is saved here and put back below, which also
    // shows that the cover goes away again. The checks in between use EXPECT, which carries on
    // after a failure and still reaches the restore.
    const int w = engine::Screen::width, h = engine::Screen::height;
    engine::Screen::width = 1080;
    engine::Screen::height = 2340;
    Frames(1);
    EXPECT_TRUE(Find("portraitCover")->activeInHierarchy());
    EXPECT_FALSE(Reachable("bannerButton[1]"));
    engine::Screen::width = w;
    engine::Screen::height = h;
    Frames(1);
    EXPECT_FALSE(Find("portraitCover")->activeInHierarchy());
    EXPECT_TRUE(Reachable("bannerButton[1]"));
}

}  // namespace
