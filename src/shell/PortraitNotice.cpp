/*
 * Shows a full-screen notice while the screen is taller than wide. The component sits on a
 * persistent root that stays active, and LateUpdate switches only the cover below it. On the cover
 * itself, it would be switched off along with the notice.
 */
#include "shell/PortraitNotice.h"

#include "platform/Engine.h"
#include "platform/Widgets.h"

void PortraitNotice::LateUpdate() {
    const bool upright = engine::Screen::height > engine::Screen::width;
    // Compared first, so SetActive is called only when the orientation changes. A square screen
    // does not count as upright.
    if (notice && notice->activeSelf() != upright) notice->SetActive(upright);
}

engine::GameObject* BuildPortraitNotice() {
    using engine::GameObject;
    auto* root = GameObject::Create("portraitNotice", nullptr, {0, 0}, {0, 0});
    // Anchors from 0 to 1 with zero size stretch the root over the whole screen.
    root->transform.anchorMin = {0, 0};
    root->transform.anchorMax = {1, 1};
    engine::DontDestroyOnLoad(root);
    auto* self = root->AddComponent<PortraitNotice>();
    auto* cover = engine::BlockingPanel::Cover(root, "portraitCover", engine::Color::FromHex(0x1B1036FF));
    GameObject* g = cover->gameObject();
    auto* icon = GameObject::Create("portraitIcon", g, {0, 170}, {260, 260})->AddComponent<engine::Image>();
    icon->sprite = "Sprites/iconSwitch";
    icon->preserveAspect = true;
    auto* text = GameObject::Create("portraitText", g, {0, -110}, {1700, 160})->AddComponent<engine::Text>();
    text->text = "Turn your phone";
    text->fontSize = 120;
    text->bold = true;
    text->color = engine::ui::kGold;
    auto* hint = GameObject::Create("portraitHint", g, {0, -250}, {1700, 90})->AddComponent<engine::Text>();
    hint->text = "Amber Draw plays on its side.";
    hint->fontSize = 64;
    g->SetActive(false);
    self->notice = g->handle();
    return root;
}
