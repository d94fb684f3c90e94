#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/Connection.h"
#include "platform/Context.h"
#include "platform/GameObject.h"

// One multicast channel: handlers run synchronously in registration order on
// the list as it was when the raise began, so a handler that registers or
// removes others changes only later raises.
template <class... Args>
class Channel {
public:
    using Handler = std::function<void(Args...)>;

    Channel() = default;
    Channel(const Channel&) = delete;
    Channel& operator=(const Channel&) = delete;
    ~Channel() {
        if (self_) *self_ = nullptr;
    }

    // A component's method, held by the component while it is enabled: the
    // registration ends when it is disabled or destroyed. Call it from OnEnable.
    template <class C>
    void Listen(C* owner, void (C::*method)(Args...)) {
        static_assert(std::is_base_of_v<engine::Component, C>, "Listen is for components; use Connect");
        owner->KeepWhileEnabled(Connect(owner, method));
    }
    // A method, registered until the returned connection is cut or dropped.
    template <class C>
    [[nodiscard]] engine::Connection Connect(C* owner, void (C::*method)(Args...)) {
        Register(owner, method);
        return CutLater(entries_.back().id);
    }

    // A component's method. A component that is gone is skipped, so a
    // forgotten removal costs nothing worse than a stale entry.
    template <class C>
    void Register(C* owner, void (C::*method)(Args...)) {
        Entry e{++lastId_, owner, std::make_shared<Method<C>>(method), nullptr, {}};
        e.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        if constexpr (std::is_base_of_v<engine::Component, C>) e.alive = owner->weak_from_this();
        entries_.push_back(std::move(e));
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        RemoveLast([&](const Entry& e) {
            auto* m = dynamic_cast<const Method<C>*>(e.method.get());
            return e.owner == owner && m && m->method == method;
        });
    }

    // Any callable, identified by its owner token (one per owner).
    void Register(const void* owner, Handler fn) {
        entries_.push_back(Entry{++lastId_, owner, nullptr, std::move(fn), {}});
    }
    void Remove(const void* owner) {
        RemoveLast([&](const Entry& e) { return e.owner == owner && !e.method; });
    }

    void Raise(Args... args) {
        if (entries_.empty()) return;
        const std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.alive && e.alive->expired()) continue;
            e.fn(args...);
        }
        Prune();
    }

    bool HasSubscribers() const { return !entries_.empty(); }
    int Count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

private:
    // The registered member function, compared as its own type for Remove.
    struct AnyMethod {
        virtual ~AnyMethod() = default;
    };
    template <class C>
    struct Method : AnyMethod {
        explicit Method(void (C::*m)(Args...)) : method(m) {}
        void (C::*method)(Args...);
    };
    struct Entry {
        std::uint64_t id;
        const void* owner;
        std::shared_ptr<const AnyMethod> method;  // empty for a callable
        Handler fn;
        std::optional<std::weak_ptr<engine::Component>> alive;
    };
    template <class Pred>
    void RemoveLast(Pred matches) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (matches(*it)) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    // The cut finds the channel only while it exists.
    engine::Connection CutLater(std::uint64_t id) {
        if (!self_) self_ = std::make_shared<Channel*>(this);
        return engine::Connection([self = self_, id] {
            if (Channel* c = *self) std::erase_if(c->entries_, [id](const Entry& e) { return e.id == id; });
        });
    }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.alive && e.alive->expired(); });
    }
    std::vector<Entry> entries_;
    std::uint64_t lastId_ = 0;
    std::shared_ptr<Channel*> self_;
};

// The table's static channels, in five groups. Every listener registers when
// it is enabled (Listen), and the registration ends when it is disabled.
class EventManager {
public:
    struct Game {
        static inline Channel<> OnAddBetMax;
        static inline Channel<> OnAddBetOne;
        static inline Channel<> OnGameReadyToStart;
        static inline Channel<> OnGameStart;
        static inline Channel<> OnGameWaitingForHold;
        static inline Channel<> OnRedeal;
        static inline Channel<> OnGameEnd;
        static inline Channel<> OnGamePayout;
    };
    struct Card {
        static inline Channel<std::int32_t> OnCardHeld;
    };
    struct Animation {
        static inline Channel<std::int64_t, std::int64_t> OnStartAnimatePayout;
        static inline Channel<> OnDealAnimComplete;
        static inline Channel<> OnPayoutAnimComplete;
        static inline Channel<> OnOneCardDrawAnimated;
        static inline Channel<> OnOneCreditPayoutAnimated;
    };
    struct Credits {
        static inline Channel<std::int64_t, std::int64_t> OnBetPlaced;
        static inline Channel<std::int64_t, std::int64_t> OnCurrentBetValueChanged;
    };
    struct Input {
        static inline Channel<std::int32_t> OnHoldButtonPressed;
        static inline Channel<> OnAddBetOneButtonPressed;
        static inline Channel<> OnAddBetMaxButtonPressed;
        static inline Channel<> OnDealButtonPressed;
        static inline Channel<> OnClearBet;
    };

    // Empties every channel; for tests that start from a clean process state.
    static void ClearAll();
};

// A context reset empties the channels, as a fresh process has them.
inline const bool kChannelsClearOnReset = (engine::Context::OnReset(&EventManager::ClearAll), true);
