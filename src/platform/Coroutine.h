#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace engine {

class Component;

// A timed sequence: a C++20 coroutine returning Coroutine, started with
// StartCoroutine(owner, Fn()). It runs at once up to its first co_await, and
// is ended when its owner is destroyed or its object deactivated.
//
//   Coroutine Blink() { for (;;) { co_await WaitForSeconds(0.5); Toggle(); } }
class Coroutine {
public:
    struct promise_type {
        std::coroutine_handle<> continuation;  // parent awaiting this one
        std::uint64_t id = 0;
        Coroutine get_return_object() { return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using handle_type = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(handle_type h) : h_(h) {}
    Coroutine(Coroutine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    ~Coroutine() {
        if (h_) h_.destroy();
    }
    handle_type release() { return std::exchange(h_, {}); }

    // co_await of another sequence runs it as a child and resumes when it ends.
    bool await_ready() const noexcept { return !h_; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<> parent);
    void await_resume() const noexcept {}

private:
    handle_type h_;
};

struct WaitForSeconds {
    double seconds;
    explicit WaitForSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitForEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
struct WaitForFixedUpdate {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
// Resumes in the next frame, after Update (a bare yield).
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};

using CoroutineId = std::uint64_t;
CoroutineId StartCoroutine(Component* owner, Coroutine c);
void StopCoroutine(CoroutineId id);
void StopAllCoroutines(Component* owner);
bool IsCoroutineRunning(CoroutineId id);

}  // namespace engine
