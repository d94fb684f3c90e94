#pragma once
#include <cstdint>
#include <vector>

#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace SlotMachine {

// One reel. Its object is the strip: cell p sits on the win line when the
// strip's local y is -150 x p. The strip moves in whole cells; a child
// (`reelMotion`) carries the pictures and eases between the cells, so the reel
// scrolls rather than jumping ten times a second.
class Column : public engine::Component {
public:
    std::vector<engine::Handle<engine::Image>> rowImages;
    std::int32_t currentSlot = 0;
    std::int32_t minShiftCount = 10;
    std::int32_t maxShiftCount = 20;
    std::int32_t cellCount = 0;
    std::int32_t randomValue = 0;
    std::int32_t randomShiftCount = 0;
    float timeInternal = 0.1f;
    static constexpr float yValuePerRow = 150;
    bool columnStopped = true;

    static constexpr int kPositions = 7;

    // Visuals, all optional: the moving picture holder, the copies of the
    // cells next to the strip's ends, and a streak shown while spinning.
    engine::Handle<engine::GameObject> reelMotion;
    std::vector<engine::Handle<engine::Image>> wrapImages;  // copies above and below, by symbol
    std::vector<std::int32_t> wrapSymbols;
    engine::Handle<engine::GameObject> motionStreak;
    bool ticks = false;  // this reel plays the tick of every step
    // Cells further than this from the win line are not drawn (0: all are).
    float visibleReach = 0;

    bool ColumnStopped() const { return columnStopped; }
    void StartRotating();
    engine::Coroutine RotateRoutine();
    // Puts the symbols' pictures into the cells (and their copies).
    void SetIcons(const std::vector<std::string>& icons);
    void LateUpdate() override;

    // Steps of a steered spin: whole laps of the shift plus the way from
    // currentSlot to nextSlot.
    static std::int32_t SteeredSteps(std::int32_t nextSlot, std::int32_t currentSlot, std::int32_t shift,
                                     std::int32_t symbolCount);
    // The strip's y after one step: one cell further, 6 being followed by 0.
    static float StepY(float y);
    // The symbol on the win line for a strip at y.
    static std::int32_t SlotAt(float y);

private:
    void Step(bool last);
    void ShowMotion(bool on);
};

}  // namespace SlotMachine
