/*
 * Builds a modal panel that ends in one result, handed to the caller's callback. ShowOverlay
 * creates the cover, texts and buttons and returns a handle; a button press, or Update once the
 * time runs out, then leads to Finish, which destroys the overlay and reports the result.
 * DropOverlay takes the same path but leaves the callback uncalled.
 */
#include "platform/StandInOverlay.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Widgets.h"

namespace engine::standin {

namespace {

// Rounds up, so 4.2 seconds left reads "Ends in 5 s" and 0 shows only once the time is up; a
// negative rest is clamped to 0.
std::string CountdownText(double seconds) {
    return "Ends in " + std::to_string(static_cast<int>(std::ceil(std::max(0.0, seconds)))) + " s";
}

// The overlay's answer: a picture with its caption, the size of the panel's buttons.
Button* AddButton(GameObject* parent, const std::string& name, Vec2 pos, const std::string& sprite,
                  const std::string& caption) {
    auto* b = ui::MakeButton(parent, name, pos, {300, 105}, sprite);
    ui::Label(b->gameObject(), name + "Text", {0, 0}, {300, 105}, caption, 36);
    return b;
}

}  // namespace

void Overlay::Update() {
    // The label exists only when spec.seconds was above 0; without it the overlay has no time
    // limit.
    if (!countdown) return;
    remaining -= Time::deltaTime;
    countdown->text = CountdownText(remaining);
    if (remaining <= 0) Finish(OverlayResult::Finished);
}

void Overlay::Finish(OverlayResult r) {
    // Emptying done before anything else lets a second Finish report nothing, so the callback runs
    // at most once. It is called last, from a local, and touches no member after Destroy.
    auto fn = std::move(done);
    done = nullptr;
    if (!gameObject()->destroyed()) Destroy(gameObject());
    if (fn && r != OverlayResult::Dropped) fn(r);
}

Handle<Overlay> ShowOverlay(const OverlaySpec& spec, std::function<void(OverlayResult)> done) {
    // Nothing under the overlay takes presses while it is open.
    auto* cover = BlockingPanel::Cover(nullptr, spec.name, Color{0, 0, 0, 0.7f});
    auto* root = cover->gameObject();
    DontDestroyOnLoad(root);

    auto* panel = GameObject::Create(spec.name + "Panel", root, {0, 0}, {1000, 520});
    panel->AddComponent<Image>()->sprite = "Sprites/panelMessage";
    // The header band is the top 85 px of the panel picture; the question sits below it.
    if (!spec.heading.empty())
        ui::Label(panel, spec.name + "Heading", {0, 215}, {920, 70}, spec.heading, 40)->bold = true;
    ui::Label(panel, spec.name + "Title", {0, 70}, {920, 150}, spec.title, 44);

    auto* overlay = root->AddComponent<Overlay>();
    overlay->done = std::move(done);
    auto self = overlay->Self<Overlay>();
    if (spec.seconds > 0) {
        overlay->remaining = spec.seconds;
        auto* t = ui::Label(panel, spec.name + "Countdown", {0, -45}, {920, 60}, CountdownText(spec.seconds), 40);
        overlay->countdown = t->Self<Text>();
    }

    // Two buttons 300 wide centred at -180 and 180 leave a gap of 60; a lone close button sits at
    // 0.
    const bool two = !spec.confirmLabel.empty();
    if (two)
        AddButton(panel, spec.name + "ConfirmButton", {-180, -160}, "Sprites/buttonGreen", spec.confirmLabel)
            ->onClick.AddListener([self] {
                if (self) self->Finish(OverlayResult::Confirmed);
            });
    auto* close =
        AddButton(panel, spec.name + "CloseButton", {two ? 180.0f : 0.0f, -160}, "Sprites/buttonRed", spec.closeLabel);
    close->onClick.AddListener([self] {
        if (self) self->Finish(OverlayResult::Closed);
    });
    cover->closeButton = close->Self<Button>();
    return self;
}

void DropOverlay(const Handle<Overlay>& overlay) {
    if (auto* o = overlay.get()) o->Finish(OverlayResult::Dropped);
}

}  // namespace engine::standin
