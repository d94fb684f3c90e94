#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <set>

#include "services/ServicesTestSupport.h"

using engine::Log;
using engine::Product;
using engine::PurchaseProcessingResult;
using engine::Settings;

namespace {

class StoreTest : public ServicesTest {};

// One row for each product: its position in CatalogueIds(), what it adds to the wallet, and the
// exact text shown. The message counts coins at 100 to one unit of cash, so a cash value of 400
// reads as 40000 Coins.
struct PayoutCase {
    int index;
    std::int64_t gems;
    float cash;
    const char* message;
};

// Every product of the catalogue, delivered by the store on its own while the
// table is open: its payout and the message in the table's box.
TEST_F(StoreTest, EveryProductPaysItsGemsAndCashWithItsMessage) {
    const PayoutCase cases[] = {
        {0, 0, 100, "Purchase Successful, Received 10000 Coins."},
        {1, 0, 400, "Purchase Successful, Received 40000 Coins."},
        {2, 0, 1000, "Purchase Successful, Received 100000 Coins."},
        {3, 0, 2400, "Purchase Successful, Received 240000 Coins."},
        {4, 0, 8000, "Purchase Successful, Received 800000 Coins."},
        {5, 0, 30000, "Purchase Successful, Received 3000000 Coins."},
        {6, 100, 0, "Purchase Successful, Received 100 Gems."},
        {7, 400, 0, "Purchase Successful, Received 400 Gems."},
        {8, 1000, 0, "Purchase Successful, Received 1000 Gems."},
        {9, 2400, 0, "Purchase Successful, Received 2400 Gems."},
        {10, 8000, 0, "Purchase Successful, Received 8000 Gems."},
        {11, 30000, 0, "Purchase Successful, Received 30000 Gems."},
        {12, 500, 500, "Received 500 Gems, & 50000 Coins."},
        {13, 1250, 1250, "Received 1250 Gems, & 125000 Coins."},
        {14, 2500, 3000, "Received 2500 Gems, & 300000 Coins."},
    };
    const auto ids = IAPManager::CatalogueIds();
    // The loop indexes ids with the table's numbers, so a catalogue of another size has to stop
    // the test here.
    ASSERT_EQ(ids.size(), std::size(cases));
    EXPECT_EQ(ids[0], "com.quillmark.amberdraw.0199");
    EXPECT_EQ(ids[6], "com.quillmark.amberdraw.0199.gems");
    EXPECT_EQ(ids[14], "com.quillmark.amberdraw.pack3");
    LoadTable();
    for (const auto& c : cases) {
        SCOPED_TRACE(ids[c.index]);
        // The wallet is not reset between products, so each payout is measured as a difference
        // from the balance just before it.
        const float cash = Cash();
        const std::int64_t gems = Gems();
        // Hides the box so that each delivery starts without the previous product's message on
        // screen.
        Find("alert")->SetActive(false);
        engine::StandInDeliverPurchase(ids[c.index]);
        Frames(1);
        EXPECT_EQ(Gems() - gems, c.gems);
        EXPECT_FLOAT_EQ(Cash() - cash, c.cash);
        EXPECT_EQ(Message(), c.message);
    }
    // The saved balance is text and holds the running total: the starting 10 gems plus the gems of
    // all nine products that pay them, 46160.
    EXPECT_EQ(Settings::GetString("gameGems"),
              std::to_string(10 + 100 + 400 + 1000 + 2400 + 8000 + 30000 + 500 + 1250 + 2500));
    EXPECT_EQ(Settings::GetInt("VIP_PLAYER"), 1);
}

// A store may report the same transaction again. Both calls must answer Complete, but only the
// first may pay: 10 + 500 gems and 25 + 500 cash.
TEST_F(StoreTest, ATransactionReportedAgainIsCompletedWithoutASecondPayout) {
    LoadLobby();
    auto* iap = IAPManager::Instance();
    Product p;
    p.id = p.storeSpecificId = "com.quillmark.amberdraw.pack1";
    p.transactionID = "GPA.1234";
    EXPECT_EQ(iap->ProcessPurchase({p}), PurchaseProcessingResult::Complete);
    EXPECT_EQ(iap->ProcessPurchase({p}), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Gems(), 510);
    EXPECT_FLOAT_EQ(Cash(), 525);
    // The counted text has to match the logged line letter for letter, spelling included.
    EXPECT_EQ(LogCount("provide rewarsd"), 1);
    EXPECT_EQ(LogCount("ProcessPurchase: transaction GPA.1234 was paid out before; completed without a second payout"),
              1);
    // Another transaction of the same product is another purchase.
    p.transactionID = "GPA.1235";
    // With a new transaction identifier the same product pays again, from 510 to 1010 gems.
    iap->ProcessPurchase({p});
    EXPECT_EQ(Gems(), 1010);
}

// Whether a purchase was already delivered depends on the transaction and the product together. If
// either one alone decided it, a payout below would be lost or made twice.
TEST_F(StoreTest, ADeliveredRecordMatchesOnlyItsOwnTransactionAndProduct) {
    const std::string pack1 = "com.quillmark.amberdraw.pack1", gems = "com.quillmark.amberdraw.0199.gems";
    // A record left from an earlier life of the store, under the identifier a clock-and-count scheme
    // would hand the next purchase of this second.
    Settings::PutRecord(IAPManager::kDeliveredRecords, "T" + std::to_string(kNow) + "-1", pack1);
    LoadLobby();
    auto* iap = IAPManager::Instance();
    // Both purchases must pay although the planted record names the same product. An identifier
    // equal to the planted one would be taken for a delivered purchase and leave the balance 500
    // gems short.
    iap->BuyProductID(pack1);
    iap->BuyProductID(pack1);
    Frames(6);
    EXPECT_EQ(Gems(), 10 + 2 * 500);
    std::set<std::string> ids;
    for (auto& [tx, v] : Settings::ListRecords("purchases")) ids.insert(tx);
    // Records are listed by transaction identifier, so two entries prove that the two purchases
    // got different ones.
    EXPECT_EQ(ids.size(), 2u);

    // One identifier, two products: each is delivered once.
    Product p;
    p.id = p.storeSpecificId = pack1;
    p.transactionID = "GPA.9";
    // Four calls under GPA.9 make two payouts: pack1 pays 500, the gems product pays 100, and the
    // repeat of each pays nothing. The total is 10 + 3 * 500 + 100 = 1610.
    iap->ProcessPurchase({p});
    p.id = p.storeSpecificId = gems;
    iap->ProcessPurchase({p});
    iap->ProcessPurchase({p});
    p.id = p.storeSpecificId = pack1;
    iap->ProcessPurchase({p});
    EXPECT_EQ(Gems(), 10 + 3 * 500 + 100);
    EXPECT_TRUE(IAPManager::IsDelivered("GPA.9", gems));
    // The transaction is known, but not with this product, so the pair does not count as
    // delivered.
    EXPECT_FALSE(IAPManager::IsDelivered("GPA.9", "com.quillmark.amberdraw.0499.gems"));
}

TEST_F(StoreTest, APurchaseWithNoWalletStaysPendingAndIsPaidAtTheNextStart) {
    // Only the purchase manager is built, so there is no wallet to receive the gems. Completing
    // the purchase here would lose it for the player.
    LoadScene("NoWallet", [] { BuildIAPManager(); });
    Frames(2);
    engine::StandInDeliverPurchase("com.quillmark.amberdraw.0499.gems");
    Frames(1);
    EXPECT_TRUE(Log::Contains(
        "ProcessPurchase: no wallet to pay com.quillmark.amberdraw.0499.gems into; the purchase stays pending"));
    // The VIP mark is part of the payout too and must not be set before the wallet has been paid.
    EXPECT_FALSE(Settings::HasKey("VIP_PLAYER"));
    // The next run, with the wallet.
    Fresh();
    engine::Services::ResetStandIns();
    // The lobby brings a wallet, and the pending purchase is paid without another delivery call:
    // 10 + 400 gems.
    LoadLobby();
    EXPECT_EQ(Gems(), 410);
}

TEST_F(StoreTest, TheStoreSubscribesOnceAndRaisesAfterEachPurchaseAndAgainAt2Point7Seconds) {
    LoadLobby();
    std::vector<bool> raised;
    // The address of the local vector serves as the key of this subscription.
    Store().dismissAlert.Register(&raised, [&raised](bool b) { raised.push_back(b); });
    Tap("storeButton[0]");
    Tap("store/productButton[0]");
    EXPECT_TRUE(Find("store/alertScreen")->activeSelf());
    // The purchase starts 0.7 s after the tap and is processed on the next frame.
    Frames(43);
    EXPECT_FLOAT_EQ(Cash(), 125);
    EXPECT_FALSE(Find("store/alertScreen")->activeSelf());
    Tap("alertInstance/dismissButton");
    Tap("store/productButton[1]");
    // A second purchase must not add a second subscription to the manager's event, or one purchase
    // would raise the store's event twice.
    EXPECT_EQ(IAPManager::Instance()->dismissAlert.Count(), 1);
    Frames(43);
    EXPECT_FLOAT_EQ(Cash(), 525);
    // Each processed purchase raises once through the manager; the timers raise again 2.7 s after the taps.
    EXPECT_EQ(raised, (std::vector<bool>{true, true}));
    // The timers are due 162 frames after each tap. The second tap comes 43 frames after the
    // first, so its timer ends at frame 205, and 43 + 43 + 120 = 206 frames cover both.
    Frames(120);
    EXPECT_EQ(raised, (std::vector<bool>{true, true, true, true}));
    Tap("alertInstance/dismissButton");
    Tap("store/closeButton");
    EXPECT_EQ(raised.back(), false);
    EXPECT_FALSE(Find("store")->activeSelf());
}

TEST_F(StoreTest, RestoreAndOutOfRangeIndicesAreLoggedAndDoNothing) {
    LoadScene("Early", [] {
        BuildGameStateManager();
        BuildIAPManager();
    });
    auto* iap = IAPManager::Instance();
    // Called before any frame has run, while the store is not initialised yet. The same call after
    // two frames gets past that check and stops at the platform check instead.
    iap->RestorePurchases();
    EXPECT_TRUE(Log::Contains("RestorePurchases FAIL. Not initialized."));
    Frames(2);
    iap->RestorePurchases();
    EXPECT_TRUE(Log::Contains("RestorePurchases FAIL. Not supported on this platform. Current = LinuxPlayer"));
    // The catalogue runs from 0 to 14, so 15 and -1 are the nearest indices outside it on either
    // side.
    iap->PurchaseProductAtIndex(15);
    iap->PurchaseProductAtIndex(-1);
    Frames(2);
    EXPECT_TRUE(Log::Contains("PurchaseProductAtIndex: no product at index 15"));
    EXPECT_TRUE(Log::Contains("PurchaseProductAtIndex: no product at index -1"));
    // The suffix is in capitals where the catalogue writes .gems, and the identifier is not found.
    iap->BuyProductID("com.quillmark.amberdraw.1999.GEMS");
    Frames(2);
    EXPECT_TRUE(Log::Contains(
        "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase"));
    EXPECT_EQ(LogCount("provide rewarsd"), 0);
    EXPECT_FALSE(Settings::HasKey("VIP_PLAYER"));
}

// ---- a kill between the purchase and its completion -------------------------------------

class StoreCrashTest : public StoreTest, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path dir;
    void SetUp() override {
        StoreTest::SetUp();
        // The process id and the step keep test processes that run at the same time out of each
        // other's data. The directory must start empty, because a leftover record would change the
        // payouts.
        dir = std::filesystem::temp_directory_path() /
              ("amber-store-crash-" + std::to_string(::getpid()) + "-" + GetParam());
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        StoreTest::TearDown();
        std::filesystem::remove_all(dir);
    }
    // One run of the game on the data directory: the wallet and the purchase manager.
    void Start() {
        Fresh();
        engine::Services::ResetStandIns();
        // Closing and opening again drops the settings held in memory, so the run sees only what
        // was written to the directory.
        Settings::Close();
        ASSERT_TRUE(Settings::Open(dir.string()));
        LoadScene("Game", [] {
            BuildGameStateManager();
            BuildIAPManager();
        });
        // These frames let the store initialise and let a purchase left pending by an earlier run
        // be processed.
        Frames(2);
    }
    // Maps each purchase's transaction identifier to its saved state; a record without a state
    // gives an empty string.
    static std::map<std::string, std::string> States() {
        std::map<std::string, std::string> out;
        for (auto& [tx, v] : Settings::ListRecords("purchases")) out[tx] = nlohmann::json::parse(v).value("state", "");
        return out;
    }
};

