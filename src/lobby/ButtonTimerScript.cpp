/*
 * Locks a button for a set wait and shows the time left, counted from a moment kept in the
 * settings. Start reads that moment and locks the button if the wait is still running, Update
 * watches it until it ends, and ButtonClick begins a new one.
 */
#include "lobby/ButtonTimerScript.h"

#include <string>

#include "lobby/ChestClock.h"
#include "platform/Log.h"
#include "platform/Settings.h"

void ButtonTimerScript::Start() {
    if (auto* button = gameObject()->GetComponent<engine::Button>()) chestButton = button->Self<engine::Button>();
    const std::string stored = engine::Settings::GetString("LastButtonOpen");
    if (!chest::ParseTicks(stored, lastChestOpen)) {
        // Normally the chest timer has written it; without it the wait starts now
        // rather than reading a moment that never was.
        lastChestOpen = chest::NowTicks();
        engine::Log::Warning(stored.empty()
                                 ? "ButtonTimerScript: \"LastButtonOpen\" is not stored; the wait counts from now"
                                 : "ButtonTimerScript: stored \"LastButtonOpen\" is not a tick count (\"" + stored +
                                       "\"); the wait counts from now");
    }
    if (!IsChestReady() && chestButton) chestButton->interactable = false;
}

float ButtonTimerScript::SecondsLeft() const { return chest::SecondsLeft(lastChestOpen, chest::NowTicks(), msToWait); }

// Besides answering, it changes the label once the wait is over, so the text and the unlocking
// arrive together.
bool ButtonTimerScript::IsChestReady() {
    if (!chest::IsReady(SecondsLeft())) return false;
    if (chestTimer) chestTimer->text = "WATCH ADS";
    return true;
}

void ButtonTimerScript::TimerScript() {
    if (chestTimer) chestTimer->text = chest::CountdownText(SecondsLeft());
}

void ButtonTimerScript::Update() {
    // An unlocked button needs no work until ButtonClick locks it again.
    if (!chestButton || chestButton->interactable) return;
    if (IsChestReady())
        chestButton->interactable = true;
    else
        TimerScript();
}

void ButtonTimerScript::ButtonClick() {
    lastChestOpen = chest::NowTicks();
    engine::Settings::SetString("LastButtonOpen", std::to_string(lastChestOpen));
    if (chestButton) chestButton->interactable = false;
}
