#pragma once
#include <cstdint>
#include <string>

#include "platform/Services.h"

// A thin layer over the platform's notification service: one channel,
// registered on first use, and the calls the reminders need.
class LocalNotificationWrapper {
public:
    bool isInitialized = false;
    engine::Notification m_androidNotification;
    std::int32_t notiId = 0;
    std::string ChannelId;
    std::string ChannelName;
    std::string Description;

    static constexpr int kImportanceHigh = 4;

    LocalNotificationWrapper(std::string channelId, std::string channelName, std::string description);

    void Initialize();
    void SetNotification(const std::string& title, const std::string& body, std::int64_t afterSec);
    void CancelNotification();
    void CancelAllNotification();
    void RemoveAllDisplayedNotifications();
    void ClearNotificationsBadge() {}
};
