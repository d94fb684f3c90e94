/*
 * Sells the catalogue's consumables and pays each processed purchase into the wallet. Start
 * registers the products; once OnInitialized has delivered both store interfaces, BuyProductID can
 * start a purchase, whose result arrives later in ProcessPurchase or OnPurchaseFailed.
 * ProcessPurchase looks for an earlier delivery record, then pays and writes the new record inside
 * one wallet Commit. Its return value drives the store: Complete ends the purchase, Pending leaves
 * it to be reported again. ProvideRewards only queues its messages, and they are shown after the
 * commit succeeds.
 */
#include "services/IAPManager.h"

#include <charconv>
#include <utility>

#include "core/GameStateManager.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "platform/Log.h"
#include "platform/Settings.h"
#include "services/Admanager.h"
#include "services/PlayerMessage.h"

using engine::Log;
using engine::PurchaseProcessingResult;
using engine::Services;
using engine::Settings;

engine::Handle<IAPManager> IAPManager::_instance;

namespace {
// An unset std::function throws when called, so the hook is tested first.
void Step(const char* step) {
    if (IAPManager::deliveryStep) IAPManager::deliveryStep(step);
}
}  // namespace

std::string IAPManager::CoinsText(float coins) {
    // Fixed notation: 3000000 reads as such, never as 3e+06.
    return money::FormatFixed(coins);
}

// The order is that of kCatalogue, and PurchaseProductAtIndex and PriceAt index into the result.
// Reordering the catalogue therefore changes which product an index buys.
std::vector<std::string> IAPManager::CatalogueIds() {
    std::vector<std::string> ids;
    for (auto& e : kCatalogue) ids.push_back(std::string(gameID) + e.code);
    return ids;
}

void IAPManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (!engine::KeepFirstInstance(_instance, this)) return;
}

void IAPManager::Start() {
    // A duplicate never initialises, so its listening_ stays false and its OnDestroy leaves the
    // service alone.
    if (_instance.get() == this) InitializePurchasing();
}

void IAPManager::OnDestroy() {
    if (listening_) Services::Purchases().RemoveListener(this);
    listening_ = false;
}

void IAPManager::InitializePurchasing() {
    if (IsInitialized()) return;
    // Filled before the store answers, so a valid index may exist while purchases are still
    // impossible; BuyProductID and PriceAt check IsInitialized for that reason.
    productIds = CatalogueIds();
    engine::ConfigurationBuilder builder;
    for (auto& id : productIds) builder.AddProduct(id, engine::ProductType::Consumable);
    // Set before Initialize, so OnDestroy removes the listener even if the store never finishes
    // initialising.
    listening_ = true;
    Services::Purchases().Initialize(this, builder);
}

// IsInitialized needs both pointers; until this call, buying, restoring and price queries are
// turned away.
void IAPManager::OnInitialized(engine::IStoreController* c, engine::IExtensionProvider* e) {
    Log::Info("IAP: Initialized successfully");
    controller = c;
    extensions = e;
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
    Log::Warning(std::string("OnInitializeFailed InitializationFailureReason:") + engine::ToString(reason));
}

void IAPManager::PurchaseProductAtIndex(std::int32_t index) {
    if (index < 0 || index >= static_cast<std::int32_t>(productIds.size())) {
        Log::Warning("PurchaseProductAtIndex: no product at index " + std::to_string(index));
        return;
    }
    BuyProductID(productIds[index]);
}

void IAPManager::BuyProductID(const std::string& productId) {
    Log::Info("puchasing :  " + productId);
    if (!IsInitialized()) {
        Log::Warning("BuyProductID FAIL. Not initialized.");
        return;
    }
    const auto product = controller->WithID(productId);
    // An identifier can be in productIds and still be unknown to the store or not on sale there,
    // so the store's own answer decides.
    if (!product || !product->availableToPurchase) {
        Log::Warning(
            "BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
        return;
    }
    Log::Info("Purchasing product asychronously: '" + product->id + "'");
    // This only starts the purchase. Nothing is paid here; the payout waits for ProcessPurchase.
    controller->InitiatePurchase(*product);
}

PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::PurchaseEventArgs& args) {
    const engine::Product& p = args.purchasedProduct;
    Log::Info("ProcessPurchase purchase" + p.id);
    Step("received");
    const std::string& tx = p.transactionID;
    // The store reports a purchase again until it hears it is complete: a crash
    // after the payout must not pay it twice.
    if (!tx.empty() && IsDelivered(tx, p.id)) {
        Log::Info("ProcessPurchase: transaction " + tx + " was paid out before; completed without a second payout");
        return PurchaseProcessingResult::Complete;
    }
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        Log::Error("ProcessPurchase: no wallet to pay " + p.id + " into; the purchase stays pending");
        return PurchaseProcessingResult::Pending;
    }
    // Drops messages left by an earlier call to ProvideRewards, which is public and can queue them
    // outside a purchase.
    rewardMessages_.clear();
    // The payout and the record of it land together or not at all.
    const bool stored = wallet->Commit("purchase " + tx + " " + p.id, [&] {
        ProvideRewards(p.id);
        // Belongs inside the commit: written earlier, the record could block a payout that never
        // happened; written later, a crash in between could cause a second one. A purchase without
        // a transaction ID has no key and gets no record.
        if (!tx.empty()) MarkDelivered(tx, p.id);
        Step("paid");
    });
    if (!stored) {
        rewardMessages_.clear();
        Log::Error("ProcessPurchase: the payout of " + p.id + " could not be stored; the purchase stays pending");
        services::ShowPlayerMessage(services::kPurchaseNotSaved);
        return PurchaseProcessingResult::Pending;
    }
    Step("committed");
    // Only a payout that is stored is announced.
    for (const auto& m : std::exchange(rewardMessages_, {})) services::ShowPlayerMessage(m);
    return PurchaseProcessingResult::Complete;
}

