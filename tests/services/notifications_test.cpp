#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "platform/Clock.h"
#include "platform/Random.h"
#include "services/ServicesTestSupport.h"

using engine::Notification;
using engine::Services;

namespace {

// The notification service as the wrapper drives it.
class FakeNotifications : public engine::INotificationService {
public:
    std::vector<engine::NotificationChannel> channels;
    std::vector<Notification> scheduled;
    std::vector<std::string> calls;
    void RegisterChannel(const engine::NotificationChannel& c) override { channels.push_back(c); }
    int Schedule(const Notification& n) override {
        scheduled.push_back(n);
        calls.push_back("schedule");
        // Ids run from 101, counted from the list's size after the push, so five reminders end at
        // 105 and clearing the list starts them again.
        return static_cast<int>(scheduled.size()) + 100;
    }
    void Cancel(int id) override { calls.push_back("cancel " + std::to_string(id)); }
    void CancelAllScheduled() override { calls.push_back("cancelAllScheduled"); }
    void CancelAllDisplayed() override { calls.push_back("cancelAllDisplayed"); }
    std::vector<std::pair<int, Notification>> Scheduled() const override { return {}; }
    std::vector<std::pair<int, Notification>> Displayed() const override { return {}; }
};

class NotificationsTest : public ServicesTest {
protected:
    FakeNotifications* fake = nullptr;
    void SetUp() override {
        ServicesTest::SetUp();
        auto f = std::make_unique<FakeNotifications>();
        fake = f.get();
        Services::SetNotifications(std::move(f));
    }
    void LoadManager(int chestSecondsLeft) {
        LoadScene("Reminders", [] {
            BuildTimer();
            BuildNotificationsManager();
        });
        // The timer is reached after the scene that builds it has loaded. It is stopped so that
        // the chest's seconds stay as set until the pause.
        Timer::Instance()->canRunTimer = false;
        Timer::Instance()->timeLeftForBonus = chestSecondsLeft;
    }
    std::vector<std::pair<std::int64_t, std::string>> Schedule() const {
        std::vector<std::pair<std::int64_t, std::string>> out;
        for (auto& n : fake->scheduled) out.emplace_back(n.fireTime - kNow, n.text);
        return out;
    }
};

TEST_F(NotificationsTest, APauseSchedulesTheChestReminderAndTheFourFixedOnes) {
    // Drawing once and seeding again tells the test which text the manager will pick. This holds
    // only while nothing else draws a random number between the second seeding and the pause.
    engine::Random::Seed(11);
    const int pick = engine::Random::Range(0, 5);
    engine::Random::Seed(11);
    LoadManager(130);
    engine::Engine::ApplicationPause(true);
    using Row = std::pair<std::int64_t, std::string>;
    // Rows stand in the order they are scheduled, not by time: 130 seconds for the chest, then two
    // days, three days, four hours and one day. The day reminder comes last, which the next test
    // relies on.
    EXPECT_EQ(Schedule(), (std::vector<Row>{{130, "Your free bonus is ready "},
                                            {172800, "Get free coins from the store "},
                                            {259200, "More bonus free coins in the store now "},
                                            {14400, "Your free bonus is ready "},
                                            {86400, NotificationsManager::kDailyTexts[pick]}}));
    for (auto& n : fake->scheduled) {
        EXPECT_EQ(n.title, "Keno");
        EXPECT_EQ(n.smallIcon, "push_icon");
        EXPECT_EQ(n.largeIcon, "title_icon");
        EXPECT_EQ(n.channel, "channelId");
    }
    ASSERT_EQ(fake->channels.size(), 1u);
    EXPECT_EQ(fake->channels[0].id, "channelId");
    EXPECT_EQ(fake->channels[0].name, "Default ChannelName");
    EXPECT_EQ(fake->channels[0].description, "Channel Description");
    EXPECT_EQ(fake->channels[0].importance, 4);
    EXPECT_EQ(NotificationsManager::Instance()->localNotificationWrapper->notiId, 105);

    // Back in the game: everything scheduled is cancelled, then everything shown removed.
    fake->calls.clear();
    engine::Engine::ApplicationPause(false);
    EXPECT_EQ(fake->calls, (std::vector<std::string>{"cancelAllScheduled", "cancelAllDisplayed"}));

    // The next pause, with the chest ready, schedules the four fixed ones; the channel stays registered once.
    Timer::Instance()->timeLeftForBonus = 0;
    fake->scheduled.clear();
    engine::Engine::ApplicationPause(true);
    EXPECT_EQ(fake->scheduled.size(), 4u);
    EXPECT_EQ(fake->scheduled[0].text, "Get free coins from the store ");
    EXPECT_EQ(fake->channels.size(), 1u);
}

TEST_F(NotificationsTest, TheDayReminderIsAlwaysOneOfTheFiveTexts) {
    LoadManager(0);
    const std::set<std::string> texts(NotificationsManager::kDailyTexts.begin(),
                                      NotificationsManager::kDailyTexts.end());
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        fake->scheduled.clear();
        engine::Engine::ApplicationPause(true);
        ASSERT_EQ(fake->scheduled.size(), 4u);
        EXPECT_TRUE(texts.count(fake->scheduled.back().text)) << fake->scheduled.back().text;
        seen.insert(fake->scheduled.back().text);
    }
    // With five texts drawn evenly, the chance that 200 pauses miss one is about 5 times 0.8 to
    // the 200th power, so a gap here points to a text that cannot be picked.
    EXPECT_EQ(seen, texts);
}