TEST_P(StoreCrashTest, TheGameKilledMidPurchaseIsPaidExactlyOnceAfterTheRestart) {
    const std::string step = GetParam();
    // The fork comes before the parent opens the directory, so the child alone writes to it until
    // it dies. The hook set below exists only in the child's copy of the process, so the restarts
    // in the parent are not killed.
    const pid_t child = ::fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        Start();
        IAPManager::deliveryStep = [step](const std::string& s) {
            // SIGKILL cannot be caught: no destructor, flush or exit handler runs, so only what
            // had already been written survives.
            if (s == step) ::raise(SIGKILL);
        };
        IAPManager::Instance()->BuyProductID("com.quillmark.amberdraw.pack1");
        Frames(5);
        ::_exit(3);  // not killed: the step was never reached
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Any other ending fails the test, including exit code 3, which means that no step with this
    // name was reported.
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    // The first restart has to finish the interrupted purchase, and the second has to find it
    // finished and pay nothing more. Both therefore expect the same 510 gems and 525 cash.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE("restart " + std::to_string(run + 1));
        Start();
        EXPECT_EQ(Gems(), 10 + 500);
        EXPECT_FLOAT_EQ(Cash(), 25 + 500);
        EXPECT_EQ(Settings::GetString("gameGems"), "510");
        EXPECT_FLOAT_EQ(Settings::GetFloat("gameCoins"), 525);
        EXPECT_EQ(Settings::GetInt("VIP_PLAYER"), 1);
        const auto states = States();
        ASSERT_EQ(states.size(), 1u);
        EXPECT_EQ(states.begin()->second, "complete");
        EXPECT_EQ(Settings::ListRecords(IAPManager::kDeliveredRecords).size(), 1u);
    }
    Settings::Close();
}

// The names must equal the strings passed to deliveryStep; a name that is not reported there makes
// the child exit with 3.
INSTANTIATE_TEST_SUITE_P(Steps, StoreCrashTest, ::testing::Values("received", "paid", "committed"));

}  // namespace
