#include <deque>
#include <map>
#include <nlohmann/json.hpp>

#include "platform/Clock.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"

namespace engine {

const char* ToString(InitializationFailureReason r) {
    switch (r) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    return "Unknown";
}

const char* ToString(PurchaseFailureReason r) {
    switch (r) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::SignatureInvalid: return "SignatureInvalid";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::DuplicateTransaction: return "DuplicateTransaction";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    return "Unknown";
}

StandInControls& StandInControls::Get() {
    static StandInControls c;
    return c;
}

namespace {

using json = nlohmann::json;

// Platform callbacks arrive on the main loop, never inside the call that caused them.
std::deque<std::function<void()>>& Queue() {
    static std::deque<std::function<void()>> q;
    return q;
}
void Post(std::function<void()> f) { Queue().push_back(std::move(f)); }

// Price from the product code: "com.x.y.0199" is $1.99; packs have no price code.
std::string PriceOf(const std::string& id) {
    std::string code = id;
    if (code.size() > 5 && code.substr(code.size() - 5) == ".gems") code = code.substr(0, code.size() - 5);
    const size_t dot = code.rfind('.');
    const std::string last = dot == std::string::npos ? code : code.substr(dot + 1);
    if (last.size() >= 3 && last.find_first_not_of("0123456789") == std::string::npos) {
        const long cents = std::stol(last);
        char buf[32];
        std::snprintf(buf, sizeof buf, "$%ld.%02ld", cents / 100, cents % 100);
        return buf;
    }
    return "$4.99";
}

constexpr const char* kPurchases = "purchases";

// Transactions are kept in the store file: "paid" once the money is taken,
// "complete" once the game has confirmed delivery. A paid one is reported
// again at every initialisation until it is complete.
class StandInPurchases : public IPurchaseService {
public:
    void Initialize(IStoreListener* listener, const std::vector<std::pair<std::string, ProductType>>& products) override {
        listener_ = listener;
        products_.clear();
        for (auto& [id, type] : products) {
            Product p;
            p.id = id;
            p.type = type;
            p.localizedPriceString = PriceOf(id);
            products_[id] = p;
        }
        const bool ok = StandInControls::Get().iapInitOk;
        Post([this, ok] {
            if (!listener_) return;
            if (!ok) {
                listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
                return;
            }
            initialized_ = true;
            listener_->OnInitialized();
            for (auto& [tx, value] : Settings::ListRecords(kPurchases)) {
                auto j = json::parse(value, nullptr, false);
                if (j.is_object() && j.value("state", "") == "paid") Report(tx, j.value("product", ""));
            }
        });
    }
    bool IsInitialized() const override { return initialized_; }
    std::optional<Product> WithID(const std::string& id) const override {
        auto it = products_.find(id);
        if (it == products_.end()) return std::nullopt;
        return it->second;
    }
    void InitiatePurchase(const std::string& id) override {
        auto p = WithID(id);
        if (!initialized_ || !p) {
            Product unknown;
            unknown.id = id;
            Post([this, unknown, init = initialized_] {
                if (listener_)
                    listener_->OnPurchaseFailed(unknown, init ? PurchaseFailureReason::ProductUnavailable
                                                              : PurchaseFailureReason::PurchasingUnavailable);
            });
            return;
        }
        const bool approve = StandInControls::Get().iapNextApprove;
        StandInControls::Get().iapNextApprove = true;
        Post([this, id, approve] {
            if (!approve) {
                if (listener_) listener_->OnPurchaseFailed(*WithID(id), PurchaseFailureReason::UserCancelled);
                return;
            }
            Pay(id);
        });
    }
    void ConfirmPendingPurchase(const Product& p) override { MarkComplete(p.transactionID); }
    void RestoreTransactions(std::function<void(bool)> done) override {
        Post([done] {
            if (done) done(true);
        });
    }
    std::string PlatformName() const override { return "LinuxPlayer"; }
    bool IsApplePlatform() const override { return false; }

