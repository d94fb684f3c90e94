#pragma once
#include "core/Deck.h"
#include "platform/GameObject.h"

// Forces chosen cards onto the top of the deck while its scene is loaded, for
// trying out hands. With DEBUG_MODE on the deck is never shuffled, so a release
// scene leaves it off or does without this component.
class DebugObject : public engine::Component, public DeckDebugOverride {
public:
    static engine::Handle<DebugObject> _instance;
    static DebugObject* Instance() { return _instance.get(); }

    void Awake() override;
};
