#pragma once
#include <cstdint>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

class LobbyManager;

// The timed chest: pays 1.0 cash, then locks for msToWait with a live countdown
// on the lobby's chest button. One instance for the whole run; it also holds the
// lobby registration that every caller outside the lobby goes through.
class Timer : public engine::Component {
public:
    std::uint64_t lastChestOpen = 0;
    float msToWait = 300000.0f;
    // What the chest pays each time it opens: always this, no draw.
    static constexpr float kChestPrize = 1.0f;
    engine::Handle<engine::Text> chestTimer;
    bool canRunTimer = false;
    static engine::Handle<Timer> _instance;
    engine::Handle<LobbyManager> lobby;
    std::int32_t timeLeftForBonus = 0;

    static Timer* Instance() { return _instance.get(); }
    // The registered lobby while it exists, else nullptr.
    static LobbyManager* RegisteredLobby();

    void ButtonClick();
    bool IsChestReady();
    void TimerScript();

    void Awake() override;
    void Update() override;
};

// The persistent "Timer" object. Its countdown runs from the start, so a wait
// that spans a restart goes on showing on the lobby's chest button.
engine::GameObject* BuildTimer();
