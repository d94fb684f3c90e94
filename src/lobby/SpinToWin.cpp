/*
 * Runs one visit to the prize wheel, from the opening fade to the payout and the closing
 * animation. ShowPanel resets the visit's state and deals prizes onto the slots. Spin draws the
 * winning angle before anything turns, and Rotate then steps the disc until it rests there and
 * records the slot in spinnerPrizeIndex. Collect pays that slot's prize and starts the close,
 * which HidePanel can also start, with or without a question first. The flags spinned, claimed and
 * closing_ keep these stages in order, and the tween callbacks hold handles so that they stop once
 * the component is gone.
 */
#include "lobby/SpinToWin.h"

#include <cmath>

#include "core/GameStateManager.h"
#include "lobby/LobbyManager.h"
#include "lobby/MiniGameParts.h"
#include "lobby/Timer.h"
#include "platform/Clock.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"
#include "services/Admanager.h"
#include "services/PlayerMessage.h"

using engine::Color;
using engine::Tween;

engine::Handle<SpinToWin> SpinToWin::instance;

namespace {
// The spacing between neighbouring entries of finalAngles. A disc that starts on a slot angle and
// turns by whole steps therefore passes over slot angles alone, eight to a turn.
constexpr float kStep = 45.0f;
// Absorbs float rounding in the disc's angle. It is far below kStep, so at most one slot can match
// a given angle.
constexpr float kRestTolerance = 0.5f;

// An empty handle yields nullptr, which lets FadeTo skip a part that was not wired up.
engine::GameObject* ObjectOf(const engine::Handle<engine::Image>& h) { return h ? h->gameObject() : nullptr; }
engine::GameObject* ObjectOf(const engine::Handle<engine::Text>& h) { return h ? h->gameObject() : nullptr; }

template <class H>
void FadeTo(const H& h, float alpha, float duration) {
    if (auto* g = ObjectOf(h)) Tween::Fade(g, alpha, duration);
}
}  // namespace

float SpinToWin::NormalizedAngle(float degrees) {
    // fmod keeps the sign of its input, so a step down from 22.5 gives -22.5, which the next line
    // turns into 337.5.
    float a = std::fmod(degrees, 360.0f);
    if (a < 0) a += 360.0f;
    // Adding 360 to a tiny negative angle can round to exactly 360 in a float; returning 0 keeps
    // the result below 360.
    return a >= 360.0f ? 0.0f : a;
}

void SpinToWin::Awake() { instance = Self<SpinToWin>(); }

void SpinToWin::OnDestroy() {
    // Clears the shared handle only while it still points here, so a wheel that registered later
    // stays reachable.
    if (instance.get() == this) instance.reset();
}

void SpinToWin::Start() {
    // Takes a copy, so the manager's list has to be filled before this runs; changes made to it
    // afterwards do not reach this wheel.
    prizeList = SpinToWinManager::PrizeList();
    if (spinToWinTitle) spinToWinTitle->color = Color{1, 1, 1, 0};
    if (spinToWinBG) spinToWinBG->color = Color{0, 0, 0, 0};
    if (cross) cross->color = Color{1, 1, 1, 0};
    // Remembers where the collect panel waits out of sight, because ClosingSequence sends it back
    // there after Rotate has raised it.
    if (collectPanelRect) startPos = collectPanelRect->transform.anchoredPosition;
    if (spinner) spinner->transform.localScale = {0, 0};
    if (auto* bg = ObjectOf(spinToWinBG)) {
        // The odds of the list this wheel deals from, its control under the exit popup.
        SpinToWinManager::Config config;
        config.prizes = prizeList;
        const auto& parts = lobby::GetMiniGameParts();
        auto* odds = parts.spinToWinOdds ? parts.spinToWinOdds(bg, bg, {-800, -470}, config) : nullptr;
        if (auto* popup = confirmExitPopup.get(); popup && odds) odds->SetSiblingIndex(popup->GetSiblingIndex());
        // Only the backdrop is switched off. The component sits on its parent, so Show can still
        // reach it through instance.
        bg->SetActive(false);
    }
}

void SpinToWin::Show() {
    if (instance) instance->ShowPanel();
}

