/*
 * Schedules local reminders when the application pauses and clears them when it resumes. Awake
 * claims the single instance before it creates the wrapper, so a rejected copy has no wrapper and
 * its pause handler returns at once. DoNotification is the path from a title, text and delay to
 * that wrapper.
 */
#include "services/NotificationsManager.h"

#include "core/Money.h"
#include "platform/Random.h"

engine::Handle<NotificationsManager> NotificationsManager::_instance;

void NotificationsManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // Every scene carries the manager; a second live copy would schedule every reminder twice.
    if (!engine::KeepFirstInstance(_instance, this)) return;
    localNotificationWrapper =
        std::make_unique<LocalNotificationWrapper>("channelId", "Default ChannelName", "Channel Description");
}

void NotificationsManager::DoNotification(const std::string& title, const std::string& desc, float duration) {
    if (localNotificationWrapper) localNotificationWrapper->SetNotification(title, desc, money::ToInt32(duration));
}

void NotificationsManager::OnApplicationPause(bool paused) {
    if (_instance.get() != this || !localNotificationWrapper) return;
    if (!paused) {
        localNotificationWrapper->CancelAllNotification();
        localNotificationWrapper->RemoveAllDisplayedNotifications();
        return;
    }
    // An empty getter counts as zero, and below one second no chest reminder is set. With 90
    // seconds left, it is set 90 seconds ahead.
    if (const std::int32_t chest = chestSecondsLeft ? chestSecondsLeft() : 0; chest >= 1)
        DoNotification(kTitle, kBonusReady, static_cast<float>(chest));
    DoNotification(kTitle, "Get free coins from the store ", 172800);
    DoNotification(kTitle, "More bonus free coins in the store now ", 259200);
    DoNotification(kTitle, kBonusReady, 14400);
    // One daily text is drawn at each pause, 86400 seconds (a day) ahead.
    DoNotification(kTitle, kDailyTexts[engine::Random::Range(0, static_cast<int>(kDailyTexts.size()))], 86400);
}

engine::GameObject* BuildNotificationsManager() {
    auto* go = engine::GameObject::Create("NotificationsManager");
    go->AddComponent<NotificationsManager>();
    return go;
}
