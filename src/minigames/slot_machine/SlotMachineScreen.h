#pragma once
#include "platform/GameObject.h"

namespace SlotMachine {

// The slot machine's screen (the lobby's template): a top-level "SlotMachine".
// A missing or broken content file is reported and nothing is built.
engine::GameObject* BuildScreen(engine::GameObject* parent);

}  // namespace SlotMachine