void SpinToWin::ShowPanel() {
    if (auto* bg = ObjectOf(spinToWinBG)) bg->SetActive(true);
    spinned = false;
    claimed = false;
    closing_ = false;
    // Each step lengthens spinDur, so it has to return to its small starting value or the next
    // spin would begin at the last one's slow pace.
    spinDur = 0.001f;
    rotateCounts = 0;
    // Until Rotate finds the resting slot, -1 makes Collect refuse to pay.
    spinnerPrizeIndex = -1;
    // A wheel closed in the middle of its spin is still turning: stop it, and put
    // the disc back on a slot, or the next spin could never come to rest.
    if (auto* disc = spinnerPanel.get()) {
        Tween::Kill(disc);
        // Measures from slot 0 and rounds to the nearest whole step. A disc stopped at 100 is 77.5
        // away, or 1.72 steps, which rounds to 2 and gives 112.5. One stopped at 0 rounds to -1
        // step, and normalizing turns -22.5 into 337.5.
        const float off = NormalizedAngle(disc->transform.rotation) - finalAngles[0];
        disc->transform.rotation = NormalizedAngle(finalAngles[0] + kStep * std::round(off / kStep));
    }
    if (auto* popup = confirmExitPopup.get()) popup->SetActive(false);

    PopulatPrizes();

    FadeTo(spinToWinTitle, 1.0f, 0.3f);
    FadeTo(spinToWinBG, 0.86f, 0.2f);
    FadeTo(cross, 1.0f, 0.2f);
    if (auto* s = spinner.get()) {
        Tween::Scale(s, 1.0f, 0.2f);
        s->transform.anchoredPosition = {0, 147};
    }
    if (auto* b = tapToSpinButton.get()) {
        b->transform.localScale = {0, 0};
        Tween::Scale(b, 1.0f, 0.2f);
    }
}

// Deals a random prize to each slot without repeats until the list runs out, then starts again
// from the full list. With three prizes, slots 0 to 2 get one of each, slots 3 to 5 again, and
// slots 6 and 7 two different ones. Weight plays no part in the deal; it only decides how often a
// slot's angle enters weightedPrizeList.
void SpinToWin::PopulatPrizes() {
    weightedPrizeList.clear();
    const size_t slots = std::min(spinnerTexts.size(), finalAngles.size());
    // Sized before the empty check so that each slot has an entry even when nothing is dealt.
    // weightedPrizeList then stays empty, and Spin refuses to turn.
    finalPrizeList.assign(slots, PrizeElement{});
    if (prizeList.empty()) {
        engine::Log::Error("Spin to win: no prizes to deal");
        return;
    }
    tempPrizeList = prizeList;
    for (size_t i = 0; i < slots; ++i) {
        const int a = engine::Random::Range(0, static_cast<int>(tempPrizeList.size()));
        const PrizeElement prize = tempPrizeList[static_cast<size_t>(a)];
        if (spinnerTexts[i]) spinnerTexts[i]->text = prize.prize;
        finalPrizeList[i] = prize;
        // A slot of weight 30 adds its angle 30 times, so a uniform draw from the list favours it
        // in proportion. The clamp matters because a negative weight cast to size_t would become
        // an enormous count.
        weightedPrizeList.insert(weightedPrizeList.end(), static_cast<size_t>(std::max(0, prize.winWeight)),
                                 finalAngles[i]);
        tempPrizeList.erase(tempPrizeList.begin() + a);
        // Refilling here keeps the list non-empty for the next slot's draw.
        if (tempPrizeList.empty()) tempPrizeList = prizeList;
    }
}

void SpinToWin::Spin() {
    // The flag stays set until ShowPanel clears it, which limits the wheel to one spin per
    // opening.
    if (spinned) return;
    if (weightedPrizeList.empty()) {
        engine::Log::Error("Spin to win: no slot can win; the wheel does not turn");
        return;
    }
    OnSpinnerSpin.Raise();
    // The winner is settled here, and the turning only leads up to it. If the slots weigh 30, 25
    // and 45, the list has 100 entries and the first slot's angle is drawn 30 times in 100.
    finalPrizeAngle =
        weightedPrizeList[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(weightedPrizeList.size())))];
    if (auto* s = spinner.get()) Tween::MoveAnchoredY(s, 0, 0.2f);
    if (auto* b = tapToSpinButton.get()) Tween::Scale(b, 0.0f, 0.2f);
    spinned = true;
    // The upper bound is exclusive, as in the index draws above, so the disc makes 24 to 31 steps
    // before it may stop. Reaching the winning slot then takes at most seven more.
    limitRotateCount = engine::Random::Range(24, 32);
    Rotate();
}

