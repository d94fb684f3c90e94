#include "lobby/Timer.h"

#include <string>

#include "core/GameStateManager.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "lobby/ChestClock.h"
#include "lobby/LobbyManager.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/NotificationsManager.h"
#include "services/PlayerMessage.h"

engine::Handle<Timer> Timer::_instance;

LobbyManager* Timer::RegisteredLobby() {
    Timer* t = Instance();
    return t ? t->lobby.get() : nullptr;
}

void Timer::Awake() {
    // The lobby the readouts go to is the one registered here.
    readouts::SetLobbyFinder([]() -> ReadoutScreen* { return RegisteredLobby(); });
    NotificationsManager::chestSecondsLeft = [] {
        auto* timer = Instance();
        return timer ? timer->timeLeftForBonus : 0;
    };
    engine::DontDestroyOnLoad(gameObject());
    if (!engine::KeepFirstInstance(_instance, this)) return;
    // Read at creation rather than on the first frame, so that a button sharing
    // the stored moment finds it even when both arrive with the same scene.
    if (!engine::Settings::HasKey("LastButtonOpen")) {
        lastChestOpen = chest::NowTicks();
        engine::Settings::SetString("LastButtonOpen", std::to_string(lastChestOpen));
    } else if (const std::string stored = engine::Settings::GetString("LastButtonOpen");
               !chest::ParseTicks(stored, lastChestOpen)) {
        // Only a damaged store gets here: start a fresh wait rather than guess a moment.
        engine::Log::Warning("Stored \"LastButtonOpen\" is not a tick count (\"" + stored +
                             "\"); the chest's wait starts now");
        lastChestOpen = chest::NowTicks();
        engine::Settings::SetString("LastButtonOpen", std::to_string(lastChestOpen));
    }
    IsChestReady();
}

bool Timer::IsChestReady() {
    if (!chest::IsReady(chest::SecondsLeft(lastChestOpen, chest::NowTicks(), msToWait))) return false;
    engine::Log::Info("BONUS READY TO COLLECT");
    canRunTimer = false;
    if (auto* l = lobby.get()) {
        if (l->rewardText) l->rewardText->text = "Collect Now";
        if (l->bonusButton) l->bonusButton->interactable = true;
    }
    return true;
}

void Timer::TimerScript() {
    const float left = chest::SecondsLeft(lastChestOpen, chest::NowTicks(), msToWait);
    timeLeftForBonus = money::ToInt32(left);
    if (auto* l = lobby.get()) {
        if (l->rewardText) l->rewardText->text = chest::CountdownText(left);
        if (l->bonusButton) l->bonusButton->interactable = false;
    }
}

void Timer::Update() {
    if (canRunTimer && !IsChestReady()) TimerScript();
}

void Timer::ButtonClick() {
    const std::uint64_t now = chest::NowTicks();
    auto* wallet = GameStateManager::Instance();
    // The dollar and the moment that locks the chest land together: a kill between them
    // would otherwise lose the dollar or pay it twice.
    auto write = [&] {
        engine::Settings::SetString("LastButtonOpen", std::to_string(now));
        if (wallet) wallet->AddCoins(kChestPrize);
    };
    if (!(wallet ? wallet->Commit("chest", write) : engine::Settings::Transaction(write))) {
        services::ShowPlayerMessage(services::kRewardNotSaved);
        return;
    }
    lastChestOpen = now;
    canRunTimer = true;
}

engine::GameObject* BuildTimer() {
    auto* go = engine::GameObject::Create("Timer");
    go->AddComponent<Timer>()->canRunTimer = true;
    return go;
}
