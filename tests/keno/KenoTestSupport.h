#pragma once
// The real keno scene on a clean headless engine, with what the tests need to
// drive it: marking cards, dealing, running to settlement, predicting a draw,
// and the paytable read on its own, apart from the game's reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameScenes.h"
#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "table/ButtonManager.h"
#include "table/UIManager.h"

// Pays per coin bet as the resource file states them: marks -> (hits -> pay).
using Pays = std::map<int, std::map<int, int>>;

inline Pays ReadPaysFromResource() {
    std::ifstream in(std::string(AMBER_ASSETS_DIR) + "/paytable.json");
    const auto root = nlohmann::json::parse(in);
    Pays pays;
    for (int k = 0; k < 9; ++k) {
        std::vector<int> hits, wins;
        for (auto* field : {"hits", "win"}) {
            std::stringstream items(root["data"][k][field].get<std::string>());
            std::string item;
            while (std::getline(items, item, ',')) (field[0] == 'h' ? hits : wins).push_back(std::stoi(item));
        }
        for (std::size_t i = 0; i < hits.size(); ++i) pays[k + 2].emplace(hits[i], wins[i]);
    }
    return pays;
}

// How many numbers of a card the draw caught.
inline int HitsOf(const std::vector<int>& card, const std::vector<std::int32_t>& drawn) {
    return static_cast<int>(std::count_if(
        card.begin(), card.end(), [&](int n) { return std::find(drawn.begin(), drawn.end(), n) != drawn.end(); }));
}

// Records every start of an audio source, with its clip and the virtual time.
class RecordingAudio : public engine::IAudioBackend {
public:
    struct Play {
        std::string clip;
        double time;
    };
    std::vector<Play> plays;
    void Play(engine::AudioSource& s) override { plays.push_back({s.clip, engine::Time::time}); }
    void PlayOneShot(engine::AudioSource&, const std::string&, float) override {}
    void Pause(engine::AudioSource&) override {}
    void Resume(engine::AudioSource&) override {}
    void Stop(engine::AudioSource&) override {}
    void Changed(engine::AudioSource&) override {}
    bool IsPlaying(engine::AudioSource&) override { return false; }
    void Destroyed(engine::AudioSource&) override {}
    int CountSince(double t, const std::string& clip) const {
        int n = 0;
        for (const auto& p : plays)
            if (p.time > t && p.clip == clip) ++n;
        return n;
    }
};

class KenoTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        engine::Context::Reset({.clock = 1'700'000'000.0, .seed = Seed(), .captureLog = true});
        app::RegisterGameScenes();
    }
    void TearDown() override {
        engine::SetAudioBackend(nullptr);
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        engine::Log::SetQuiet(false);
    }
    virtual std::uint64_t Seed() const { return 20240601; }

    // Opens the table and runs past its loading panel.
    void Open(double settle = 1.6) {
        engine::Engine::LoadSceneNow("keno");
        Run(settle);
    }
    void Run(double seconds, double dt = kFrame) {
        const double end = engine::Time::time + seconds - 1e-9;
        while (engine::Time::time < end) Step(dt);
    }
    void Step(double dt = kFrame) {
        engine::Clock::Advance(dt);
        engine::Engine::Step(dt);
    }

    static KenoGameManager& T() { return *KenoGameManager::SharedInstance(); }
    static GameManager& Rounds() { return *GameManager::Instance(); }
    static engine::GameObject* Find(const std::string& name) { return engine::Engine::Find(name); }
    static std::string TextOf(const std::string& name) {
        auto* g = Find(name);
        auto* t = g ? g->GetComponentInChildren<engine::Text>(true) : nullptr;
        return t ? t->text : "<missing " + name + ">";
    }
    static TicketNumber* Cell(int number) { return T().allTicketNumbers[static_cast<std::size_t>(number - 1)]; }
    static std::vector<int> Numbers(const KenoGameManager::CardList& cells) {
        std::vector<int> out;
        for (const auto* c : cells) out.push_back(c->ticketNumber);
        return out;
    }
    static std::vector<int> Card(int card) { return Numbers(*T().handTicketNumbers[static_cast<std::size_t>(card)]); }

    // Card 0 to 3 holds exactly these numbers, marked by tapping the cells.
    static void MarkCard(int card, const std::vector<int>& numbers) {
        T().SetSelectedCard(card + 1);
        T().PerformErase();
        for (int n : numbers) Cell(n)->SetSelectedCell();
    }
    static void Deal() { T().gameObject()->GetComponent<ButtonManager>()->OnDealPressed(false); }
    bool Settled() const {
        return Rounds().isGameReadyToStart && T().freeSpins == 0 && !T().IsInvoking("StartFreeSpin") &&
               !T().IsInvoking("StartAutoSpin");
    }
    // Runs until the round and any bonus it brought are over; false after a minute of virtual time.
    bool RunToSettlement(double dt = kFrame) {
        for (double t = 0; t < 600; t += dt) {
            Step(dt);
            if (Settled()) return true;
        }
        return false;
    }
    // The next draw, from the seed the table has committed to.
    static std::vector<std::int32_t> PredictDraw() { return T().NextDrawNumbers(); }
    static std::vector<int> NotIn(const std::vector<std::int32_t>& drawn, int count, int from = 1) {
        std::vector<int> out;
        const std::set<int> taken(drawn.begin(), drawn.end());
        for (int n = from; n <= 80 && static_cast<int>(out.size()) < count; ++n)
            if (!taken.count(n)) out.push_back(n);
        return out;
    }
};