// Makes one step per call, and the tween's completion calls it again until the disc rests.
// Starting at 22.5 with a limit of 24 and a winning angle of 112.5, step 24 ends three full turns
// back at 22.5, and six more steps down reach 112.5, so the wheel stops after 30.
void SpinToWin::Rotate() {
    auto* disc = spinnerPanel.get();
    if (!disc) return;
    const float z = NormalizedAngle(disc->transform.rotation);
    // Writing the wrapped angle back keeps the value from drifting ever further below zero over
    // many steps.
    disc->transform.rotation = z;
    if (rotateCounts >= limitRotateCount && z >= finalPrizeAngle - kRestTolerance &&
        z <= finalPrizeAngle + kRestTolerance) {
        if (auto* s = spinner.get()) Tween::MoveAnchoredY(s, 150, 0.2f);
        if (auto* c = collectPanelRect.get()) Tween::MoveAnchoredY(c, -450, 0.2f);
        // Turns the resting angle back into a slot index. The bounds match those PopulatPrizes
        // used, so the index also fits finalPrizeList.
        for (size_t i = 0; i < finalAngles.size() && i < spinnerTexts.size(); ++i) {
            if (std::fabs(finalAngles[i] - z) > kRestTolerance) continue;
            if (wonPrizeText && spinnerTexts[i]) wonPrizeText->text = spinnerTexts[i]->text;
            OnSpinnerSpinned.Raise();
            spinnerPrizeIndex = static_cast<std::int32_t>(i);
            break;
        }
        return;
    }
    Tween::Rotate(disc, z - kStep, spinDur)->SetEase(engine::Ease::Linear)->OnComplete([self = Self<SpinToWin>()] {
        if (!self) return;
        self->rotateCounts += 1;
        self->Rotate();
    });
    // Applies to the next step, since the tween above already has its duration. With a frame time
    // of 1/60 second a step lasts 0.005 seconds longer than the one before, up to the cap of 4.
    spinDur = std::min(4.0f, spinDur + 0.3f * static_cast<float>(engine::Time::deltaTime));
}

// Pays the prize under the pointer, once per opening. Each early return leaves claimed false and
// the panel open, so the player can press again after a failed write.
void SpinToWin::Collect(bool doubleRewards) {
    if (spinnerPrizeIndex < 0 || static_cast<size_t>(spinnerPrizeIndex) >= finalPrizeList.size()) {
        engine::Log::Warning("Spin to win: nothing to collect before the wheel has come to rest");
        return;
    }
    // The collect buttons stay under the pointer while the panel closes.
    if (claimed) return;
    const std::string prize = finalPrizeList[static_cast<size_t>(spinnerPrizeIndex)].prize;
    const auto parsed = SpinToWinManager::PrizeAmount(prize);
    if (!parsed) {
        engine::Log::Error("Spin to win: prize \"" + prize + "\" is not a whole number of dollars; nothing paid");
        return;
    }
    auto* wallet = GameStateManager::Instance();
    if (!wallet) {
        engine::Log::Error("Spin to win: no wallet to pay \"" + prize + "\" into; nothing paid");
        return;
    }
    // Doubled in 64 bits, because twice the largest prize PrizeAmount accepts would overflow 32. A
    // "$25" prize pays 50 when doubled.
    const std::int64_t amount = doubleRewards ? 2 * std::int64_t{*parsed} : *parsed;
    const std::int64_t now = engine::Clock::UnixSeconds();
    // The prize and the moment that locks the wheel land together: a kill between them
    // would otherwise leave the prize paid and the wheel ready to pay it again.
    const bool stored = wallet->Commit("wheel", [&] {
        wallet->AddCoins(static_cast<float>(amount));
        engine::Settings::SetString("DayOfLastPlayedTs", std::to_string(now));
    });
    if (!stored) {
        services::ShowPlayerMessage(services::kRewardNotSaved);
        return;
    }
    engine::Settings::Save();
    // Set only after a successful commit, with the same moment that was stored.
    wallet->lastTime = now;
    // The video decorates the offer: the doubled prize is paid whatever it does.
    if (doubleRewards)
        if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(false);
    // Listeners receive the prize text as dealt, so a doubled "$25" still arrives as "$25".
    OnPrizeClaimed.Raise(prize);
    OnPrizeClaimedIndex.Raise(spinnerPrizeIndex);
    claimed = true;
    ClosingSequence();
}

void SpinToWin::Hide() {
    if (instance) instance->HidePanel();
}

void SpinToWin::HidePanel() {
    // Further presses during the closing animation are ignored.
    if (closing_) return;
    switch (SpinToWinManager::PopupOnExit()) {
        case Exit::Never: ClosingSequence(); break;
        case Exit::OnlyAfterSpin:
            // This also holds while the disc is still turning, since spinned is set as soon as the
            // spin begins.
            if (spinned && !claimed)
                ShowExitConfirmation();
            else
                ClosingSequence();
            break;
        case Exit::Always: ShowExitConfirmation(); break;
        default: break;
    }
}

