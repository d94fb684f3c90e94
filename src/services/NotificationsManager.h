#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/GameObject.h"
#include "services/LocalNotificationWrapper.h"

// Reminders while the game is in the background: scheduled on pause, all
// cancelled and cleared on resume. One instance for the whole run.
class NotificationsManager : public engine::Component {
public:
    std::unique_ptr<LocalNotificationWrapper> localNotificationWrapper;
    static engine::Handle<NotificationsManager> _instance;

    static constexpr const char* kTitle = "Keno";
    static constexpr const char* kBonusReady = "Your free bonus is ready ";
    static constexpr std::array<const char*, 5> kDailyTexts = {
        "Test your luck in keno", "Play a couple of quick games", "Did you try quick pick in keno? ",
        "Bonus coins will expire. Collect them", "Bet upto 10 times in max bet"};

    static NotificationsManager* Instance() { return _instance.get(); }
    // Seconds until the chest opens again; installed by the chest timer, empty while there is none.
    static inline std::function<std::int32_t()> chestSecondsLeft;

    void DoNotification(const std::string& title, const std::string& desc, float duration);

    void Awake() override;
    void OnApplicationPause(bool paused) override;
};

// The persistent "NotificationsManager" object.
engine::GameObject* BuildNotificationsManager();
