#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/Services.h"

// The store's side of the platform's purchase service: the catalogue of
// fifteen consumables, the purchase calls, and the payout of every processed
// purchase into the wallet, delivered exactly once. One instance for the run.
class IAPManager : public engine::Component, public engine::IStoreListener {
public:
    struct CatalogueEntry {
        const char* code;  // after gameID
        std::int32_t gems;
        float coins;  // hundredths of cash, as the player is told
    };
    static constexpr std::array<CatalogueEntry, 15> kCatalogue = {{
        {"0199", 0, 10000},
        {"0499", 0, 40000},
        {"0999", 0, 100000},
        {"1999", 0, 240000},
        {"4999", 0, 800000},
        {"9999", 0, 3000000},
        {"0199.gems", 100, 0},
        {"0499.gems", 400, 0},
        {"0999.gems", 1000, 0},
        {"1999.gems", 2400, 0},
        {"4999.gems", 8000, 0},
        {"9999.gems", 30000, 0},
        {"pack1", 500, 50000},
        {"pack2", 1250, 125000},
        {"pack3", 2500, 300000},
    }};
    // Where the game records the transactions it has paid out.
    static constexpr const char* kDeliveredRecords = "delivered";

    engine::IStoreController* controller = nullptr;
    engine::IExtensionProvider* extensions = nullptr;
    static constexpr const char* gameID = "com.quillmark.amberdraw.";
    std::vector<std::string> productIds;
    static engine::Handle<IAPManager> _instance;
    Channel<> dismissAlert;

    // Test hook: called with "received" when a purchase arrives, "paid" inside its
    // delivery transaction after the payout, and "committed" after the commit.
    static inline std::function<void(const std::string& step)> deliveryStep;

    static IAPManager* Instance() { return _instance.get(); }

    void InitializePurchasing();
    bool IsInitialized() const { return controller && extensions; }
    void PurchaseProductAtIndex(std::int32_t index);
    void BuyProductID(const std::string& productId);
    void RestorePurchases();
    void ProvideRewards(const std::string& id);
    void OnTransactionsRestored(bool success);

    void OnInitialized(engine::IStoreController* controller, engine::IExtensionProvider* extensions) override;
    void OnInitializeFailed(engine::InitializationFailureReason reason) override;
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEventArgs& args) override;
    void OnPurchaseFailed(const engine::Product& product, engine::PurchaseFailureReason reason) override;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // A coin amount as the player reads it: the shortest form that reads back, in plain digits.
    static std::string CoinsText(float coins);
    // The catalogue's identifiers, in order.
    static std::vector<std::string> CatalogueIds();
    // The price the purchase service quotes for the product at index; empty until it is known.
    std::string PriceAt(std::int32_t index) const;

    // A delivered record matches its own transaction and product only.
    static bool IsDelivered(const std::string& tx, const std::string& productId);

private:
    static void MarkDelivered(const std::string& tx, const std::string& productId);
    bool listening_ = false;
    // What ProvideRewards tells the player, shown once the payout is stored.
    std::vector<std::string> rewardMessages_;
};

// The persistent "IAPManager" object.
engine::GameObject* BuildIAPManager();
