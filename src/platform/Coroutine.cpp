/*
 * Runs timed sequences as entries in a map ordered by id. StartCoroutine makes an entry and runs
 * it to its first wait; the awaiters note in the current entry what it waits for, and the fixed,
 * update and end-of-frame passes resume entries whose wait is over. An awaited child is pushed
 * onto its entry's frames and popped when it ends. Seq().current names the entry being run, and
 * neither StopCoroutine nor Sweep frees that one; they leave it for a later sweep.
 */
#include "platform/Coroutine.h"

#include <map>
#include <memory>
#include <vector>

#include "platform/ContextState.h"
#include "platform/Engine.h"
#include "platform/EngineInternal.h"
#include "platform/Log.h"

namespace engine {
namespace {

using detail::Wait;
using Entry = detail::Sequence;

detail::SequenceState& Seq() { return detail::Current().sequences; }

void DestroyFrames(Entry& e) {
    // Innermost child first. The parent's Coroutine object gave up its handle through release(),
    // so destroying the parent does not free the child again.
    for (auto it = e.frames.rbegin(); it != e.frames.rend(); ++it) it->destroy();
    e.frames.clear();
}

// False once the owner is freed or its object is destroyed or inactive. Sweep cancels on this, so
// a sequence does not pick up again when its object is reactivated.
bool OwnerUsable(const Entry& e) {
    auto o = e.owner.lock();
    if (!o) return false;
    auto* c = static_cast<Component*>(o.get());
    return c->gameObject() && !c->gameObject()->destroyed() && c->gameObject()->activeInHierarchy();
}

void ResumeEntry(Entry& e) {
    if (e.cancelled || e.finished || e.frames.empty()) return;
    // A sequence may start another from its own body, so the outer entry is put back after the
    // inner one pauses.
    Entry* saved = Seq().current;
    Seq().current = &e;
    // Clears the old wait so that no pass matches it again; the next awaiter sets a new one.
    e.wait = Wait::Running;
    e.frames.back().resume();
    Seq().current = saved;
}

void Sweep() {
    for (auto it = Seq().entries.begin(); it != Seq().entries.end();) {
        Entry& e = *it->second;
        if (&e == Seq().current) {
            ++it;
            continue;
        }
        if (!e.cancelled && !e.finished && !OwnerUsable(e)) e.cancelled = true;
        if (e.cancelled || e.finished) {
            DestroyFrames(e);
            it = Seq().entries.erase(it);
        } else {
            ++it;
        }
    }
}

template <class Pred>
void ResumeWhere(Pred pred) {
    Sweep();
    // Resumed code may start or stop sequences and so change the map. Ids are collected first and
    // looked up again one by one, and a sequence started during the pass is not resumed by it.
    std::vector<CoroutineId> ids;
    for (auto& [id, e] : Seq().entries)
        if (pred(*e)) ids.push_back(id);
    for (CoroutineId id : ids) {
        auto it = Seq().entries.find(id);
        if (it == Seq().entries.end()) continue;
        Entry& e = *it->second;
        if (e.cancelled || e.finished || !OwnerUsable(e)) continue;
        ResumeEntry(e);
    }
    Sweep();
}

Entry* Current(const char* what) {
    if (!Seq().current) Log::Error(std::string("co_await ") + what + " outside a started sequence");
    return Seq().current;
}

}  // namespace

std::coroutine_handle<> Coroutine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    // Read first, because the promise lives in the frame that h.destroy() frees.
    auto cont = h.promise().continuation;
    if (Seq().current && !Seq().current->frames.empty() && Seq().current->frames.back() == h) {
        if (cont) {
            // A finished child is freed here and its parent continues within the same resume, with
            // no frame in between.
            Seq().current->frames.pop_back();
            h.destroy();
            return cont;
        }
        // The root is only marked; its frame is freed later along with its entry.
        Seq().current->finished = true;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> Coroutine::await_suspend(std::coroutine_handle<> parent) {
    // From here the entry's frames list owns the child. Returning its handle starts it at once.
    auto child = release();
    child.promise().continuation = parent;
    if (Entry* e = Current("a sequence")) {
        e->frames.push_back(child);
        return child;
    }
    // With no running sequence to hold it, the child is dropped without running and the parent
    // goes on.
    child.destroy();
    return parent;
}

void WaitForSeconds::await_suspend(std::coroutine_handle<>) const {
    if (Entry* e = Current("WaitForSeconds")) {
        e->wait = Wait::Seconds;
        // Even a wait of 0 seconds suspends, until the next pass after Update.
        e->wakeTime = Time::time + seconds;
    }
}
void WaitForEndOfFrame::await_suspend(std::coroutine_handle<>) const {
    if (Entry* e = Current("WaitForEndOfFrame")) {
        e->wait = Wait::EndOfFrame;
        e->waitFrame = Time::frameCount;
    }
}
void WaitForFixedUpdate::await_suspend(std::coroutine_handle<>) const {
    if (Entry* e = Current("WaitForFixedUpdate")) e->wait = Wait::Fixed;
}
void NextFrame::await_suspend(std::coroutine_handle<>) const {
    if (Entry* e = Current("NextFrame")) {
        e->wait = Wait::NextFrame;
        e->waitFrame = Time::frameCount;
    }
}

CoroutineId StartCoroutine(Component* owner, Coroutine c) {
    auto h = c.release();
    if (!h) return 0;
    if (!owner || !owner->gameObject() || !owner->gameObject()->activeInHierarchy()) {
        Log::Warning("Coroutine couldn't be started because the game object '" +
                     (owner && owner->gameObject() ? owner->gameObject()->name : std::string("?")) + "' is inactive!");
        h.destroy();
        // Ids count up from 1, so 0 can stand for "not started".
        return 0;
    }
    auto e = std::make_unique<Entry>();
    e->id = Seq().nextId++;
    e->owner = owner->weak_from_this();
    e->ownerRaw = owner;
    e->frames.push_back(h);
    Entry* raw = e.get();
    Seq().entries.emplace(raw->id, std::move(e));
    const CoroutineId id = raw->id;
    ResumeEntry(*raw);
    // A sequence that ended without waiting is freed right away; its id is still returned, but
    // IsCoroutineRunning says false for it.
    if (raw->finished && raw != Seq().current) {
        DestroyFrames(*raw);
        Seq().entries.erase(id);
    }
    return id;
}

void StopCoroutine(CoroutineId id) {
    auto it = Seq().entries.find(id);
    if (it == Seq().entries.end()) return;
    // A sequence that stops itself is still executing in its frame, so it is only marked, yet it
    // counts as not running from now on.
    it->second->cancelled = true;
    if (it->second.get() != Seq().current) {
        DestroyFrames(*it->second);
        Seq().entries.erase(it);
    }
}

void StopAllCoroutines(Component* owner) { detail::CoroutinesStopOwner(owner); }

bool IsCoroutineRunning(CoroutineId id) {
    auto it = Seq().entries.find(id);
    return it != Seq().entries.end() && !it->second->cancelled && !it->second->finished;
}

namespace detail {

void CoroutinesAfterFixed() {
    ResumeWhere([](const Entry& e) { return e.wait == Wait::Fixed; });
}

void CoroutinesAfterUpdate() {
    // The small margin absorbs rounding in the time sums, so a wait due exactly now does not slip
    // by a frame.
    const double now = Time::time + 1e-9;
    const long long frame = Time::frameCount;
    ResumeWhere([&](const Entry& e) {
        // The strict comparison makes a NextFrame from frame 10 resume in frame 11.
        return (e.wait == Wait::Seconds && e.wakeTime <= now) || (e.wait == Wait::NextFrame && e.waitFrame < frame);
    });
}

void CoroutinesEndOfFrame() {
    const long long frame = Time::frameCount;
    // Here the same frame counts: a wait begun during frame 10 ends in that frame's last pass.
    ResumeWhere([&](const Entry& e) { return e.wait == Wait::EndOfFrame && e.waitFrame <= frame; });
}

void CoroutinesStopOwner(const void* owner) {
    // Matches by plain address, never dereferenced, so it works even when the weak owner has
    // already expired.
    for (auto& [id, e] : Seq().entries)
        if (e->ownerRaw == owner) e->cancelled = true;
    Sweep();
}

void CoroutinesClear() {
    for (auto& [id, e] : Seq().entries) DestroyFrames(*e);
    // nextId is not touched here, so an id kept from before does not match a sequence started
    // afterwards.
    Seq().entries.clear();
    Seq().current = nullptr;
}

}  // namespace detail
}  // namespace engine
