/*
 * Builds the basic pieces of a screen in layers: Label and Panel each create one object with one
 * visible component, MakeButton puts a button on top of a Panel, and Canvas makes the root they
 * hang from.
 */
#include "lobby/LobbyWidgets.h"

namespace lobbyui {
using engine::GameObject;

GameObject* Canvas(const std::string& name) {
    // The size is zero because the anchors, set to opposite corners, stretch the object over the
    // whole area.
    auto* canvas = GameObject::Create(name, nullptr, {0, 0}, {0, 0});
    canvas->transform.anchorMin = {0, 0};
    canvas->transform.anchorMax = {1, 1};
    return canvas;
}

GameObject* Panel(GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                  const std::string& sprite, engine::Color color, bool catchesPointer) {
    auto* g = GameObject::Create(name, parent, pos, size);
    auto* image = g->AddComponent<engine::Image>();
    image->sprite = sprite;
    image->color = color;
    image->raycastTarget = catchesPointer;
    return g;
}

engine::Text* Label(GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& text, int fontSize, engine::Color color, engine::TextAnchor alignment) {
    auto* label = GameObject::Create(name, parent, pos, size)->AddComponent<engine::Text>();
    label->text = text;
    label->fontSize = fontSize;
    label->color = color;
    label->alignment = alignment;
    return label;
}

engine::Button* MakeButton(GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& sprite, std::function<void()> onClick, engine::Color tint) {
    // Panel's last argument keeps its default of true, so the picture catches the pointer.
    auto* g = Panel(parent, name, pos, size, sprite, tint);
    auto* button = g->AddComponent<engine::Button>();
    // An empty function is not registered: calling one would throw std::bad_function_call.
    if (onClick) button->onClick.AddListener(std::move(onClick));
    return button;
}

}  // namespace lobbyui
