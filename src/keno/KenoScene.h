#pragma once
#include <functional>

#include "platform/GameObject.h"

namespace keno {

// Builds the scene "keno": the long-lived services it needs, the round
// controller, the keno table with its board, tray, panels and control bar, and
// the table presentation with its overlays. Registered under "keno".
void BuildKenoScene();

// The store panel the table's presentation opens. The store builds on the
// table, so the game hands its builder over; without one the table has no store.
void SetStorePanelBuilder(std::function<engine::GameObject*(engine::GameObject* parent)> build);

}  // namespace keno
