#include "lobby/Timer.h"

#include "lobby/LobbyManager.h"

engine::Handle<Timer> Timer::_instance;

LobbyManager* Timer::RegisteredLobby() {
    Timer* t = Instance();
    return t ? t->lobby.get() : nullptr;
}

void Timer::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (_instance && _instance.get() != this) {
        engine::Destroy(gameObject());
        return;
    }
    _instance = Self<Timer>();
}
