#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The phone platform's services behind interfaces a real store, ad network or
// notification service could replace. The stand-ins (StandIns.cpp) answer at
// once in scripts and show overlays in a window (StandInOverlay.cpp).
namespace engine {

// ---- in-app purchases ------------------------------------------------------------

enum class ProductType { Consumable, NonConsumable, Subscription };
enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    SignatureInvalid,
    UserCancelled,
    PaymentDeclined,
    DuplicateTransaction,
    Unknown
};
enum class PurchaseProcessingResult { Complete, Pending };

struct Product {
    std::string id;               // the definition's identifier, as the game configured it
    std::string storeSpecificId;  // the same product as the store names it
    ProductType type = ProductType::Consumable;
    bool availableToPurchase = true;
    std::string localizedPriceString;  // "$1.99"
    std::string transactionID;         // of the purchase being processed
};

struct PurchaseEventArgs {
    Product purchasedProduct;
};

const char* ToString(InitializationFailureReason r);
const char* ToString(PurchaseFailureReason r);

// What initialisation hands the listener: the product collection and the purchase calls.
class IStoreController {
public:
    virtual ~IStoreController() = default;
    virtual std::optional<Product> WithID(const std::string& id) const = 0;
    virtual void InitiatePurchase(const Product& product) = 0;
    // Closes a purchase that ProcessPurchase left Pending.
    virtual void ConfirmPendingPurchase(const Product& product) = 0;
};

class IAppleExtensions {
public:
    virtual ~IAppleExtensions() = default;
    virtual void RestoreTransactions(std::function<void(bool)> done) = 0;
};

class IExtensionProvider {
public:
    virtual ~IExtensionProvider() = default;
    // nullptr off the Apple platforms.
    virtual IAppleExtensions* GetAppleExtensions() = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController* controller, IExtensionProvider* extensions) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason) = 0;
    // Complete: the purchase is delivered and may be closed; Pending: the store reports it again later.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEventArgs& args) = 0;
    virtual void OnPurchaseFailed(const Product& product, PurchaseFailureReason reason) = 0;
};

// The purchasing module's configuration: the products to offer.
struct ConfigurationBuilder {
    std::vector<std::pair<std::string, ProductType>> products;
    ConfigurationBuilder& AddProduct(const std::string& id, ProductType type) {
        products.emplace_back(id, type);
        return *this;
    }
};

class IPurchaseService {
public:
    virtual ~IPurchaseService() = default;
    // The answer arrives later on the main loop: OnInitialized or OnInitializeFailed.
    virtual void Initialize(IStoreListener* listener, const ConfigurationBuilder& config) = 0;
    // A listener that goes away calls this; nothing is reported to it afterwards.
    virtual void RemoveListener(IStoreListener* listener) = 0;
    virtual std::string PlatformName() const = 0;
    virtual bool IsApplePlatform() const = 0;
};

// ---- ads -------------------------------------------------------------------------------

struct AdPlacement {
    std::string name;
    std::string rewardName;
    int rewardAmount = 0;
};

// The mediation SDK's events; each defaults to nothing.
class IAdListener {
public:
    virtual ~IAdListener() = default;
    virtual void RewardedVideoAvailabilityChangedEvent(bool /*available*/) {}
    virtual void RewardedVideoAdOpenedEvent() {}
    virtual void RewardedVideoAdClosedEvent() {}
    virtual void RewardedVideoAdStartedEvent() {}
    virtual void RewardedVideoAdEndedEvent() {}
    virtual void RewardedVideoAdRewardedEvent(const AdPlacement&) {}
    virtual void RewardedVideoAdShowFailedEvent(const std::string& /*error*/) {}
    virtual void RewardedVideoAdClickedEvent(const AdPlacement&) {}
    virtual void InterstitialAdReadyEvent() {}
    virtual void InterstitialAdLoadFailedEvent(const std::string& /*error*/) {}
    virtual void InterstitialAdShowSucceededEvent() {}
    virtual void InterstitialAdShowFailedEvent(const std::string& /*error*/) {}
    virtual void InterstitialAdClickedEvent() {}
    virtual void InterstitialAdOpenedEvent() {}
    virtual void InterstitialAdClosedEvent() {}
    virtual void OfferwallOpenedEvent() {}
    virtual void OfferwallShowFailedEvent(const std::string& /*error*/) {}
    // The report as the SDK sends it: "credits", "totalCredits", "totalCreditsFlag", all as text.
    virtual void OfferwallAdCreditedEvent(const std::map<std::string, std::string>& /*report*/) {}
    virtual void GetOfferwallCreditsFailedEvent(const std::string& /*error*/) {}
    virtual void OfferwallAvailableEvent(bool /*available*/) {}
    virtual void OfferwallClosedEvent() {}
};