void SpinToWin::ClosingSequence() {
    closing_ = true;
    FadeTo(cross, 0.0f, 0.2f);
    FadeTo(spinToWinBG, 0.0f, 0.2f);
    // Returns the collect panel to its hidden place so that the next opening does not start with
    // it raised.
    if (auto* c = collectPanelRect.get()) Tween::MoveAnchored(c, startPos, 0.2f);
    FadeTo(spinToWinTitle, 0.0f, 0.2f);
    // The backdrop stays active until the spinner has shrunk, otherwise the fades would not be
    // seen. Without a spinner there is no tween to wait for, so the panel closes at once.
    if (auto* s = spinner.get())
        Tween::Scale(s, 0.0f, 0.2f)->OnComplete([self = Self<SpinToWin>()] {
            if (self) self->CloseSpinToWinPanel();
        });
    else
        CloseSpinToWinPanel();
}

void SpinToWin::CloseSpinToWinPanel() {
    if (spinned)
        OnSpinnerClosedAfterSpin.Raise();
    else
        OnSpinnerClosedBeforeSpin.Raise();
    if (auto* bg = ObjectOf(spinToWinBG)) bg->SetActive(false);
    if (auto* lobby = Timer::RegisteredLobby()) lobby->DisableSpinWheel();
}

void SpinToWin::ShowExitConfirmation() {
    auto* popup = confirmExitPopup.get();
    if (!popup) return;
    popup->SetActive(true);
    popup->transform.localScale = {0, 0};
    Tween::Scale(popup, 1.0f, 0.2f);
    auto self = Self<SpinToWin>();
    if (closePopupButton) {
        // The popup can open several times, and without this each opening would add another
        // listener to the same press.
        closePopupButton->onClick.RemoveAllListeners();
        closePopupButton->onClick.AddListener([self] {
            if (!self) return;
            if (auto* p = self->confirmExitPopup.get()) p->SetActive(false);
            self->ClosingSequence();
        });
    }
    if (claimPopupButton) {
        claimPopupButton->onClick.RemoveAllListeners();
        if (claimButtonText) claimButtonText->text = spinned ? "CLAIM" : "CANCEL";
        // Fixed when the popup opens, so the button does what its caption says. If the disc is
        // still turning, CLAIM hides the popup, Collect only logs a warning, and the wheel goes on
        // to its rest.
        const bool claim = spinned;
        claimPopupButton->onClick.AddListener([self, claim] {
            if (!self) return;
            if (auto* p = self->confirmExitPopup.get()) p->SetActive(false);
            if (claim) self->Collect(false);
        });
    }
}

