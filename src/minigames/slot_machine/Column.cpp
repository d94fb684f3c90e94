/*
 * Spins one reel strip a whole cell at a time and reports where it came to rest. StartRotating
 * draws a shift and starts RotateRoutine, which asks the controller whether the spin is steered,
 * fixes the number of steps and then runs Step for each. The strip's own y holds the true
 * position, from which currentSlot is read at the end; reelMotion only offsets the pictures, so
 * its easing can't alter a result.
 */
#include "minigames/slot_machine/Column.h"

#include <cmath>

#include "minigames/slot_machine/GameController.h"
#include "platform/Random.h"
#include "platform/Tween.h"

namespace SlotMachine {

std::int32_t Column::SteeredSteps(std::int32_t nextSlot, std::int32_t currentSlot, std::int32_t shift,
                                  std::int32_t symbolCount) {
    // With both slots in 0..symbolCount-1 this is at least 1, so a steered spin always moves. From
    // 5 to 2 with 7 symbols it is 4; a shift of 17 adds two laps of 7, giving 18 steps, and 5 + 18
    // = 23 is cell 2 again.
    const std::int32_t cells = nextSlot - currentSlot + symbolCount;
    return cells + shift - (shift % symbolCount);
}

float Column::StepY(float y) {
    // Cell 6 sits at -900, where the quotient is exactly 6, so y goes back to 0. The exact compare
    // relies on y being a whole multiple of 150.
    if (std::fabs(y / yValuePerRow) == kPositions - 1) return y + (kPositions - 1) * yValuePerRow;
    return y - yValuePerRow;
}

std::int32_t Column::SlotAt(float y) { return -static_cast<std::int32_t>(std::lround(y / yValuePerRow)); }

void Column::SetIcons(const std::vector<std::string>& icons) {
    for (size_t i = 0; i < rowImages.size() && i < icons.size(); ++i)
        if (rowImages[i]) rowImages[i]->sprite = icons[i];
    for (size_t i = 0; i < wrapImages.size() && i < wrapSymbols.size(); ++i) {
        // A negative symbol turns into a huge index here and fails the bound below.
        const auto s = static_cast<size_t>(wrapSymbols[i]);
        if (wrapImages[i] && s < icons.size()) wrapImages[i]->sprite = icons[s];
    }
}

void Column::LateUpdate() {
    if (visibleReach <= 0) return;
    const float base =
        gameObject()->transform.anchoredPosition.y + (reelMotion ? reelMotion->transform.anchoredPosition.y : 0);
    auto show = [&](engine::Image* img) {
        if (!img) return;
        auto* g = img->gameObject();
        const bool on = std::fabs(base + g->transform.anchoredPosition.y) < visibleReach;
        if (g->activeSelf() != on) g->SetActive(on);
    };
    for (auto& img : rowImages) show(img.get());
    for (auto& img : wrapImages) show(img.get());
}

void Column::StartRotating() {
    cellCount = 0;
    randomShiftCount = engine::Random::Range(minShiftCount, maxShiftCount);
    engine::StartCoroutine(this, RotateRoutine());
}

engine::Coroutine Column::RotateRoutine() {
    columnStopped = false;
    timeInternal = 0.1f;
    auto* controller = GameController::ins();
    const std::int32_t n = controller ? controller->SymbolCount() : kPositions;
    if (controller && controller->NextSlotSelected() && n > 0) {
        cellCount = controller->NextSlotIndex() - currentSlot + n;
        randomValue = SteeredSteps(controller->NextSlotIndex(), currentSlot, randomShiftCount, n);
    } else {
        randomValue = engine::Random::Range(minShiftCount, maxShiftCount);
    }
    ShowMotion(randomValue > 0);
    // The float 0.1 lies a hair above 0.1 s, which would cost every step a frame.
    const double pause = std::round(static_cast<double>(timeInternal) * 1e6) / 1e6;
    for (std::int32_t i = 0; i < randomValue; ++i) {
        Step(i == randomValue - 1);
        co_await engine::WaitForSeconds(pause);
    }
    // currentSlot is set before columnStopped because the controller compares the slots once all
    // reels report a stop. The last ease takes 0.32 s against a pause of 0.1 s, so the picture may
    // still be settling.
    currentSlot = SlotAt(gameObject()->transform.anchoredPosition.y);
    columnStopped = true;
}

void Column::Step(bool last) {
    auto& t = gameObject()->transform;
    t.anchoredPosition.y = StepY(t.anchoredPosition.y);
    auto* controller = GameController::ins();
    if (controller && ticks && !last) controller->ReelTick();
    if (controller && last) controller->ReelStopped();
    if (!reelMotion) return;
    // The pictures start one cell behind the strip and ease onto it: after
    // the jump from 6 to 0 the copy of cell 6 below cell 0 keeps the picture whole.
    engine::GameObject* motion = reelMotion.get();
    // An unfinished ease from the previous step would fight the new one over the same y.
    engine::Tween::Kill(motion);
    motion->transform.anchoredPosition.y = yValuePerRow;
    auto* tween = engine::Tween::MoveAnchoredY(motion, 0, last ? 0.32f : timeInternal);
    if (last) {
        tween->SetEase(engine::Ease::OutBack)->OnComplete([h = Self<Column>()] {
            if (h) h->ShowMotion(false);
        });
    } else {
        tween->SetEase(engine::Ease::Linear);
    }
}

void Column::ShowMotion(bool on) {
    if (motionStreak) motionStreak->SetActive(on);
    // A slight stretch along the reel reads as speed.
    for (auto& img : rowImages)
        if (img) img->gameObject()->transform.localScale = on ? engine::Vec2{0.94f, 1.12f} : engine::Vec2{1, 1};
    for (auto& img : wrapImages)
        if (img) img->gameObject()->transform.localScale = on ? engine::Vec2{0.94f, 1.12f} : engine::Vec2{1, 1};
}

}  // namespace SlotMachine