TEST_F(NotificationsTest, ASecondSceneWithTheManagerSchedulesNoSecondSet) {
    LoadManager(0);
    LoadScene("Again", [] { BuildNotificationsManager(); });
    Frames(1);
    // The first manager outlives the scene change; a second one answering the pause as well would
    // make 8.
    engine::Engine::ApplicationPause(true);
    EXPECT_EQ(fake->scheduled.size(), 4u);
}

// The stand-in: a notification whose time has come counts as shown until removed.
TEST(NotificationStandInTest, ScheduledAndShownAreKeptApartByTheFireTime) {
    engine::Services::ResetStandIns();
    engine::Settings::Close();
    engine::Clock::SetVirtual(1'700'000'000);
    auto& s = Services::Notifications();
    s.RegisterChannel({"c", "C", "d", 4});
    const int soon = s.Schedule({"t", "soon", 1'700'000'010, "", "", "c"});
    s.Schedule({"t", "later", 1'700'000'100, "", "", "c"});
    EXPECT_EQ(s.Scheduled().size(), 2u);
    // At 50 seconds the reminder due at 10 has passed and the one due at 100 has not, so each list
    // holds one.
    engine::Clock::Advance(50);
    ASSERT_EQ(s.Displayed().size(), 1u);
    EXPECT_EQ(s.Displayed()[0].first, soon);
    s.CancelAllScheduled();
    EXPECT_EQ(s.Scheduled().size(), 0u);
    EXPECT_EQ(s.Displayed().size(), 1u);
    s.CancelAllDisplayed();
    EXPECT_EQ(s.Displayed().size(), 0u);
    // A record that does not read is skipped with a warning and kept; ids are not reused.
    engine::Settings::PutRecord("notifications", "7", "{broken");
    engine::Log::StartCapture();
    // Two ids were given out above, so the next is 3 although both of those records are gone, and
    // the unreadable record kept under 7 does not move the count.
    EXPECT_EQ(s.Schedule({"t", "x", 1'700'001'000, "", "", ""}), 3);
    EXPECT_TRUE(engine::Log::Contains("Notifications: record \"7\" is unreadable; skipped"));
    EXPECT_EQ(engine::Settings::GetRecord("notifications", "7"), "{broken");
    engine::Log::StopCapture();
    engine::Services::ResetStandIns();
    engine::Settings::Close();
    engine::Clock::SetReal();
}

}  // namespace
