/*
 * Puts the game into a known state before a test and lets the test drive it by hand. GameTest
 * fixes the clock and the random seed, captures the log and clears the game's static values; the
 * test then builds a scene with LoadScene and moves time on with Frames. Once it sits in a scene,
 * TableStandIn answers the round controller from public fields that a test may change, and keeps
 * its action calls in order. A fixture with its own SetUp has to call this one first.
 */
#pragma once
// Shared by the core, shell and coin-picker tests: a clean engine per test and
// a keno table stand-in that records what the round controller asks of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "GameScenes.h"

#include "core/Deck.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/KenoTable.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

class TableStandIn : public engine::Component, public KenoTable {
public:
    int selected = 10;
    int cards = 1;
    int freeSpins = 0;
    std::vector<std::string> calls;
    std::string hint, switchCredits, switchCash;

    void Awake() override { KenoTable::Register(this); }
    int SelectedNumberCount() const override { return selected; }
    void ResetBoardForDeal() override { calls.push_back("ResetBoardForDeal"); }
    int FreeSpins() const override { return freeSpins; }
    int GetSelectedCardCount() override { return cards; }
    void UpdateHitAndWinTexts() override { calls.push_back("UpdateHitAndWinTexts"); }
    void ResetKenoBallPositions() override { calls.push_back("ResetKenoBallPositions"); }
    void ResetCheckMark() override { calls.push_back("ResetCheckMark"); }
    void EnableButtons() override { calls.push_back("EnableButtons"); }
    void DisableButtons() override { calls.push_back("DisableButtons"); }
    void CancelAutoSpin() override { calls.push_back("CancelAutoSpin"); }
    // Kept apart from calls, so a test can see the hint and still expect an empty call list.
    void SetHintText(const std::string& text) override { hint = text; }
    void UpdateSwitchtexts(const std::string& c, const std::string& cash) override {
        switchCredits = c;
        switchCash = cash;
    }
    void StartAutoSpin() override { calls.push_back("StartAutoSpin"); }
    void UpdateAutoSpin() override { calls.push_back("UpdateAutoSpin"); }

    bool Called(const std::string& what) const { return std::count(calls.begin(), calls.end(), what) > 0; }
};

class GameTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kNow = 1'700'000'000;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        // The reset also empties the event channels, so no listener of an earlier test is left;
        // captureLog feeds LogCount and LogTexts.
        engine::Context::Reset({.clock = static_cast<double>(kNow), .seed = 7, .captureLog = true});
        FreshGame();
        app::JoinLayers();
    }
    void TearDown() override {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        FreshGame();
    }
    // The engine and the game's own statics as a fresh process has them.
    static void Fresh() {
        // For tests that loop over cases: SetUp runs once per test, so a loop has to clear scene,
        // listeners and statics itself between rows.
        engine::Engine::Reset();
        EventManager::ClearAll();
        FreshGame();
    }
    static void FreshGame() {
        // Written straight to the fields because the CurrentBet and Credits setters can raise
        // events.
        GameManager::_credits = 0;
        GameManager::_currentBet = 0;
        GameManager::playerHandValue = nullptr;
        GameManager::requestBanner = nullptr;
        Deck::clearDeck();
    }
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) engine::Engine::Step(dt);
    }
    // Runs fn as the builder of a scene and loads it at once.
    template <class F>
    static void LoadScene(const std::string& name, F fn) {
        engine::SceneManager::Register(name, fn);
        engine::Engine::LoadSceneNow(name);
    }
    static int LogCount(const std::string& text) {
        int n = 0;
        // The whole text has to match; the comparison adds 1 or 0.
        for (auto& l : engine::Log::Captured()) n += l.text == text;
        return n;
    }
    static std::vector<std::string> LogTexts() {
        std::vector<std::string> out;
        for (auto& l : engine::Log::Captured()) out.push_back(l.text);
        return out;
    }
};
