/*
 * Schedules reminders through the platform's notification service on a single channel.
 * SetNotification registers the channel if needed, builds the notification and keeps the
 * identifier that CancelNotification later uses.
 */
#include "services/LocalNotificationWrapper.h"

#include <utility>

#include "platform/Clock.h"

using engine::Services;

// Stores the channel's details only; nothing reaches the service before Initialize.
LocalNotificationWrapper::LocalNotificationWrapper(std::string channelId, std::string channelName,
                                                   std::string description)
    : ChannelId(std::move(channelId)), ChannelName(std::move(channelName)), Description(std::move(description)) {}

void LocalNotificationWrapper::Initialize() {
    if (isInitialized) return;
    Services::Notifications().RegisterChannel({ChannelId, ChannelName, Description, kImportanceHigh});
    isInitialized = true;
}

void LocalNotificationWrapper::SetNotification(const std::string& title, const std::string& body,
                                               std::int64_t afterSec) {
    // Comes first because the notification names a channel, which has to be registered by then.
    Initialize();
    // Starts from a blank notification so no field of the previous one carries over.
    m_androidNotification = engine::Notification{};
    m_androidNotification.title = title;
    m_androidNotification.text = body;
    m_androidNotification.smallIcon = "push_icon";
    m_androidNotification.largeIcon = "title_icon";
    // The delay becomes an absolute time in seconds: at 1000, an afterSec of 3600 gives 4600.
    m_androidNotification.fireTime = engine::Clock::UnixSeconds() + afterSec;
    m_androidNotification.channel = ChannelId;
    // Each call overwrites the identifier, so CancelNotification reaches only the latest reminder;
    // earlier ones need CancelAllNotification.
    notiId = Services::Notifications().Schedule(m_androidNotification);
}

void LocalNotificationWrapper::CancelNotification() { Services::Notifications().Cancel(notiId); }

void LocalNotificationWrapper::CancelAllNotification() { Services::Notifications().CancelAllScheduled(); }

void LocalNotificationWrapper::RemoveAllDisplayedNotifications() { Services::Notifications().CancelAllDisplayed(); }
