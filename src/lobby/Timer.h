#pragma once
#include "platform/GameObject.h"

class LobbyManager;

// The chest timer singleton. This holds the lobby registration that every
// caller outside the lobby goes through; the lobby work completes the chest.
class Timer : public engine::Component {
public:
    static engine::Handle<Timer> _instance;
    engine::Handle<LobbyManager> lobby;

    static Timer* Instance() { return _instance.get(); }
    // The registered lobby while it exists, else nullptr.
    static LobbyManager* RegisteredLobby();

    void Awake() override;
};
