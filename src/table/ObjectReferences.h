#pragma once
#include "platform/GameObject.h"

class PlayerHand;

// Where the round controller and the presentation find the player's hand
// without holding it: the hand registers here when its scene loads.
class ObjectReferences {
public:
    // The last hand to load; reads empty once that hand is gone.
    static inline engine::Handle<PlayerHand> playerHand;
};