// Creates the objects and hands the component a handle to each one it animates or rewrites later.
// Child order matters, as later children draw over earlier ones.
engine::GameObject* BuildSpinToWin(engine::GameObject* parent) {
    using engine::GameObject;
    using namespace engine::ui;
    auto* root = GameObject::Create("spinToWin", parent, {0, 0}, {1920, 1080});
    auto* wheel = root->AddComponent<SpinToWin>();

    auto* bg = Panel(root, "spinToWinBG", {0, 0}, {1920, 1080}, "", Color{0, 0, 0, 0});
    wheel->spinToWinBG = bg->GetComponent<engine::Image>()->Self<engine::Image>();
    auto* title = Label(bg, "spinToWinTitle", {0, 500}, {1200, 80}, "SPIN TO WIN", 60, Color{1, 1, 1, 0});
    title->bold = true;
    wheel->spinToWinTitle = title->Self<engine::Text>();

    auto* spinner = GameObject::Create("spinner", bg, {0, 147}, {540, 540});
    wheel->spinner = spinner->handle();
    auto* disc = Panel(spinner, "spinnerPanel", {0, 0}, {540, 540}, "Sprites/wheel", Color::White(), false);
    disc->transform.rotation = wheel->finalAngles[0];
    wheel->spinnerPanel = disc->handle();
    // Slot i faces the pointer at the top when the disc's angle is finalAngles[i].
    for (int i = 0; i < 8; ++i) {
        // Slot 0 has angle 22.5, so its label sits at 67.5 degrees on the disc, about (67, 162)
        // from the centre. Turning the disc by 22.5 brings it to 90, under the pointer.
        const float local = 90.0f - wheel->finalAngles[static_cast<size_t>(i)];
        const float r = local * 3.14159265f / 180.0f;
        auto* label = Label(disc, "spinnerTexts[" + std::to_string(i) + "]", {175 * std::cos(r), 175 * std::sin(r)},
                            {150, 60}, "", 40, Color::White());
        label->bold = true;
        // Cancels the disc's turn at the winning angle: for slot 0, -22.5 on the label plus 22.5
        // on the disc leaves the text upright.
        label->gameObject()->transform.rotation = local - 90.0f;
        wheel->spinnerTexts.push_back(label->Self<engine::Text>());
    }
    // The frame, hub and pointer hang on the spinner rather than the disc, so they move and scale
    // with the wheel but do not turn.
    Panel(spinner, "spinnerFrame", {0, 0}, {540, 540}, "Sprites/wheelFrame", Color::White(), false);
    Panel(spinner, "spinnerHub", {0, 0}, {141, 141}, "Sprites/wheelCentre", Color::White(), false);
    Panel(spinner, "spinnerPointer", {0, 252}, {84, 116}, "Sprites/wheelPointer", Color::White(), false);

    auto* spinButton =
        MakeButton(bg, "tapToSpinButton", {0, -345}, {380, 120}, "Sprites/buttonGreen", Call(wheel, &SpinToWin::Spin));
    Label(spinButton->gameObject(), "tapToSpinText", {0, 0}, {360, 110}, "TAP TO SPIN", 44);
    wheel->tapToSpinButton = spinButton->gameObject()->handle();

    // Waits below the canvas until the wheel has come to rest.
    auto* collect = GameObject::Create("collectPanelRect", bg, {0, -800}, {900, 140});
    wheel->collectPanelRect = collect->handle();
    auto* won = Label(collect, "wonPrizeText", {0, 175}, {700, 90}, "", 72, engine::ui::kGold);
    won->bold = true;
    wheel->wonPrizeText = won->Self<engine::Text>();
    auto* plain = MakeButton(collect, "collectButton", {-220, 0}, {380, 120}, "Sprites/buttonGreen",
                             Call(wheel, &SpinToWin::Collect, false));
    Label(plain->gameObject(), "collectText", {0, 0}, {360, 110}, "COLLECT", 44);
    auto* twice = MakeButton(collect, "collectDoubleButton", {220, 0}, {380, 120}, "Sprites/buttonGold",
                             Call(wheel, &SpinToWin::Collect, true));
    Label(twice->gameObject(), "collectDoubleText", {30, 0}, {300, 110}, "x2 VIDEO", 44);
    Panel(twice->gameObject(), "collectDoubleIcon", {-135, 0}, {70, 70}, "Sprites/iconVideo", Color::White(), false);

    auto* crossButton = MakeButton(
        bg, "cross", {850, 460}, {110, 110}, "Sprites/iconClose", [] { SpinToWin::Hide(); }, Color{1, 1, 1, 0});
    wheel->cross = crossButton->gameObject()->GetComponent<engine::Image>()->Self<engine::Image>();
    bg->AddComponent<engine::BlockingPanel>()->closeButton = crossButton->Self<engine::Button>();

    auto* popup = Panel(bg, "confirmExitPopup", {0, 0}, {1920, 1080}, "", Color{0, 0, 0, 0.5f});
    wheel->confirmExitPopup = popup->handle();
    auto* box = Panel(popup, "confirmExitPanel", {0, 0}, {900, 480}, "Sprites/panelMessage", Color::White());
    Label(box, "confirmExitText", {0, 90}, {800, 200}, "Leave the wheel without your prize?", 44);
    // Neither popup button gets an action here; ShowExitConfirmation attaches them on each
    // opening, because the right one depends on whether the wheel was spun.
    auto* leave = MakeButton(box, "closePopupButton", {-200, -140}, {340, 120}, "Sprites/buttonRed");
    Label(leave->gameObject(), "closePopupText", {0, 0}, {320, 110}, "LEAVE", 44);
    wheel->closePopupButton = leave->Self<engine::Button>();
    auto* claim = MakeButton(box, "claimPopupButton", {200, -140}, {340, 120}, "Sprites/buttonGreen");
    wheel->claimPopupButton = claim->Self<engine::Button>();
    wheel->claimButtonText =
        Label(claim->gameObject(), "claimButtonText", {0, 0}, {320, 110}, "CLAIM", 44)->Self<engine::Text>();
    // Back on the question keeps the prize: claim after a spin, cancel before one.
    popup->AddComponent<engine::BlockingPanel>()->closeButton = claim->Self<engine::Button>();
    popup->SetActive(false);
    return root;
}
