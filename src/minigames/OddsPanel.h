#pragma once
#include <string>
#include <vector>

#include "minigames/Odds.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace minigames {

// The odds control of a game: `oddsButton` opens `oddsPanel`, the table of
// its prizes' chances over everything else, closed by its own button.
class OddsPanel : public engine::Component {
public:
    engine::Handle<engine::GameObject> oddsPanel;
    void Open();
    void Close();
};

// Builds the control at buttonPos on parent and the panel on top of root, for table.
OddsPanel* BuildOddsPanel(engine::GameObject* root, engine::GameObject* parent, engine::Vec2 buttonPos,
                          const OddsTable& table);
// A panel that only says the prizes are fixed: the chest's and the daily bonus's.
OddsPanel* BuildFixedPrizePanel(engine::GameObject* root, engine::GameObject* parent, engine::Vec2 buttonPos,
                                const std::string& title, const std::vector<std::string>& lines);

}  // namespace minigames
