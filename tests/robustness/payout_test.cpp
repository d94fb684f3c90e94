// Every payout of the lobby and the store and the record that it was paid are
// one commit: a kill right after any commit leaves both or neither, and a
// commit that fails (a full disk) pays nothing, keeps the reward collectable
// and tells the player so.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>

#include "lobby/DailyBonusAlert.h"
#include "platform/SettingsTestSupport.h"
#include "services/PlayerMessage.h"
#include "services/ServicesTestSupport.h"

using engine::Settings;
namespace fs = std::filesystem;

namespace {

// One row for each way the game pays. The tests call prepare while no lobby is loaded, then load
// it, then call pay, so prepare may touch only the store while pay may use the lobby's objects. A
// new payout added as a row is run through the full-disk test, and through the kill test too if it
// names a record.
struct Payout {
    const char* name;
    const char* record;             // the stored key that says it was paid, "" when the payout has none
    std::function<void()> prepare;  // before the lobby loads
    std::function<void()> pay;
};

class PayoutTest : public ServicesTest {
protected:
    // Starts a spin and steps frames until the wheel has a prize index, which is negative until
    // then. The 3000 frames are a bound: a wheel that does not settle gives false instead of
    // hanging the test.
    static bool SpinToRest() {
        SpinToWin::Show();
        SpinToWin::instance->Spin();
        for (int i = 0; i < 3000 && SpinToWin::instance->spinnerPrizeIndex < 0; ++i) Frames(1);
        return SpinToWin::instance->spinnerPrizeIndex >= 0;
    }
    static std::vector<Payout> Payouts() {
        return {
            {"wheel", "DayOfLastPlayedTs", [] {},
             [] {
                 // A failed ASSERT returns from this lambda only: Collect is not reached, but the
                 // calling test goes on to its own checks.
                 ASSERT_TRUE(SpinToRest());
                 SpinToWin::instance->Collect(false);
             }},
            {"chest", "LastButtonOpen",
             [] { Settings::SetString("LastButtonOpen", std::to_string(TicksAt(kNow - 1000))); },
             [] { Timer::Instance()->ButtonClick(); }},
            {"daily bonus", "DailyBonusTs", [] {},
             [] { Find("dailyBonus")->GetComponent<DailyBonusAlert>()->CollectRewards(false); }},
            {"video", "", [] {},
             [] {
                 Admanager::Instance()->ShowInterstitial(true);
                 Frames(3);
             }},
            {"offerwall", "", [] {},
             [] {
                 engine::StandInOfferwallCredit(25);
                 Frames(3);
             }},
            {"purchase", "", [] {},
             [] {
                 engine::Product p;
                 p.id = p.storeSpecificId = "com.quillmark.amberdraw.0499.gems";
                 // The transaction identifier is the same on each call, so the second try in the
                 // full-disk test delivers the same purchase again. That is why that test also
                 // checks that the failed try left no delivered record.
                 p.transactionID = "GPA.7";
                 IAPManager::Instance()->ProcessPurchase({p});
             }},
        };
    }
};

TEST_F(PayoutTest, AFailedCommitPaysNothingSaysSoAndTheRewardStaysCollectable) {
    for (const auto& payout : Payouts()) {
        SCOPED_TRACE(payout.name);
        Fresh();
        engine::Services::ResetStandIns();
        Settings::Close();
        payout.prepare();
        LoadLobby();
        Find("alertInstance")->SetActive(false);
        // The store is filled only now, because prepare and the loading of the lobby may need to
        // write; from here on the payout's commit is the one that finds no room.
        FillStore();
        payout.pay();
        EXPECT_FLOAT_EQ(Cash(), 25.0f);
        EXPECT_EQ(Gems(), 10);
        // The wallet starts at $25 and 10 gems with neither key stored, so a key found here would
        // mean that part of the payout was written, even if its value looked unchanged.
        EXPECT_FALSE(Settings::HasKey("gameCoins"));
        EXPECT_FALSE(Settings::HasKey("gameGems"));
        EXPECT_EQ(Settings::ListRecords(IAPManager::kDeliveredRecords).size(), 0u);
        EXPECT_EQ(Message(),
                  std::string(payout.name) == "purchase" ? services::kPurchaseNotSaved : services::kRewardNotSaved);
        EXPECT_EQ(TextOf("coinsText"), "CASH: $25.00");
        EXPECT_EQ(TextOf("hudGems"), "10");

        // With room again the same reward is paid, once.
        Settings::SetPageLimit(0);
        Find("alertInstance")->SetActive(false);
        payout.pay();
        // The rows pay in different currencies, so a rise in either balance counts; the offerwall
        // row, for one, goes from 10 gems to 35.
        EXPECT_TRUE(Cash() > 25.0f || Gems() > 10);
        EXPECT_EQ(Message().find("could not be saved"), std::string::npos) << Message();
        // Tests the first character: an empty name means that the payout keeps no record to look
        // for.
        if (*payout.record) {
            EXPECT_TRUE(Settings::HasKey(payout.record));
        }
    }
}

TEST_F(PayoutTest, APurchaseWhoseRecordCannotBeStoredIsNeitherChargedNorReported) {
    const std::string id = "com.quillmark.amberdraw.0499.gems";
    LoadLobby();
    FillStore();
    IAPManager::Instance()->BuyProductID(id);
    Frames(4);
    EXPECT_EQ(Gems(), 10);
    EXPECT_TRUE(Settings::ListRecords("purchases").empty());
    EXPECT_TRUE(
        engine::Log::Contains("IAP stand-in: the purchase of " + id + " could not be recorded; nothing was charged"));
    EXPECT_TRUE(engine::Log::Contains("OnPurchaseFailed: FAIL. Product: '" + id + "', PurchaseFailureReason: Unknown"));
    Settings::SetPageLimit(0);
    IAPManager::Instance()->BuyProductID(id);
    Frames(4);
    // The 10 gems at the start plus the 400 of this one purchase; a failed first try that was paid
    // late would show as 810.
    EXPECT_EQ(Gems(), 410);
    EXPECT_EQ(Message(), "Purchase Successful, Received 400 Gems.");
}

// Each round forks a child that plays on a store of its own and dies at its first, second or third
// commit; the parent then opens what is left on disk and compares wallet and record. Payouts
// without a record are passed over, having nothing to compare.
TEST_F(PayoutTest, AKillAfterAnyCommitOfAPayoutLeavesThePayoutAndItsRecordTogether) {
    const fs::path dir = fs::temp_directory_path() / ("amber-payout-kill-" + std::to_string(::getpid()));
    for (const auto& payout : Payouts()) {
        if (!*payout.record) continue;
        for (int commits = 1; commits <= 3; ++commits) {
            SCOPED_TRACE(std::string(payout.name) + ", killed after commit " + std::to_string(commits));
            fs::remove_all(dir);
            // Closed before the fork, so that the child opens its own store in dir and does not
            // share the parent's open one.
            Settings::Close();
            const pid_t child = ::fork();
            ASSERT_NE(child, -1);
            if (child == 0) {
                if (!Settings::Open(dir.string())) ::_exit(2);
                payout.prepare();
                LoadLobby();
                int seen = 0;
                // Set after prepare and the lobby's loading, so that commit 1 is the first one
                // made once the payout starts. SIGKILL cannot be caught: no destructor or later
                // write gets to tidy up the store.
                Settings::SetCommitHook([&] {
                    if (++seen == commits) ::raise(SIGKILL);
                });
                payout.pay();
                Frames(3);
                ::_exit(3);  // the payout made fewer commits than that
            }
            int status = 0;
            ASSERT_EQ(::waitpid(child, &status, 0), child);
            // Only two endings are valid: killed by a signal, or exit 3 when fewer commits came
            // than were waited for. Exit 2, a store that did not open, fails here.
            ASSERT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 3)) << status;

            ASSERT_TRUE(Settings::Open(dir.string()));
            const bool paid = Settings::HasKey("gameCoins") && Settings::GetFloat("gameCoins") > 25.0f;
            const std::string record = Settings::GetString(payout.record);
            // The chest's record exists before the payout, as prepare writes it, so there a
            // changed value is the sign of payment; for the others any value is.
            const bool recorded =
                std::string(payout.name) == "chest" ? record != std::to_string(TicksAt(kNow - 1000)) : !record.empty();
            EXPECT_EQ(paid, recorded) << "cash " << Settings::GetFloat("gameCoins") << ", record \"" << record << "\"";
            Settings::Close();
        }
    }
    fs::remove_all(dir);
}

}  // namespace
