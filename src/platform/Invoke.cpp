/*
 * Keeps the delayed calls of components in one list per context and runs those that are due.
 * Cancelling only marks an entry, and InvokesRun removes marked ones after its walk, so a callback
 * may add or cancel calls without breaking the iteration.
 */
#include <list>
#include <memory>

#include "platform/ContextState.h"
#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/GameObject.h"

namespace engine {
namespace {

using detail::Invocation;

std::list<Invocation>& Invokes() { return detail::Current().invokes; }

}  // namespace

void Component::Invoke(const std::string& n, std::function<void()> fn, double delaySeconds) {
    // A negative delay counts as 0, and the period of 0 marks a call that fires once.
    Invokes().push_back({weak_from_this(), this, n, std::move(fn), Time::time + std::max(0.0, delaySeconds), 0});
}

void Component::InvokeRepeating(const std::string& n, std::function<void()> fn, double delay, double period) {
    // The period is at least a millisecond, so it can't be 0 and read as a single call.
    Invokes().push_back(
        {weak_from_this(), this, n, std::move(fn), Time::time + std::max(0.0, delay), std::max(period, 1e-3)});
}

void Component::CancelInvoke(const std::string& n) {
    for (auto& i : Invokes())
        if (i.ownerRaw == this && i.name == n) i.cancelled = true;
}

void Component::CancelInvoke() { detail::InvokesCancelOwner(this); }

bool Component::IsInvoking(const std::string& n) const {
    for (auto& i : Invokes())
        if (i.ownerRaw == this && i.name == n && !i.cancelled) return true;
    return false;
}

namespace detail {

void InvokesRun() {
    // The small margin keeps rounding in the summed time from putting a call off by a frame.
    const double now = Time::time + 1e-9;
    // Calls added while running wait for the next frame: walk only the ones present now.
    auto end = Invokes().end();
    size_t n = Invokes().size();
    auto it = Invokes().begin();
    for (size_t k = 0; k < n && it != end; ++k) {
        auto cur = it++;
        if (cur->cancelled) continue;
        if (cur->due > now) continue;
        // The lock also keeps the component alive until its call returns.
        auto owner = cur->owner.lock();
        if (!owner || !owner->gameObject() || owner->gameObject()->destroyed()) {
            cur->cancelled = true;
            continue;
        }
        // The next time counts from the due time, not from now, so lateness does not add up. Due
        // at 1.0 with a period of 0.5 and run at 1.7, it becomes due at 1.5 and fires again in the
        // next run.
        if (cur->period > 0)
            cur->due += cur->period;
        else
            cur->cancelled = true;
        auto fn = cur->fn;  // the call may cancel (and so release) its own entry
        fn();
    }
    Invokes().remove_if([](const Invocation& i) { return i.cancelled; });
}

void InvokesCancelOwner(const void* owner) {
    for (auto& i : Invokes())
        if (i.ownerRaw == owner) i.cancelled = true;
}

void InvokesClear() { Invokes().clear(); }

}  // namespace detail
}  // namespace engine
