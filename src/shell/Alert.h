#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The message box: one text and a dismiss button.
class Alert : public engine::Component {
public:
    engine::Handle<engine::Text> alerttext;

    void Updatetext(const std::string& text);
    void Dismiss();
};

// A hidden message box named name ("alert" on the table, "alertInstance" in the
// lobby) with its alerttext label and a dismissButton that hides it.
engine::GameObject* BuildAlert(engine::GameObject* parent, const std::string& name = "alert");
