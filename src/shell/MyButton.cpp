#include "shell/MyButton.h"

#include "core/KenoTable.h"

void MyButton::OnPointerDown(const engine::PointerEvent&) {
    buttonPressed = true;
    // Each press has its own check; an earlier one that finds the button held
    // again by a later press starts auto-play too.
    Invoke(
        "CheckForLongPress", [this] { CheckForLongPress(); }, kLongPressSeconds);
}

void MyButton::OnPointerUp(const engine::PointerEvent&) {
    buttonPressed = false;
    if (auto* table = KenoTable::Current()) table->UpdateAutoSpin();
}

void MyButton::CheckForLongPress() {
    if (!buttonPressed) return;
    if (auto* table = KenoTable::Current()) table->StartAutoSpin();
}
