#pragma once
#include "platform/GameObject.h"

namespace TreasureHunt {

// The treasure hunt's screen (the lobby's template): a top-level "TreasureHunt".
// A missing or broken content file is reported and nothing is built.
engine::GameObject* BuildScreen(engine::GameObject* parent);

}  // namespace TreasureHunt
