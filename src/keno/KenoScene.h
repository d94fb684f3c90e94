#pragma once

namespace keno {

// Builds the scene "keno": the long-lived services it needs, the round
// controller, the keno table with its board, tray, panels and control bar, and
// the table presentation with its overlays. Registered under "keno".
void BuildKenoScene();

}  // namespace keno
