#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/Context.h"
#include "platform/GameObject.h"

// One multicast channel: handlers run synchronously in registration order on
// the list as it was when the raise began, so a handler that registers or
// removes others changes only later raises.
template <class... Args>
class Channel {
public:
    using Handler = std::function<void(Args...)>;

    // A component's method. A component that is gone is skipped, so a
    // forgotten removal costs nothing worse than a stale entry.
    template <class C>
    void Register(C* owner, void (C::*method)(Args...)) {
        Entry e{owner, KeyOf(method), nullptr, {}};
        if constexpr (std::is_base_of_v<engine::Component, C>) {
            e.alive = owner->weak_from_this();
            e.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        } else {
            e.fn = [owner, method](Args... a) { (owner->*method)(a...); };
        }
        entries_.push_back(std::move(e));
    }
    template <class C>
    void Remove(C* owner, void (C::*method)(Args...)) {
        RemoveLast(owner, KeyOf(method));
    }

    // Any callable, identified by its owner token (one per owner).
    void Register(const void* owner, Handler fn) { entries_.push_back(Entry{owner, {}, std::move(fn), {}}); }
    void Remove(const void* owner) { RemoveLast(owner, {}); }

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
    using Key = std::array<unsigned char, 2 * sizeof(void*)>;
    struct Entry {
        const void* owner;
        Key key;
        Handler fn;
        std::optional<std::weak_ptr<engine::Component>> alive;
    };
    template <class M>
    static Key KeyOf(M method) {
        static_assert(sizeof(M) <= sizeof(Key), "member pointer larger than expected");
        Key k{};
        std::memcpy(k.data(), &method, sizeof(M));
        return k;
    }
    void RemoveLast(const void* owner, const Key& key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it)
            if (it->owner == owner && it->key == key) {
                entries_.erase(std::next(it).base());
                return;
            }
    }
    void Prune() {
        std::erase_if(entries_, [](const Entry& e) { return e.alive && e.alive->expired(); });
    }
    std::vector<Entry> entries_;
};

// The table's static channels, in five groups. Every listener registers when
// it is enabled and removes exactly those registrations when it is disabled.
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