class IAdService {
public:
    virtual ~IAdService() = default;
    virtual void SetListener(IAdListener* listener) = 0;  // nullptr detaches
    virtual IAdListener* Listener() const = 0;
    virtual void SetClientSideCallbacks(bool on) = 0;
    virtual void Init(const std::string& appKey) = 0;
    virtual void ValidateIntegration() = 0;
    virtual void OnApplicationPause(bool paused) = 0;
    virtual bool IsRewardedVideoAvailable() const = 0;
    virtual void ShowRewardedVideo(const std::string& placement) = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() const = 0;
    virtual void ShowInterstitial(const std::string& placement) = 0;
    virtual bool IsOfferwallAvailable() const = 0;
    virtual void ShowOfferwall(const std::string& placement) = 0;
    virtual void GetOfferwallCredits() = 0;
};

// ---- local notifications ---------------------------------------------------------------

struct NotificationChannel {
    std::string id, name, description;
    int importance = 3;  // None 0, Low 2, Default 3, High 4
};

struct Notification {
    std::string title;
    std::string text;
    std::int64_t fireTime = 0;  // Unix seconds
    std::string smallIcon;
    std::string largeIcon;
    std::string channel;
};

class INotificationService {
public:
    virtual ~INotificationService() = default;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual int Schedule(const Notification& n) = 0;  // returns the identifier
    virtual void Cancel(int id) = 0;
    virtual void CancelAllScheduled() = 0;  // the ones still to fire
    virtual void CancelAllDisplayed() = 0;  // the ones that fired and are on show
    virtual std::vector<std::pair<int, Notification>> Scheduled() const = 0;
    virtual std::vector<std::pair<int, Notification>> Displayed() const = 0;
};

// ---- the services in use, and the automation knobs of the stand-ins ---------------------

class Services {
public:
    static IPurchaseService& Purchases();
    static IAdService& Ads();
    static INotificationService& Notifications();
    static void SetPurchases(std::unique_ptr<IPurchaseService> s);
    static void SetAds(std::unique_ptr<IAdService> s);
    static void SetNotifications(std::unique_ptr<INotificationService> s);
    // Back to fresh stand-ins (between tests and script runs).
    static void ResetStandIns();
};

// Settings of the stand-ins, set by scripts (`iap ...`, `ads ...`) or tests.
struct StandInControls {
    bool interactive = false;  // a window: dialogs and overlays wait for the player
    bool iapInitOk = true;
    bool iapNextApprove = true;
    bool rewardedAvailable = true;
    bool rewardedNextComplete = true;
    bool interstitialReady = true;
    // Length of the video and interstitial overlays in a window, and what the offerwall pays there.
    double overlaySeconds = 5;
    int offerwallCredits = 25;
    static StandInControls& Get();
};

// Script commands that act on the stand-ins.
void StandInDeliverPurchase(const std::string& productId);  // the store delivers on its own
void StandInOfferwallCredit(int credits);
// The scheduled notifications as one line of JSON.
std::string StandInNotificationsJson();

}  // namespace engine
