/*
 * Builds a message box that starts hidden, and lets its text be changed and the box be closed.
 * Updatetext only writes the label, so whoever has a message must also activate the root. Dismiss
 * deactivates that same root, which takes the screen cover away with the box.
 */
#include "shell/Alert.h"

void Alert::Updatetext(const std::string& text) {
    if (alerttext) alerttext->text = text;
}

void Alert::Dismiss() { gameObject()->SetActive(false); }

engine::GameObject* BuildAlert(engine::GameObject* parent, const std::string& name) {
    using engine::GameObject;
    // The box covers the screen, so nothing under the message takes a tap until it is dismissed.
    auto* cover = engine::BlockingPanel::Cover(parent, name);
    GameObject* root = cover->gameObject();
    auto* alert = root->AddComponent<Alert>();
    auto* box = GameObject::Create(name + "Panel", root, {0, 0}, {900, 480});
    box->AddComponent<engine::Image>()->sprite = "Sprites/panelMessage";

    // The panel's band wants a heading; the message itself goes below it.
    auto* title = GameObject::Create("alertTitle", box, {0, 185}, {800, 80})->AddComponent<engine::Text>();
    title->text = "NOTICE";
    title->fontSize = 52;
    title->bold = true;
    title->color = engine::ui::kGold;

    auto* label = GameObject::Create("alerttext", box, {0, 50}, {800, 280})->AddComponent<engine::Text>();
    label->fontSize = 40;
    alert->alerttext = label->Self<engine::Text>();

    auto* dismiss = GameObject::Create("dismissButton", box, {0, -150}, {320, 112});
    dismiss->AddComponent<engine::Image>()->sprite = "Sprites/buttonGold";
    auto* button = dismiss->AddComponent<engine::Button>();
    // The listener holds a handle and tests it, so a click that comes after the alert is gone does
    // nothing.
    button->onClick.AddListener([h = alert->Self<Alert>()] {
        if (h) h->Dismiss();
    });
    // The cover is given the same button, so its close button and the OK button are one.
    cover->closeButton = button->Self<engine::Button>();
    auto* caption = GameObject::Create("dismissText", dismiss, {0, 0}, {320, 112})->AddComponent<engine::Text>();
    caption->text = "OK";

    root->SetActive(false);
    return root;
}
