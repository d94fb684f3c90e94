#include "table/DebugObject.h"

engine::Handle<DebugObject> DebugObject::_instance;

void DebugObject::Awake() {
    if (!engine::KeepFirstInstance(_instance, this)) return;
    // The deck asks at construction and at every shuffle; once this scene is gone
    // the handle reads empty and the override is off.
    Deck::SetDebugReader([]() -> const DeckDebugOverride* { return DebugObject::Instance(); });
}
