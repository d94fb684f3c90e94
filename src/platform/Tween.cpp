/*
 * Animates game objects over time by blending a start value into a target value along an easing
 * curve. The factory methods queue a tween whose two functions read the start value and apply a
 * blend of the two. Update takes in queued tweens, advances each one, runs its callbacks and
 * finally removes those that are finished or killed. The lists belong to the current context, so
 * factories, Kill and Update work together only within the same one.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/ContextState.h"
#include "platform/Widgets.h"

namespace engine {

// Progress is clamped first, so early or late times give the end values. Each curve starts at 0
// and ends at 1, up to rounding, but need not stay between them on the way.
float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
        case Ease::InQuad: return t * t;
        // Both halves give 0.5 at the midpoint, so the curve has no jump there.
        case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
        case Ease::SmoothStep: return t * t * (3 - 2 * t);
        case Ease::OutBack: {
            const float c1 = 1.70158f, c3 = c1 + 1;
            // Overshoots before settling: at t = 0.5 this is 1 - 0.338 + 0.425, about 1.088.
            return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
        }
        case Ease::OutBounce: {
            // The standard bounce-out curve (Penner).
            const float n1 = 7.5625f, d1 = 2.75f;
            // Four parabolas that meet at 1. The first reaches 1 at t = 1/2.75, about 0.364; the
            // later ones dip to 0.75, 0.9375 and 0.984375 before the end.
            if (t < 1 / d1) return n1 * t * t;
            if (t < 2 / d1) {
                t -= 1.5f / d1;
                return n1 * t * t + 0.75f;
            }
            if (t < 2.5f / d1) {
                t -= 2.25f / d1;
                return n1 * t * t + 0.9375f;
            }
            t -= 2.625f / d1;
            return n1 * t * t + 0.984375f;
        }
    }
    return t;
}

namespace {
detail::TweenState& Tweens() { return detail::Current().tweens; }

// With both an Image and a Text, the Image decides the starting alpha although SetAlpha writes to
// both. With neither, fading changes nothing but still runs its time.
float AlphaOf(GameObject* g) {
    if (auto* i = g->GetComponent<Image>()) return i->color.a;
    if (auto* t = g->GetComponent<Text>()) return t->color.a;
    return 1;
}
void SetAlpha(GameObject* g, float a) {
    if (auto* i = g->GetComponent<Image>()) i->color.a = a;
    if (auto* t = g->GetComponent<Text>()) t->color.a = a;
}
}  // namespace

// Nothing is read from the target yet: `capture` runs once the delay is over, so a tween starts
// from wherever earlier ones left the object. That also lets the factories set the end value after
// this returns. The list owns the tween, and the raw pointer is good only until the tween is
// removed. With a null target it is dropped at the next Update.
Tween* Tween::Make(GameObject* target, float duration, std::function<void(Tween&)> capture,
                   std::function<void(Tween&, float)> apply) {
    std::shared_ptr<Tween> t(new Tween());
    if (target) t->target_ = target->handle();
    t->duration_ = std::max(0.0f, duration);
    t->capture_ = std::move(capture);
    t->apply_ = std::move(apply);
    Tween* raw = t.get();
    Tweens().added.push_back(std::move(t));
    return raw;
}

Tween* Tween::Move(GameObject* target, Vec2 to, float duration) {
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromV = tw.target_->WorldPosition(); },
        [](Tween& tw, float e) {
            tw.target_->SetWorldPosition({Lerp(tw.fromV.x, tw.toV.x, e), Lerp(tw.fromV.y, tw.toV.y, e)});
        });
    t->toV = to;
    return t;
}

Tween* Tween::MoveAnchored(GameObject* target, Vec2 to, float duration) {
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromV = tw.target_->transform.anchoredPosition; },
        [](Tween& tw, float e) {
            tw.target_->transform.anchoredPosition = {Lerp(tw.fromV.x, tw.toV.x, e), Lerp(tw.fromV.y, tw.toV.y, e)};
        });
    t->toV = to;
    return t;
}

Tween* Tween::MoveAnchoredY(GameObject* target, float to, float duration) {
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromF = tw.target_->transform.anchoredPosition.y; },
        [](Tween& tw, float e) { tw.target_->transform.anchoredPosition.y = Lerp(tw.fromF, tw.toF, e); });
    t->toF = to;
    return t;
}

Tween* Tween::Rotate(GameObject* target, float angleTo, float duration) {
    // Angles are blended as plain numbers, not along the shorter way round: from 350 to 10 the
    // object turns back through 180.
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromF = tw.target_->transform.rotation; },
        [](Tween& tw, float e) { tw.target_->transform.rotation = Lerp(tw.fromF, tw.toF, e); });
    t->toF = angleTo;
    return t;
}

Tween* Tween::Scale(GameObject* target, Vec2 to, float duration) {
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromV = tw.target_->transform.localScale; },
        [](Tween& tw, float e) {
            tw.target_->transform.localScale = {Lerp(tw.fromV.x, tw.toV.x, e), Lerp(tw.fromV.y, tw.toV.y, e)};
        });
    t->toV = to;
    return t;
}

Tween* Tween::Fade(GameObject* target, float alphaTo, float duration) {
    auto* t = Make(
        target, duration, [](Tween& tw) { tw.fromF = AlphaOf(tw.target_.get()); },
        [](Tween& tw, float e) { SetAlpha(tw.target_.get(), Lerp(tw.fromF, tw.toF, e)); });
    t->toF = alphaTo;
    return t;
}

Tween* Tween::ColorTo(GameObject* target, Color to, float duration) {
    auto* t = Make(
        target, duration,
        [](Tween& tw) {
            auto* g = tw.target_.get();
            // Unlike Fade, this changes a single component: the Image if there is one, otherwise
            // the Text.
            if (auto* i = g->GetComponent<Image>())
                tw.fromC = i->color;
            else if (auto* x = g->GetComponent<Text>())
                tw.fromC = x->color;
        },
        [](Tween& tw, float e) {
            auto* g = tw.target_.get();
            const Color c = Color::Lerp(tw.fromC, tw.toC, e);
            if (auto* i = g->GetComponent<Image>())
                i->color = c;
            else if (auto* x = g->GetComponent<Text>())
                x->color = c;
        });
    t->toC = to;
    return t;
}

Tween* Tween::Value(GameObject* owner, float from, float to, float duration, std::function<void(float)> set) {
    // Needs no capture because the start value is given. The owner is still required, as it
    // decides how long the tween lives.
    auto* t = Make(owner, duration, nullptr, [set](Tween& tw, float e) { set(Lerp(tw.fromF, tw.toF, e)); });
    t->fromF = from;
    t->toF = to;
    return t;
}

// Returns how many tweens it stopped. With `complete`, each jumps to its end value and runs its
// completion callback; without it, the object stays where it is.
int Tween::Kill(GameObject* target, bool complete) {
    int n = 0;
    for (auto* list : {&Tweens().live, &Tweens().added})
        for (auto& t : *list)
            if (!t->killed_ && !t->done_ && t->target_.get() == target) {
                if (complete && t->apply_) {
                    // A tween still waiting for its start has no start value yet, so it is
                    // captured before the end value is applied.
                    if (!t->started_ && t->capture_) t->capture_(*t);
                    t->apply_(*t, 1);
                }
                // Marked before the callback, so a nested Kill on the same target does not
                // complete this tween again. Removal from the list is left to Update.
                t->killed_ = true;
                ++n;
                if (complete && t->onComplete_) {
                    auto f = t->onComplete_;
                    f();
                }
            }
    return n;
}

int Tween::ActiveCount() {
    int n = 0;
    // Queued tweens count too, so one shows up here before its first Update.
    for (auto* list : {&Tweens().live, &Tweens().added})
        for (auto& t : *list)
            if (t->IsAlive() && t->target_) ++n;
    return n;
}

void Tween::Clear() {
    Tweens().live.clear();
    Tweens().added.clear();
}

void Tween::Update(double dt) {
    // Tweens made by callbacks during this pass wait in `added` and first advance at the next
    // Update.
    for (auto& t : Tweens().added) Tweens().live.push_back(std::move(t));
    Tweens().added.clear();
    // The copy shares ownership, so a tween stays valid through the pass even if a callback calls
    // Clear.
    auto pass = Tweens().live;  // callbacks may create or kill tweens
    for (auto& t : pass) {
        if (t->killed_ || t->done_) continue;
        if (!t->target_ || t->target_->destroyed()) {
            t->killed_ = true;  // dies with its target
            continue;
        }
        t->elapsed_ += static_cast<float>(dt);
        // Time keeps adding up through the delay, and the part beyond it counts as progress: a
        // delay of 0.5 reached at 0.6 starts 0.1 into the run.
        if (t->elapsed_ < t->delay_) continue;
        if (!t->started_) {
            t->started_ = true;
            if (t->capture_) t->capture_(*t);
            if (t->onStart_) {
                // It runs once (a loop starts once), so it is moved out rather than copied.
                auto f = std::move(t->onStart_);
                t->onStart_ = nullptr;
                f();
                // The start callback may have killed this tween or removed its target.
                if (t->killed_ || !t->target_) continue;
            }
        }
        const float run = t->elapsed_ - t->delay_;
        // A zero duration goes straight to the end and avoids the division.
        const float u = t->duration_ <= 0 ? 1.0f : std::min(1.0f, run / t->duration_);
        if (t->apply_) t->apply_(*t, Evaluate(t->ease_, u));
        if (u >= 1.0f) {
            // A negative count repeats for ever. A count of 3 drops to 2 and then 1, and the third
            // run finishes, so the count is the total number of runs.
            if (t->loops_ < 0 || t->loops_ > 1) {
                if (t->loops_ > 1) --t->loops_;
                // Goes back to the end of the delay, so the delay is not repeated; time beyond the
                // run is dropped. The start value is not captured again.
                t->elapsed_ = t->delay_;
                if (t->apply_) t->apply_(*t, Evaluate(t->ease_, 0));
                continue;
            }
            // Set before the callback, so a Kill from inside it passes over this tween.
            t->done_ = true;
            if (t->onComplete_) {
                auto f = std::move(t->onComplete_);
                t->onComplete_ = nullptr;
                f();
            }
        }
    }
    // Removal waits until the callbacks have run, and also takes out tweens that Kill marked since
    // the last Update.
    Tweens().live.erase(
        std::remove_if(Tweens().live.begin(), Tweens().live.end(), [](auto& t) { return t->killed_ || t->done_; }),
        Tweens().live.end());
}

}  // namespace engine
