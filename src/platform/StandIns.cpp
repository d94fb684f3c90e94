/*
 * Simulates a store, an ad network and a notification area inside the process. A request reaches
 * its service through the registry, takes its outcome from the shared StandInControls or from an
 * overlay the player answers, and posts listener events to one queue that ServicesPump runs later.
 * Purchases and notifications are kept as records in Settings, while listeners, ad state and the
 * offerwall total live in memory. A purchase can succeed only after Initialize has been called and
 * its posted callback has been pumped.
 */
#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <deque>
#include <map>
#include <nlohmann/json.hpp>
#include <random>

#include "platform/Clock.h"
#include "platform/EngineInternal.h"
#include "platform/Json.h"
#include "platform/Log.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/StandInOverlay.h"

namespace engine {

const char* ToString(InitializationFailureReason r) {
    switch (r) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // Reached only by a value outside the enumerators above. With no default case, a compiler that
    // checks switches can point out an enumerator added later.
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

// One object for the process, made at first use. ResetStandIns assigns over it rather than
// replacing it, so a reference kept by a caller stays valid and sees the defaults again.
StandInControls& StandInControls::Get() {
    static StandInControls c;
    return c;
}

namespace {

using json = nlohmann::json;

// Platform callbacks arrive on the main loop, never inside the call that caused them.
std::deque<std::function<void()>>& Queue() {
    // Created at first use, so it does not depend on static initialisation order. There is no
    // lock: posting and pumping have to happen on the same thread.
    static std::deque<std::function<void()>> q;
    return q;
}
void Post(std::function<void()> f) { Queue().push_back(std::move(f)); }

// A stand-in's callbacks are dropped once it is replaced or reset.
class Poster {
protected:
    // The queued wrapper holds a weak reference to the token, which dies with this object. A
    // callback that captured `this` is therefore skipped after destruction, even when ServicesPump
    // has already moved it out of the queue.
    void Later(std::function<void()> f) {
        Post([alive = std::weak_ptr<int>(token_), f = std::move(f)] {
            if (!alive.expired()) f();
        });
    }
    // An overlay already marked destroyed counts as closed even if its handle still resolves, so a
    // new one can be opened straight away.
    static bool Open(const Handle<standin::Overlay>& h) { return h && !h->gameObject()->destroyed(); }

private:
    // The number is never read; only the lifetime of the token matters.
    std::shared_ptr<int> token_ = std::make_shared<int>(0);
};

// Price from the product code: "com.x.y.0199" is $1.99. The packs have no price
// code; they are priced like the coin pack their content is worth.
std::string PriceOf(const std::string& id) {
    // Suffixes are tried before the digits.
    static const std::pair<const char*, const char*> kPacks[] = {
        {".pack1", "$4.99"}, {".pack2", "$9.99"}, {".pack3", "$19.99"}};
    for (const auto& [suffix, price] : kPacks)
        if (id.ends_with(suffix)) return price;
    std::string code = id;
    // "com.x.0199.gems" loses its last five characters, and "0199" is then read as the price code.
    // An id that is nothing but ".gems" is left whole.
    if (code.size() > 5 && code.substr(code.size() - 5) == ".gems") code = code.substr(0, code.size() - 5);
    const size_t dot = code.rfind('.');
    const std::string last = dot == std::string::npos ? code : code.substr(dot + 1);
    // Ids also arrive from the store file and from scripts: a code too long for a price is no price code.
    long long cents = 0;
    const auto [end, ec] = std::from_chars(last.data(), last.data() + last.size(), cents);
    // The whole last part has to be a number of at least three characters: "099" gives 99 cents
    // and "$0.99", while "12ab" stops early and falls to the default. The minus sign is ruled out
    // by hand because from_chars accepts it.
    if (last.size() >= 3 && ec == std::errc{} && end == last.data() + last.size() && last[0] != '-') {
        char buf[48];
        std::snprintf(buf, sizeof buf, "$%lld.%02lld", cents / 100, cents % 100);
        return buf;
    }
    return "$4.99";
}

constexpr const char* kPurchases = "purchases";

// What the stand-ins read of their records, so a huge or hand-made store cannot stall every call.
constexpr std::size_t kMaxRecordBytes = 4096;
constexpr std::size_t kMaxRecords = 1000;

// Applies both limits and logs how many records they left out; `who` is only the prefix of that
// warning. The result is the caller's own vector, so the caller may write to the store while
// walking it.
std::vector<std::pair<std::string, std::string>> ReadRecords(const char* kind, const char* who) {
    std::size_t skipped = 0;
    auto records = Settings::ListRecords(kind, kMaxRecordBytes, kMaxRecords, &skipped);
    if (skipped > 0)
        Log::Warning(std::string(who) + ": " + std::to_string(skipped) + " stored records were not read (larger than " +
                     std::to_string(kMaxRecordBytes) + " bytes, or beyond the first " + std::to_string(kMaxRecords) +
                     ")");
    return records;
}

// Transactions are kept in the store file: "paid" once the money is taken,
// "complete" once the game has confirmed delivery. A paid one is reported
// again at every initialisation until it is complete.
class StandInPurchases : public IPurchaseService, public IStoreController, public IExtensionProvider, Poster {
public:
    // Closes an open dialog without a result, so its callback cannot run on a destroyed service.
    ~StandInPurchases() override { standin::DropOverlay(dialog_); }

    // Listener and catalogue are replaced at once, while the outcome arrives on a later pump. The
    // iapInitOk switch is read here, so changing it before the pump does not affect this
    // initialisation. A product id listed twice keeps its last type.
    void Initialize(IStoreListener* listener, const ConfigurationBuilder& config) override {
        listener_ = listener;
        products_.clear();
        for (auto& [id, type] : config.products) products_[id] = MakeProduct(id, type);
        const bool ok = StandInControls::Get().iapInitOk;
        Later([this, ok] {
            // The listener may have been removed between the call and this callback.
            if (!listener_) return;
            if (!ok) {
                listener_->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable);
                return;
            }
            // Set before OnInitialized, so the listener can start a purchase from inside that
            // call. Unfinished transactions follow it, so the listener has its controller before
            // the first ProcessPurchase.
            initialized_ = true;
            listener_->OnInitialized(this, this);
            ReportUnfinished();
        });
    }
    void RemoveListener(IStoreListener* listener) override {
        // A listener that has already been replaced cannot detach its successor, whatever order
        // the two are torn down in.
        if (listener_ != listener) return;
        listener_ = nullptr;
        initialized_ = false;
    }
    std::string PlatformName() const override { return "LinuxPlayer"; }
    bool IsApplePlatform() const override { return false; }
    IAppleExtensions* GetAppleExtensions() override { return nullptr; }

    // Hands out a copy, so changes made by the caller do not reach the catalogue; an unknown id
    // gives an empty optional.
    std::optional<Product> WithID(const std::string& id) const override {
        auto it = products_.find(id);
        if (it == products_.end()) return std::nullopt;
        return it->second;
    }
    // Refusals go through Fail and so arrive later, like the other outcomes. The order of the
    // checks decides the reason: before initialisation even a known product reports
    // PurchasingUnavailable, and an open dialog matters only for a product that exists.
    void InitiatePurchase(const Product& product) override {
        const std::string id = product.id;
        if (!initialized_ || !WithID(id)) {
            Fail(product, initialized_ ? PurchaseFailureReason::ProductUnavailable
                                       : PurchaseFailureReason::PurchasingUnavailable);
            return;
        }
        if (Open(dialog_)) {
            Fail(product, PurchaseFailureReason::ExistingPurchasePending);
            return;
        }
        if (StandInControls::Get().interactive) {
            const std::string question = "Buy " + id + " for " + PriceOf(id) + "?";
            // Zero seconds means no countdown: the dialog waits for a button. The product is
            // captured by value because the caller's reference may be gone when the player
            // answers.
            dialog_ = standin::ShowOverlay({"standInPurchase", question, 0, "Buy", "Cancel", "PURCHASE"},
                                           [this, product](standin::OverlayResult r) {
                                               // Pay is posted so that ProcessPurchase does not run
                                               // inside the button's handler; Fail does its own
                                               // posting.
                                               if (r == standin::OverlayResult::Confirmed)
                                                   Later([this, id = product.id] { Pay(id); });
                                               else
                                                   Fail(product, PurchaseFailureReason::UserCancelled);
                                           });
            return;
        }
        // A refusal applies to one purchase: the switch is read and set back to true at once. If
        // it is false and two purchases start in the same frame, the first is cancelled and the
        // second is paid.
        const bool approve = StandInControls::Get().iapNextApprove;
        StandInControls::Get().iapNextApprove = true;
        Later([this, product, approve] {
            if (approve)
                Pay(product.id);
            else if (listener_)
                listener_->OnPurchaseFailed(product, PurchaseFailureReason::UserCancelled);
        });
    }
    // Only the transaction id is used, and an id without a stored record is ignored.
    void ConfirmPendingPurchase(const Product& p) override { MarkComplete(p.transactionID); }

    // The money is taken and recorded before the game hears of it; a game that
    // is not listening hears of it at its next initialisation.
    void DeliverLater(const std::string& id) {
        // Skips the dialog and the checks of InitiatePurchase, so the product need not be in the
        // catalogue and initialisation need not have happened.
        Later([this, id] { Pay(id); });
    }
    // Each call makes a transaction of its own, so paying twice for the same product leaves two
    // records and leads to two deliveries.
    void Pay(const std::string& id) {
        const std::string tx = NewTransactionId();
        // A purchase is only reported once its record is stored: unrecorded, it could never be delivered again.
        if (!Settings::PutRecord(kPurchases, tx, json{{"product", id}, {"state", "paid"}}.dump())) {
            Log::Error("IAP stand-in: the purchase of " + id + " could not be recorded; nothing was charged");
            Fail(ProductOf(id), PurchaseFailureReason::Unknown);
            return;
        }
        // Without an initialised listener the record simply stays "paid", and ReportUnfinished
        // picks it up after the next successful initialisation.
        if (initialized_) Report(tx, id);
    }

private:
    // The transaction id stays unset here; Report fills it in on its own copy, so catalogue
    // entries do not carry one.
    static Product MakeProduct(const std::string& id, ProductType type) {
        Product p;
        p.id = id;
        p.storeSpecificId = id;
        p.type = type;
        p.localizedPriceString = PriceOf(id);
        return p;
    }
    void Fail(const Product& product, PurchaseFailureReason reason) {
        // The listener is looked up on delivery, so the failure goes to whoever is registered by
        // then, or to nobody.
        Later([this, product, reason] {
            if (listener_) listener_->OnPurchaseFailed(product, reason);
        });
    }
    // A stored transaction can name a product that the current configuration no longer lists. It
    // is still delivered, as a consumable with a price worked out from its id.
    Product ProductOf(const std::string& id) const {
        auto it = products_.find(id);
        return it != products_.end() ? it->second : MakeProduct(id, ProductType::Consumable);
    }
    // 128 bits from the system's entropy: neither a clock set back, nor a store emptied of its old records,
    // nor the same seed of the game's generator can hand out an identifier twice.
    static std::string NewTransactionId() {
        // Draws again for as long as a record with that name exists. Completed records count too,
        // because MarkComplete keeps them.
        for (;;) {
            std::random_device rd;
            char buf[40];
            // "T" and four groups of eight hex digits make 33 characters, which fit the buffer
            // with the terminator.
            std::snprintf(buf, sizeof buf, "T%08x%08x%08x%08x", rd(), rd(), rd(), rd());
            if (!Settings::GetRecord(kPurchases, buf)) return buf;
        }
    }
    void ReportUnfinished() {
        for (auto& [tx, value] : ReadRecords(kPurchases, "IAP stand-in")) {
            auto j = ParseJson(value).value_or(json());
            // The object test has to come first, because indexing any other kind of value by name
            // throws. A missing field turns into null here and fails its string test.
            if (!j.is_object() || !j["product"].is_string() || !j["state"].is_string()) {
                Log::Error("IAP stand-in: transaction record \"" + tx + "\" is unreadable; left as it is");
                continue;
            }
            if (j["state"] == "paid") Report(tx, j["product"].get<std::string>());
        }
    }
    // Complete closes the transaction on the spot. After any other answer it stays "paid" until
    // ConfirmPendingPurchase, and is reported again at the next initialisation if that never
    // comes.
    void Report(const std::string& tx, const std::string& id) {
        if (!listener_) return;
        Product p = ProductOf(id);
        p.transactionID = tx;
        if (listener_->ProcessPurchase({p}) == PurchaseProcessingResult::Complete) MarkComplete(tx);
    }
    // Changes only the state and keeps the other fields, so a second confirmation does no harm. A
    // record that is missing or is not a JSON object is left alone.
    void MarkComplete(const std::string& tx) {
        auto v = Settings::GetRecord(kPurchases, tx);
        if (!v) return;
        auto j = ParseJson(*v).value_or(json());
        if (!j.is_object()) return;
        j["state"] = "complete";
        Settings::PutRecord(kPurchases, tx, j.dump());
    }

    // Not owned: the listener has to call RemoveListener before it is destroyed.
    IStoreListener* listener_ = nullptr;
    bool initialized_ = false;
    std::map<std::string, Product> products_;
    Handle<standin::Overlay> dialog_;
};

// Video, interstitial and offerwall share one overlay handle, so only one of them can be open at a
// time. Their events share the queue as well, which keeps them in the order in which they were
// emitted.
class StandInAds : public IAdService, Poster {
public:
    ~StandInAds() override { standin::DropOverlay(overlay_); }

    // Not owned. Null is allowed: events delivered while no listener is set are dropped.
    void SetListener(IAdListener* l) override { listener_ = l; }
    IAdListener* Listener() const override { return listener_; }
    void SetClientSideCallbacks(bool) override {}
    void Init(const std::string& appKey) override {
        if (appKey.empty()) Log::Warning("Ads: initialised without an app key");
        // Availability is read when the event is delivered, so a change of the control between
        // Init and the pump is reported correctly.
        Later([this] {
            if (listener_) listener_->RewardedVideoAvailabilityChangedEvent(IsRewardedVideoAvailable());
        });
    }
    void ValidateIntegration() override { Log::Info("Ads: integration validated (stand-in)"); }
    void OnApplicationPause(bool) override {}
    bool IsRewardedVideoAvailable() const override { return StandInControls::Get().rewardedAvailable; }

    void ShowRewardedVideo(const std::string& placement) override {
        if (!IsRewardedVideoAvailable() || Open(overlay_)) {
            Emit([](IAdListener& l) { l.RewardedVideoAdShowFailedEvent("No ads to show"); });
            return;
        }
        // Queued before the ending is, so opened and started come before closed even when the
        // video ends within this same call.
        Emit([](IAdListener& l) {
            l.RewardedVideoAdOpenedEvent();
            l.RewardedVideoAdStartedEvent();
        });
        // The ending shared by both modes. Ended and Rewarded are sent only for a completed video
        // and come before Closed, so a listener that settles the reward on Closed already knows
        // about it.
        auto end = [this, placement](bool complete) {
            Emit([placement, complete](IAdListener& l) {
                if (complete) {
                    l.RewardedVideoAdEndedEvent();
                    l.RewardedVideoAdRewardedEvent({placement, "Virtual Item", 1});
                }
                l.RewardedVideoAdClosedEvent();
            });
        };
        if (StandInControls::Get().interactive) {
            // With no confirm button, running out the countdown is what earns the reward; using
            // the close control ends the video without one.
            overlay_ = standin::ShowOverlay(
                {"standInRewardedVideo", "Rewarded video", StandInControls::Get().overlaySeconds, "", "Close", "VIDEO"},
                [end](standin::OverlayResult r) { end(r == standin::OverlayResult::Finished); });
            return;
        }
        // An incomplete video is a one-time setting: it is used up here and the next one completes
        // again.
        const bool complete = StandInControls::Get().rewardedNextComplete;
        StandInControls::Get().rewardedNextComplete = true;
        end(complete);
    }

    void LoadInterstitial() override {
        // The outcome is decided on delivery. With no listener at that moment the callback does
        // not run and nothing becomes loaded.
        Emit([this](IAdListener& l) {
            if (StandInControls::Get().interstitialReady) {
                // Set before the event, so a listener can call ShowInterstitial from inside the
                // ready handler.
                loaded_ = true;
                l.InterstitialAdReadyEvent();
            } else {
                l.InterstitialAdLoadFailedEvent("No Fill");
            }
        });
    }
    // Turning the control off hides an ad that is already loaded; turning it on again brings it
    // back without another load.
    bool IsInterstitialReady() const override { return loaded_ && StandInControls::Get().interstitialReady; }
    void ShowInterstitial(const std::string&) override {
        if (!IsInterstitialReady() || Open(overlay_)) {
            Emit([](IAdListener& l) { l.InterstitialAdShowFailedEvent("Interstitial not ready"); });
            return;
        }
        // A loaded ad is good for one showing, and the next needs another LoadInterstitial.
        loaded_ = false;
        Emit([](IAdListener& l) {
            l.InterstitialAdOpenedEvent();
            l.InterstitialAdShowSucceededEvent();
        });
        auto closed = [this] { Emit([](IAdListener& l) { l.InterstitialAdClosedEvent(); }); };
        if (StandInControls::Get().interactive) {
            // The overlay's result is ignored: a finished countdown and an early close both lead
            // to the same closed event.
            overlay_ = standin::ShowOverlay(
                {"standInInterstitial", "Advertisement", StandInControls::Get().overlaySeconds, "", "Close", "AD"},
                [closed](standin::OverlayResult) { closed(); });
            return;
        }
        closed();
    }

    bool IsOfferwallAvailable() const override { return true; }
    void ShowOfferwall(const std::string&) override {
        if (Open(overlay_)) {
            Emit([](IAdListener& l) { l.OfferwallShowFailedEvent("Offerwall already showing"); });
            return;
        }
        Emit([](IAdListener& l) { l.OfferwallOpenedEvent(); });
        auto closed = [this] { Emit([](IAdListener& l) { l.OfferwallClosedEvent(); }); };
        if (StandInControls::Get().interactive) {
            // Read once on opening, so the amount in the caption and the amount paid agree even if
            // the control changes meanwhile.
            const int credits = StandInControls::Get().offerwallCredits;
            overlay_ = standin::ShowOverlay(
                {"standInOfferwall", "Finish the offer to earn " + std::to_string(credits) + " gems",
                 StandInControls::Get().overlaySeconds, "", "Close", "OFFERWALL"},
                [this, closed, credits](standin::OverlayResult r) {
                    // Credited is queued before closed. Closing early earns nothing.
                    if (r == standin::OverlayResult::Finished) Credit(credits);
                    closed();
                });
            return;
        }
        // Without interaction the wall opens and closes with no credit; a test sends one through
        // StandInOfferwallCredit.
        closed();
    }
    // Asking has no effect, because Credit sends its event unprompted.
    void GetOfferwallCredits() override {}
    void Credit(int credits) {
        // Held at the top: two reports of 2147483647 must not wrap the running total.
        total_ = static_cast<int>(std::clamp<std::int64_t>(std::int64_t{total_} + credits, INT_MIN, INT_MAX));
        // Built now rather than on delivery: credits of 10 and then 5 in one frame report totals
        // of 10 and 15, not 15 twice.
        std::map<std::string, std::string> report{{"credits", std::to_string(credits)},
                                                  {"totalCredits", std::to_string(total_)},
                                                  {"totalCreditsFlag", "false"}};
        Emit([report](IAdListener& l) { l.OfferwallAdCreditedEvent(report); });
    }

private:
    // Events reach whoever listens when they are delivered, on the next pump.
    void Emit(std::function<void(IAdListener&)> f) {
        Later([this, f = std::move(f)] {
            if (listener_) f(*listener_);
        });
    }

    IAdListener* listener_ = nullptr;
    bool loaded_ = false;
    // Starts from zero with every new instance, as it is not stored.
    int total_ = 0;
    Handle<standin::Overlay> overlay_;
};

constexpr const char* kNotifications = "notifications";
// Kept apart from the notifications, so the highest identifier handed out is still known after
// they have all been cancelled.
constexpr const char* kNotificationIds = "notificationIds";

// Scheduled notifications are records; one whose fire time has passed counts
// as shown in the notification area until it is removed.
// Scheduled notifications are records; one whose fire time has passed counts
// as shown in the notification area until it is removed. They are read once and
// again only when the store changed under the stand-in.
class StandInNotifications : public INotificationService {
public:
    // Registering the same id again replaces the channel. Channels are not stored, so they have to
    // be registered anew in each run.
    void RegisterChannel(const NotificationChannel& c) override { channels_[c.id] = c; }
    // Returns the new identifier, or 0 when none is left; real identifiers start at 1. An
    // unregistered channel only causes a warning.
    int Schedule(const Notification& n) override {
        if (!n.channel.empty() && !channels_.count(n.channel))
            Log::Warning("Notifications: channel \"" + n.channel + "\" is not registered");
        // Identifiers are never reused, so cancelling a stale one cannot hit a newer
        // reminder, and a record that does not read is never written over.
        std::int64_t id = 1;
        // The identifier has to pass three sources. With "last" at 7 and a highest cached id of 9
        // the candidate is 10; if an unreadable record is already named "10", the loop below moves
        // on to 11. The 64-bit type lets the additions go past INT_MAX without overflow.
        if (auto last = Settings::GetRecord(kNotificationIds, "last")) {
            int n = 0;
            // NOLINTNEXTLINE(clang-analyzer-cplusplus.InnerPointer): nothing changes *last in between
            const auto [end, ec] = std::from_chars(last->data(), last->data() + last->size(), n);
            if (ec == std::errc{} && end == last->data() + last->size() && n >= 0 && n < INT_MAX)
                id = std::max<std::int64_t>(id, std::int64_t{n} + 1);
            else
                Log::Warning("Notifications: the last identifier \"" + *last + "\" is unreadable; not used");
        }
        for (auto& [rid, rn] : All()) id = std::max<std::int64_t>(id, std::int64_t{rid} + 1);
        while (id < INT_MAX && Settings::GetRecord(kNotifications, std::to_string(id))) ++id;
        if (id >= INT_MAX) {
            Log::Error("Notifications: every identifier below " + std::to_string(INT_MAX) + " is taken; \"" + n.title +
                       "\" was not scheduled");
            return 0;
        }
        const int given = static_cast<int>(id);
        auto& all = Cache();  // before the writes below, which the copy takes in itself
        // Written before the notification, so an interruption between the two writes costs an
        // unused number instead of allowing one to be reused.
        Settings::PutRecord(kNotificationIds, "last", std::to_string(given));
        // The copy gains the entry only if the store took it, so the two stay in step.
        if (Settings::PutRecord(kNotifications, std::to_string(given), ToJson(given, n).dump())) {
            all.emplace_back(given, n);
            std::sort(all.begin(), all.end(), [](auto& a, auto& b) { return a.first < b.first; });
        }
        Adopt();
        return given;
    }
    void Cancel(int id) override {
        auto& all = Cache();
        // An id without a record leaves the cached list unchanged.
        if (Settings::DeleteRecord(kNotifications, std::to_string(id)))
            std::erase_if(all, [id](auto& e) { return e.first == id; });
        Adopt();
    }
    void CancelAllScheduled() override {
        // Scheduled returns a copy, so Cancel can shrink the cache during the loop.
        for (auto& [id, n] : Scheduled()) Cancel(id);
    }
    void CancelAllDisplayed() override {
        for (auto& [id, n] : Displayed()) Cancel(id);
    }
    std::vector<std::pair<int, Notification>> Scheduled() const override { return Filter(false); }
    std::vector<std::pair<int, Notification>> Displayed() const override { return Filter(true); }
    // The field names have to match those in Read, or stored notifications will not load again.
    static json ToJson(int id, const Notification& n) {
        return json{{"id", id},
                    {"title", n.title},
                    {"text", n.text},
                    {"fireTime", n.fireTime},
                    {"smallIcon", n.smallIcon},
                    {"largeIcon", n.largeIcon},
                    {"channel", n.channel}};
    }

private:
    static std::vector<std::pair<int, Notification>> Read() {
        std::vector<std::pair<int, Notification>> out;
        for (auto& [key, v] : ReadRecords(kNotifications, "Notifications")) {
            // Text that does not parse becomes null and fails the object test below.
            const auto j = ParseJson(v).value_or(json());
            // json::value throws on a field of another type: every field is checked before it is read.
            auto text = [&j](const char* field) { return !j.contains(field) || j[field].is_string(); };
            // The order matters: presence and type are tested before a value is fetched, and the
            // range is tested before the id is narrowed to int. Text fields may be absent and are
            // then read as empty.
            const bool readable = j.is_object() && j.contains("id") && j["id"].is_number_integer() &&
                                  j["id"].get<std::int64_t>() >= 1 && j["id"].get<std::int64_t>() < INT_MAX &&
                                  j.contains("fireTime") && j["fireTime"].is_number_integer() && text("title") &&
                                  text("text") && text("smallIcon") && text("largeIcon") && text("channel");
            if (!readable) {
                Log::Warning("Notifications: record \"" + key + "\" is unreadable; skipped");
                continue;
            }
            // The values are matched to the members of Notification by position, so this list must
            // follow any reordering there.
            Notification n{j.value("title", ""),     j.value("text", ""),      j["fireTime"].get<std::int64_t>(),
                           j.value("smallIcon", ""), j.value("largeIcon", ""), j.value("channel", "")};
            out.emplace_back(static_cast<int>(j["id"].get<std::int64_t>()), n);
        }
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a.first < b.first; });
        return out;
    }
    // Reloads when the store's revision differs from the remembered one. A reload replaces the
    // contents, so references to single entries must not be kept across calls.
    std::vector<std::pair<int, Notification>>& Cache() const {
        if (!cache_ || revision_ != Settings::Revision(kNotifications)) {
            cache_ = Read();
            revision_ = Settings::Revision(kNotifications);
        }
        return *cache_;
    }
    // The stand-in's own writes are already in its copy.
    void Adopt() { revision_ = Settings::Revision(kNotifications); }
    const std::vector<std::pair<int, Notification>>& All() const { return Cache(); }
    // Splits by the clock at the time of the call: at 1000, a fire time of 1000 is displayed and
    // one of 1001 is still scheduled. It filters a copy, so the cache keeps both kinds.
    std::vector<std::pair<int, Notification>> Filter(bool fired) const {
        const std::int64_t now = Clock::UnixSeconds();
        auto all = All();
        std::erase_if(all, [&](auto& e) { return (e.second.fireTime <= now) != fired; });
        return all;
    }

