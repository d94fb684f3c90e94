/*
 * Moves a panel's anchors to the screen's safe area when the screen is long enough. Each Update
 * checks the aspect ratio, and Refresh applies the area only if it differs from the last one.
 */
#include "shell/SafeArea.h"

#include <algorithm>

#include "core/Money.h"
#include "platform/Engine.h"
#include "platform/Log.h"

SafeArea::SimDevice SafeArea::Sim = SafeArea::SimDevice::None;

// Every object of this engine has a rect transform, so the panel is always there.
void SafeArea::Awake() { Panel = &gameObject()->transform; }

void SafeArea::Update() {
    if (IsIPhoneXAspect()) Refresh();
}

bool SafeArea::IsIPhoneXAspect() const {
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // Sorting the sides makes the test the same in both orientations. 1920 by 1080 gives about
    // 1.778 and stays out; 2400 by 1080 gives 2.22 and passes.
    const float lo = std::min(w, h), hi = std::max(w, h);
    return lo > 0 && hi / lo > 1.78f;
}

void SafeArea::Refresh() {
    const engine::Rect r = GetSafeArea();
    if (r.x != LastSafeArea.x || r.y != LastSafeArea.y || r.w != LastSafeArea.w || r.h != LastSafeArea.h)
        ApplySafeArea(r);
}

engine::Rect SafeArea::GetSafeArea() const { return engine::Screen::safeArea; }

void SafeArea::ApplySafeArea(engine::Rect r) {
    LastSafeArea = r;
    const float w = static_cast<float>(engine::Screen::width), h = static_cast<float>(engine::Screen::height);
    // Pixels become fractions: x 100 and width 1800 on a 2000-wide screen give anchors 0.05 and
    // 0.95.
    Panel->anchorMin = {r.x / w, r.y / h};
    Panel->anchorMax = {(r.x + r.w) / w, (r.y + r.h) / h};
    using money::FormatG;
    engine::Log::Info("New safe area applied to " + gameObject()->name + ": x=" + FormatG(r.x) + ", y=" + FormatG(r.y) +
                      ", w=" + FormatG(r.w) + ", h=" + FormatG(r.h) + " on full extents w=" +
                      std::to_string(engine::Screen::width) + ", h=" + std::to_string(engine::Screen::height));
}
