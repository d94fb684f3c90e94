#pragma once
// The lobby scene loaded for every mini-game test, with its wallet, store and
// message box, and helpers to open a game's screen as the lobby does.
#include <gtest/gtest.h>

#include <string>

#include "lobby/LobbyManager.h"
#include "lobby/LobbyScene.h"
#include "lobby/LobbyTestSupport.h"
#include "lobby/Timer.h"
#include "platform/Services.h"
#include "platform/Settings.h"

class MiniGameTest : public LobbyTest {
protected:
    void SetUp() override {
        // An ad left showing by the last test must not cover this one.
        engine::Services::ResetStandIns();
        LobbyTest::SetUp();
        LoadScene("Lobby", lobby::BuildLobbyScene);
        Frames(2);
    }
    void TearDown() override {
        LobbyTest::TearDown();
        engine::Services::ResetStandIns();
    }
    static LobbyManager& Lobby() { return *Timer::RegisteredLobby(); }
    // Opens button n's screen through the lobby's own action, on the mini-games page.
    static void Open(int button) {
        Lobby().ShowMiniLobby();
        Lobby().MiniGameButtonAction(button);
        Frames(1);
    }
    static void SetGems(std::int64_t gems) {
        Wallet().playerGems = gems;
        engine::Settings::SetString("gameGems", std::to_string(gems));
    }
    static bool Active(const std::string& path) {
        auto* g = Find(path);
        return g && g->activeInHierarchy();
    }
};
