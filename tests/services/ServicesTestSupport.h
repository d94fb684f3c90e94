#pragma once
// The lobby tests' fixture with fresh stand-in services, and scenes that hold
// the services: the whole lobby, or the table presentation for the table's
// message box.
#include <gtest/gtest.h>

#include <string>

#include "core/AudioController.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "lobby/LobbyScene.h"
#include "lobby/LobbyTestSupport.h"
#include "lobby/SplashScene.h"
#include "lobby/Timer.h"
#include "platform/Services.h"
#include "services/Admanager.h"
#include "services/IAPManager.h"
#include "services/NotificationsManager.h"
#include "services/StoreController.h"
#include "shell/Alert.h"
#include "table/UIManager.h"

class ServicesTest : public LobbyTest {
protected:
    void SetUp() override {
        IAPManager::deliveryStep = nullptr;
        LobbyTest::SetUp();
    }
    void TearDown() override {
        LobbyTest::TearDown();
        IAPManager::deliveryStep = nullptr;
    }

    static void LoadLobby() {
        LoadScene("Lobby", lobby::BuildLobbyScene);
        Frames(2);
    }
    // The services and the table presentation, with no lobby: messages go to the table's box.
    static void LoadTable() {
        LoadScene("ServicesTable", [] {
            lobby::BuildLongLivedServices();
            auto* canvas = engine::GameObject::Create("TableCanvas", nullptr, {0, 0}, {1920, 1080});
            BuildTablePresentation(canvas, BuildStorePanel(canvas));
        });
        Frames(2);
    }
    static StoreController& Store() { return *Find("store")->GetComponent<StoreController>(); }
    // The message on show in whichever box the services write to, or "" when none is open.
    static std::string Message() {
        for (const char* box : {"alertInstance", "alert"})
            if (auto* g = Find(box); g && g->activeInHierarchy()) return TextOf(std::string(box) + "/alerttext");
        return "";
    }
    static float Cash() { return GameStateManager::Instance()->gameCoins; }
    static std::int64_t Gems() { return GameStateManager::Instance()->playerGems; }
};
