#pragma once
#include <functional>
#include <memory>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace engine {

enum class Ease { Linear, OutQuad, OutBounce, SmoothStep, InQuad, InOutQuad, OutBack };

float Evaluate(Ease ease, float t);

// A tween animates one property of one object and dies with it. Built by the
// factories below, configured by chaining, and run by the engine each frame.
//   Tween::Move(ball, target, 0.5f)->SetEase(Ease::OutBounce)->SetDelay(0.1f)->OnComplete([]{...});
class Tween : public std::enable_shared_from_this<Tween> {
public:
    static Tween* Move(GameObject* target, Vec2 worldTo, float duration);     // pivot in canvas units
    static Tween* MoveAnchored(GameObject* target, Vec2 to, float duration);  // anchored position
    static Tween* MoveAnchoredY(GameObject* target, float to, float duration);
    static Tween* Rotate(GameObject* target, float angleTo, float duration);  // degrees
    static Tween* Scale(GameObject* target, Vec2 to, float duration);
    static Tween* Scale(GameObject* target, float to, float duration) { return Scale(target, Vec2{to, to}, duration); }
    static Tween* Fade(GameObject* target, float alphaTo, float duration);  // image and text alpha
    static Tween* ColorTo(GameObject* target, Color to, float duration);    // image tint, else text colour
    static Tween* Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> set);

    // Kills every tween of the object (not of its children); completion callbacks do not run.
    static int Kill(GameObject* target, bool complete = false);
    static int ActiveCount();
    static void Update(double dt);  // driven by the engine
    static void Clear();

    Tween* SetEase(Ease e) {
        ease_ = e;
        return this;
    }
    Tween* SetDelay(float d) {
        delay_ = d;
        return this;
    }
    Tween* SetLoops(int loops) {
        loops_ = loops;
        return this;
    }  // -1 forever; restarts from the start
    Tween* OnStart(std::function<void()> f) {
        onStart_ = std::move(f);
        return this;
    }
    Tween* OnComplete(std::function<void()> f) {
        onComplete_ = std::move(f);
        return this;
    }
    void KillThis() { killed_ = true; }
    bool IsAlive() const { return !killed_ && !done_; }

private:
    Tween() = default;
    static Tween* Make(GameObject* target, float duration, std::function<void(Tween&)> capture,
                       std::function<void(Tween&, float)> apply);
    Handle<GameObject> target_;
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    int loops_ = 1;
    Ease ease_ = Ease::OutQuad;
    bool started_ = false, done_ = false, killed_ = false;
    std::function<void()> onStart_, onComplete_;
    std::function<void(Tween&)> capture_;       // reads the start value when the tween starts
    std::function<void(Tween&, float)> apply_;  // writes the value for eased t
    Vec2 fromV, toV;
    float fromF = 0, toF = 0;
    Color fromC, toC;
};

}  // namespace engine