// Suppose "T1" was recorded for pack1. Asked about pack2 under "T1", the first lookup finds
// another product and the second finds no "T1 pack2" key, so pack2 is still owed.
bool IAPManager::IsDelivered(const std::string& tx, const std::string& productId) {
    // Records of older versions hold the product under the transaction alone; the second key
    // keeps a transaction of another product that shares an identifier apart.
    return Settings::GetRecord(kDeliveredRecords, tx) == productId ||
           Settings::GetRecord(kDeliveredRecords, tx + " " + productId).has_value();
}

// The plain transaction key goes to the first product; a later product with the same transaction
// gets the combined key, so the first record is never overwritten. IsDelivered must look under
// both forms.
void IAPManager::MarkDelivered(const std::string& tx, const std::string& productId) {
    const bool taken = Settings::GetRecord(kDeliveredRecords, tx).has_value();
    Settings::PutRecord(kDeliveredRecords, taken ? tx + " " + productId : tx, productId);
}

// Runs inside the commit of ProcessPurchase, so it queues its messages instead of showing them:
// the payout may still fail to be stored.
void IAPManager::ProvideRewards(const std::string& id) {
    readouts::HideFreeCoins();
    Log::Info("provide rewarsd");
    std::int32_t gems = 0;
    float coins = 0;
    bool known = false;
    for (auto& e : kCatalogue)
        if (id == std::string(gameID) + e.code) {
            gems = e.gems;
            coins = e.coins;
            known = true;
        }
    if (!known) Log::Warning("ProvideRewards: \"" + id + "\" is not in the catalogue; nothing paid");

    auto* wallet = GameStateManager::Instance();
    const std::string both = "Received " + std::to_string(gems) + " Gems, & " + CoinsText(coins) + " Coins.";
    if (gems > 0) {
        rewardMessages_.push_back(coins > 0 ? both
                                            : "Purchase Successful, Received " + std::to_string(gems) + " Gems.");
        if (wallet) wallet->AddGems(gems);
    }
    if (coins > 0) {
        // Catalogue coins are hundredths of the wallet's unit: 10000 coins add 100.0, and the
        // 50000 of pack1 add 500.0.
        if (wallet) wallet->AddCoins(coins / 100.0f);
        rewardMessages_.push_back(gems > 0 ? both : "Purchase Successful, Received " + CoinsText(coins) + " Coins.");
    }

    // Marks the player as paying. Admanager reads this key and then withholds the free-credit
    // video.
    Settings::SetInt("VIP_PLAYER", 1);
    Settings::Save();
    if (auto* ads = Admanager::Instance()) ads->HideBanner();
    dismissAlert.Raise();
}

void IAPManager::OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) {
    Log::Warning("OnPurchaseFailed: FAIL. Product: '" + product.storeSpecificId +
                 "', PurchaseFailureReason: " + engine::ToString(reason));
}

void IAPManager::RestorePurchases() {
    if (!IsInitialized()) {
        Log::Warning("RestorePurchases FAIL. Not initialized.");
        return;
    }
    // The Apple interface is requested only on an Apple platform; elsewhere the null pointer leads
    // to the warning below.
    engine::IAppleExtensions* apple =
        Services::Purchases().IsApplePlatform() ? extensions->GetAppleExtensions() : nullptr;
    if (!apple) {
        Log::Warning("RestorePurchases FAIL. Not supported on this platform. Current = " +
                     Services::Purchases().PlatformName());
        return;
    }
    Log::Info("RestorePurchases started ...");
    // The answer may come after this object is gone, so the callback holds a handle and tests it
    // instead of capturing this.
    apple->RestoreTransactions([h = Self<IAPManager>()](bool success) {
        if (h) h->OnTransactionsRestored(success);
    });
}

void IAPManager::OnTransactionsRestored(bool success) {
    Log::Info(std::string("Transactions restored ") + (success ? "True" : "False"));
}

std::string IAPManager::PriceAt(std::int32_t index) const {
    // The initialisation test comes first because controller is null until the store has answered.
    if (!IsInitialized() || index < 0 || index >= static_cast<std::int32_t>(productIds.size())) return "";
    const auto product = controller->WithID(productIds[index]);
    return product ? product->localizedPriceString : "";
}

engine::GameObject* BuildIAPManager() {
    auto* go = engine::GameObject::Create("IAPManager");
    go->AddComponent<IAPManager>();
    return go;
}
