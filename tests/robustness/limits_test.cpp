// Numbers at the ends of their ranges: cash that a float cannot hold exactly,
// gems and identifiers near the top of their integers, oversized records. Each
// is held, refused with a log line or rounded as the money says; nothing wraps.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

#include "core/GameManager.h"
#include "core/Money.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "services/ServicesTestSupport.h"
#include "table/UIManager.h"

using engine::Log;
using engine::Services;
using engine::Settings;

namespace {

constexpr std::int64_t kTop = std::numeric_limits<std::int64_t>::max();

TEST(CashToCredits, ToTheNearestHundredth) {
    const struct {
        float cash;
        std::int64_t credits;
    } cases[] = {
        {525.10f, 52510},  // stored as 525.099976: truncated it lost a cent
        {0.29f, 29},
        {25.1f, 2510},
        {0.5f, 50},
        {25.0f, 2500},
        {-5.01f, -501},
        {0.004f, 0},
        {1e30f, kTop},
        {-1e30f, std::numeric_limits<std::int64_t>::min()},
        {std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(money::CreditsFromCash(c.cash), c.credits) << c.cash;
}

TEST_F(ServicesTest, ATableVisitKeepsEveryCent) {
    Settings::SetFloat("gameCoins", 525.10f);
    LoadTable();
    engine::GameObject::Create("round")->AddComponent<GameManager>();
    Frames(2);
    EXPECT_EQ(GameManager::Credits(), 52510);
    EXPECT_EQ(Settings::GetFloat("gameCoins"), 525.10f);
    // The table's readouts drawn from the wallet show the same cents and whole coins.
    Settings::SetInt("defaultCoins", 0);
    auto* ui = UIManager::Instance();
    ASSERT_NE(ui, nullptr);
    ui->RefreshScores();
    EXPECT_EQ(ui->cashText->text, "$525.10");
    EXPECT_EQ(ui->creditText->text, "52510");
}

TEST_F(ServicesTest, GemsNearTheTopOfSixtyFourBitsAreHeldThere) {
    Settings::SetString("gameGems", std::to_string(kTop - 100));
    LoadLobby();
    engine::StandInDeliverPurchase("com.quillmark.amberdraw.0499.gems");
    Frames(2);
    EXPECT_EQ(Gems(), kTop);
    EXPECT_EQ(Settings::GetString("gameGems"), std::to_string(kTop));
    EXPECT_TRUE(Log::Contains("Gems: " + std::to_string(kTop - 100) + " + 400 is beyond 64 bits; held at " +
                              std::to_string(kTop)));

    Wallet().playerGems = std::numeric_limits<std::int64_t>::min();
    Wallet().DeductGems(5);
    EXPECT_EQ(Gems(), 0);
}

TEST_F(ServicesTest, TwoOfferwallReportsOfTheLargestCountPayBothAndWrapNothing) {
    LoadLobby();
    engine::StandInOfferwallCredit(INT_MAX);
    engine::StandInOfferwallCredit(INT_MAX);
    Frames(2);
    EXPECT_EQ(Gems(), 10 + 2 * std::int64_t{INT_MAX});
}

TEST_F(ServicesTest, NotificationIdentifiersStopAtTheTopOfThirtyTwoBits) {
    auto& service = Services::Notifications();
    Settings::PutRecord("notificationIds", "last", std::to_string(INT_MAX - 2));
    EXPECT_EQ(service.Schedule({"Chest", "Ready", 1'900'000'000, "", "", ""}), INT_MAX - 1);
    EXPECT_EQ(service.Schedule({"Wheel", "Ready", 1'900'000'000, "", "", ""}), 0);
    EXPECT_TRUE(
        Log::Contains("Notifications: every identifier below 2147483647 is taken; \"Wheel\" was not scheduled"));
    ASSERT_EQ(service.Scheduled().size(), 1u);
    EXPECT_EQ(service.Scheduled()[0].first, INT_MAX - 1);
}

TEST_F(ServicesTest, NotificationRecordsAreReadOnceAndOnlyAsMuchAsTheCapAllows) {
    Settings::Transaction([] {
        Settings::PutRecord("notifications", "0", std::string(8 << 20, 'x'));
        for (int i = 1; i <= 1200; ++i)
            Settings::PutRecord("notifications", std::to_string(100000 + i),
                                "{\"id\": " + std::to_string(100000 + i) + ", \"fireTime\": 1900000000}");
    });
    const std::string skipped =
        "Notifications: 201 stored records were not read (larger than 4096 bytes, or beyond the first 1000)";
    LoadLobby();
    auto& service = Services::Notifications();
    // The lobby's pause and resume schedule and cancel; every call after the first works on the copy.
    for (int i = 0; i < 5; ++i) {
        engine::Engine::ApplicationPause(true);
        Frames(1);
        engine::Engine::ApplicationPause(false);
        Frames(1);
        service.Schedule({"t", "x", 1'900'000'000, "", "", ""});
    }
    EXPECT_EQ(LogCount(skipped), 1);
    EXPECT_LE(service.Scheduled().size(), 1000u + 5u);
    // A change made behind its back is read again: the records the cap left out come into view.
    Settings::DeleteRecord("notifications", "0");
    EXPECT_GE(service.Scheduled().size(), 200u);
}

}  // namespace