    // The money is taken and recorded before the game hears of it.
    void Pay(const std::string& id) {
        const std::string tx = "T" + std::to_string(Clock::UnixSeconds()) + "-" + std::to_string(Settings::ListRecords(kPurchases).size() + 1);
        Settings::PutRecord(kPurchases, tx, json{{"product", id}, {"state", "paid"}}.dump());
        Report(tx, id);
    }
    void Report(const std::string& tx, const std::string& id) {
        if (!listener_) return;
        Product p = products_.count(id) ? products_[id] : Product{id, ProductType::Consumable, true, PriceOf(id), ""};
        p.transactionID = tx;
        if (listener_->ProcessPurchase({p}) == PurchaseProcessingResult::Complete) MarkComplete(tx);
    }
    void MarkComplete(const std::string& tx) {
        auto v = Settings::GetRecord(kPurchases, tx);
        if (!v) return;
        auto j = json::parse(*v, nullptr, false);
        if (!j.is_object()) return;
        j["state"] = "complete";
        Settings::PutRecord(kPurchases, tx, j.dump());
    }

private:
    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::map<std::string, Product> products_;
};

class StandInAds : public IAdService {
public:
    void SetListener(IAdListener* l) override { listener_ = l; }
    void Init(const std::string& appKey) override {
        if (appKey.empty()) Log::Warning("Ads: initialised without an app key");
        Post([this] {
            if (listener_) listener_->RewardedVideoAvailabilityChangedEvent(IsRewardedVideoAvailable());
        });
    }
    void ValidateIntegration() override { Log::Info("Ads: integration validated (stand-in)"); }
    void OnApplicationPause(bool) override {}
    bool IsRewardedVideoAvailable() const override { return StandInControls::Get().rewardedAvailable; }
    void ShowRewardedVideo(const std::string& placement) override {
        if (!IsRewardedVideoAvailable()) {
            Post([this] {
                if (listener_) listener_->RewardedVideoAdShowFailedEvent("No ads to show");
            });
            return;
        }
        const bool complete = StandInControls::Get().rewardedNextComplete;
        StandInControls::Get().rewardedNextComplete = true;
        Post([this] {
            if (!listener_) return;
            listener_->RewardedVideoAdOpenedEvent();
            listener_->RewardedVideoAdStartedEvent();
        });
        Post([this, placement, complete] {
            if (!listener_) return;
            if (complete) {
                listener_->RewardedVideoAdEndedEvent();
                listener_->RewardedVideoAdRewardedEvent({placement, "Virtual Item", 1});
            }
            listener_->RewardedVideoAdClosedEvent();
        });
    }
    void LoadInterstitial() override {
        Post([this] {
            if (!listener_) return;
            if (StandInControls::Get().interstitialReady) {
                loaded_ = true;
                listener_->InterstitialAdReadyEvent();
            } else {
                listener_->InterstitialAdLoadFailedEvent("No Fill");
            }
        });
    }
    bool IsInterstitialReady() const override { return loaded_ && StandInControls::Get().interstitialReady; }
    void ShowInterstitial(const std::string&) override {
        if (!IsInterstitialReady()) {
            Post([this] {
                if (listener_) listener_->InterstitialAdShowFailedEvent("Interstitial not ready");
            });
            return;
        }
        loaded_ = false;
        Post([this] {
            if (!listener_) return;
            listener_->InterstitialAdOpenedEvent();
            listener_->InterstitialAdShowSucceededEvent();
        });
        Post([this] {
            if (listener_) listener_->InterstitialAdClosedEvent();
        });
    }
    bool IsOfferwallAvailable() const override { return true; }
    void ShowOfferwall(const std::string&) override {
        Post([this] {
            if (listener_) listener_->OfferwallOpenedEvent();
        });
    }
    void GetOfferwallCredits() override {}
    void Credit(int credits) {
        total_ += credits;
        Post([this, credits, total = total_] {
            if (listener_) listener_->OfferwallAdCreditedEvent(credits, total, false);
        });
    }

private:
    IAdListener* listener_ = nullptr;
    bool loaded_ = false;
    int total_ = 0;
};

constexpr const char* kNotifications = "notifications";

class StandInNotifications : public INotificationService {
public:
    void RegisterChannel(const NotificationChannel& c) override { channels_[c.id] = c; }
    int Schedule(const Notification& n) override {
        int id = 1;
        for (auto& [key, v] : Settings::ListRecords(kNotifications)) id = std::max(id, std::stoi(key) + 1);
        Settings::PutRecord(kNotifications, std::to_string(id), ToJson(id, n).dump());
        return id;
    }
    void Cancel(int id) override { Settings::DeleteRecord(kNotifications, std::to_string(id)); }
    void CancelAllScheduled() override {
        for (auto& [key, v] : Settings::ListRecords(kNotifications)) Settings::DeleteRecord(kNotifications, key);
    }
    void CancelAllDisplayed() override {}
    std::vector<std::pair<int, Notification>> Scheduled() const override {
        std::vector<std::pair<int, Notification>> out;
        for (auto& [key, v] : Settings::ListRecords(kNotifications)) {
            auto j = json::parse(v, nullptr, false);
            if (!j.is_object()) continue;
            Notification n{j.value("title", ""), j.value("text", ""), j.value("fireTime", std::int64_t{0}),
                           j.value("smallIcon", ""), j.value("largeIcon", ""), j.value("channel", "")};
            out.emplace_back(j.value("id", 0), n);
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return out;
    }
    static json ToJson(int id, const Notification& n) {
        return json{{"id", id},           {"title", n.title},         {"text", n.text},       {"fireTime", n.fireTime},
                    {"smallIcon", n.smallIcon}, {"largeIcon", n.largeIcon}, {"channel", n.channel}};
    }

private:
    std::map<std::string, NotificationChannel> channels_;
};

struct Registry {
    std::unique_ptr<IPurchaseService> purchases = std::make_unique<StandInPurchases>();
    std::unique_ptr<IAdService> ads = std::make_unique<StandInAds>();
    std::unique_ptr<INotificationService> notifications = std::make_unique<StandInNotifications>();
};
Registry& R() {
    static Registry r;
    return r;
}

}  // namespace

IPurchaseService& Services::Purchases() { return *R().purchases; }
IAdService& Services::Ads() { return *R().ads; }
INotificationService& Services::Notifications() { return *R().notifications; }
void Services::SetPurchases(std::unique_ptr<IPurchaseService> s) { R().purchases = std::move(s); }
void Services::SetAds(std::unique_ptr<IAdService> s) { R().ads = std::move(s); }
void Services::SetNotifications(std::unique_ptr<INotificationService> s) { R().notifications = std::move(s); }

void Services::ResetStandIns() {
    Queue().clear();
    R() = Registry{};
    StandInControls::Get() = StandInControls{};
}

void StandInDeliverPurchase(const std::string& productId) {
    auto* p = dynamic_cast<StandInPurchases*>(&Services::Purchases());
    if (!p) {
        Log::Error("iap deliver: the purchase service is not the stand-in");
        return;
    }
    Post([p, productId] { p->Pay(productId); });
}

void StandInOfferwallCredit(int credits) {
    if (auto* a = dynamic_cast<StandInAds*>(&Services::Ads())) a->Credit(credits);
}

std::string StandInNotificationsJson() {
    json arr = json::array();
    for (auto& [id, n] : Services::Notifications().Scheduled()) arr.push_back(StandInNotifications::ToJson(id, n));
    return arr.dump();
}

namespace detail {
void ServicesPump() {
    // Callbacks posted while pumping run in the next frame.
    auto batch = std::move(Queue());
    Queue().clear();
    for (auto& f : batch) f();
}
}  // namespace detail

}  // namespace engine
