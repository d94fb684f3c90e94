#pragma once
// A clean engine, store and clock per test (the core tests' fixture), plus the
// lobby's own helpers: local clock ticks and scenes of lobby parts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/CoreTestSupport.h"
#include "core/GameStateManager.h"
#include "lobby/ChestClock.h"
#include "lobby/SpinToWin.h"
#include "platform/Engine.h"

class LobbyTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        ClearWheelEvents();
    }
    void TearDown() override {
        ClearWheelEvents();
        GameTest::TearDown();
    }
    static void ClearWheelEvents() {
        SpinToWin::OnSpinnerSpin.Clear();
        SpinToWin::OnSpinnerSpinned.Clear();
        SpinToWin::OnPrizeClaimed.Clear();
        SpinToWin::OnPrizeClaimedIndex.Clear();
        SpinToWin::OnSpinnerClosedBeforeSpin.Clear();
        SpinToWin::OnSpinnerClosedAfterSpin.Clear();
    }
    // Local ticks of a Unix moment, as the chest stores them (the zone is UTC here).
    static std::uint64_t TicksAt(std::int64_t unixSeconds) {
        return static_cast<std::uint64_t>(unixSeconds + 62135596800LL) * 10'000'000ULL;
    }
    static GameStateManager& Wallet() { return *GameStateManager::Instance(); }
    static engine::GameObject* Find(const std::string& path) { return engine::Engine::Find(path); }
    template <class T>
    static T* Get(const std::string& path) {
        auto* g = Find(path);
        return g ? g->GetComponent<T>() : nullptr;
    }
    static std::string TextOf(const std::string& path) {
        auto* t = Get<engine::Text>(path);
        return t ? t->text : "<missing " + path + ">";
    }
    // A press and release at the centre of the object, through the input routing.
    static void Tap(const std::string& path) {
        auto* g = Find(path);
        ASSERT_NE(g, nullptr) << path;
        const auto c = g->WorldRect().Center();
        engine::Engine::PointerDown(c);
        engine::Engine::PointerUp(c);
    }
};
