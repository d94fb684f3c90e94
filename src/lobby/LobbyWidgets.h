#pragma once
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// Small builders for the lobby's screens: positions are anchored positions on
// the 1920x1080 canvas (y up), centred on the parent unless anchored otherwise.
namespace lobbyui {

// A root object spanning the whole canvas: the parent of a screen.
engine::GameObject* Canvas(const std::string& name);

// An object with a picture (a plain rectangle of the colour when sprite is empty).
// A panel that catches the pointer keeps presses from reaching what lies under it.
engine::GameObject* Panel(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                          const std::string& sprite, engine::Color color, bool catchesPointer = true);

engine::Text* Label(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                    const std::string& text, int fontSize, engine::Color color = engine::Color::White(),
                    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);

// A button with its picture; onClick may be empty (wired later).
engine::Button* MakeButton(engine::GameObject* parent, const std::string& name, engine::Vec2 pos, engine::Vec2 size,
                           const std::string& sprite, std::function<void()> onClick = {},
                           engine::Color tint = engine::Color::White());

// Calls fn on the component only while it exists: buttons outlive nothing, but
// a handler must never reach a component that is gone.
template <class T>
std::function<void()> Call(T* component, void (T::*method)()) {
    return [h = component->template Self<T>(), method] {
        if (h) (h.get()->*method)();
    };
}
template <class T, class A>
std::function<void()> Call(T* component, void (T::*method)(A), A arg) {
    return [h = component->template Self<T>(), method, arg] {
        if (h) (h.get()->*method)(arg);
    };
}

}  // namespace lobbyui