    std::map<std::string, NotificationChannel> channels_;
    mutable std::optional<std::vector<std::pair<int, Notification>>> cache_;
    mutable std::uint64_t revision_ = 0;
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

// The reference holds until the service is replaced or reset, so it should be fetched again rather
// than stored.
IPurchaseService& Services::Purchases() { return *R().purchases; }
IAdService& Services::Ads() { return *R().ads; }
INotificationService& Services::Notifications() { return *R().notifications; }
// Destroys the previous service at once, which closes its dialog and disarms its queued callbacks.
// The new one must not be null, because the getter dereferences it unchecked.
void Services::SetPurchases(std::unique_ptr<IPurchaseService> s) { R().purchases = std::move(s); }
void Services::SetAds(std::unique_ptr<IAdService> s) { R().ads = std::move(s); }
void Services::SetNotifications(std::unique_ptr<INotificationService> s) { R().notifications = std::move(s); }

// Clears memory but not Settings: a purchase still marked "paid" is reported again after the next
// initialisation, and stored notifications reappear.
void Services::ResetStandIns() {
    Queue().clear();
    R() = Registry{};
    StandInControls::Get() = StandInControls{};
}

void StandInDeliverPurchase(const std::string& productId) {
    // SetPurchases may have installed another implementation, which has no DeliverLater.
    auto* p = dynamic_cast<StandInPurchases*>(&Services::Purchases());
    if (!p) {
        Log::Error("iap deliver: the purchase service is not the stand-in");
        return;
    }
    p->DeliverLater(productId);
}

void StandInOfferwallCredit(int credits) {
    if (auto* a = dynamic_cast<StandInAds*>(&Services::Ads())) a->Credit(credits);
}

// Asks whichever service is installed, through its interface. Notifications already due are left
// out, and an empty list gives "[]".
std::string StandInNotificationsJson() {
    json arr = json::array();
    for (auto& [id, n] : Services::Notifications().Scheduled()) arr.push_back(StandInNotifications::ToJson(id, n));
    return arr.dump();
}

namespace detail {
void ServicesPump() {
    // Callbacks posted while pumping run in the next frame.
    auto batch = std::move(Queue());
    // A moved-from deque is valid but its contents are unspecified, so it is emptied explicitly.
    Queue().clear();
    // Runs in posting order, which the event sequences above rely on.
    for (auto& f : batch) f();
}
}  // namespace detail

}  // namespace engine
