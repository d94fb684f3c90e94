#include "shell/Alert.h"

void Alert::Updatetext(const std::string& text) {
    if (alerttext) alerttext->text = text;
}

void Alert::Dismiss() { gameObject()->SetActive(false); }

engine::GameObject* BuildAlert(engine::GameObject* parent, const std::string& name) {
    using engine::GameObject;
    auto* box = GameObject::Create(name, parent, {0, 0}, {900, 520});
    auto* bg = box->AddComponent<engine::Image>();
    bg->color = engine::Color{0.12f, 0.08f, 0.22f, 0.96f};
    auto* alert = box->AddComponent<Alert>();

    auto* label = GameObject::Create("alerttext", box, {0, 60}, {820, 300})->AddComponent<engine::Text>();
    label->fontSize = 40;
    alert->alerttext = label->Self<engine::Text>();

    auto* dismiss = GameObject::Create("dismissButton", box, {0, -180}, {280, 100});
    dismiss->AddComponent<engine::Image>()->color = engine::Color{0.85f, 0.55f, 0.1f, 1};
    auto* button = dismiss->AddComponent<engine::Button>();
    button->onClick.AddListener([h = alert->Self<Alert>()] {
        if (h) h->Dismiss();
    });
    auto* caption = GameObject::Create("dismissText", dismiss, {0, 0}, {280, 100})->AddComponent<engine::Text>();
    caption->text = "OK";

    box->SetActive(false);
    return box;
}
