#pragma once
#include <vector>

#include "minigames/Rewards.h"
#include "platform/GameObject.h"

namespace minigames {

// The profile bar of a mini-game: one element per counter, shown only for the
// counters the game's reward table can pay into.
class UIProfileController : public engine::Component {
public:
    struct MultiDimensional {
        Category rewardType = Category::None;
        engine::Handle<engine::GameObject> UIElement;
    };
    std::vector<MultiDimensional> UIProfileElements;

    // Walks the reward table's categories in order: a category with a counter
    // shows its elements, one without (None, Cash, Gems) hides the element at
    // the entry's own position.
    void SetActiveElements(const std::vector<Category>& tableCategories);
    // The claw machine's form: element i shows when entry i can be won at all.
    void SetActiveElementsByCount(const std::vector<int>& maxCounts);
    void FindThatElement(Category type);
    // The shown elements stack from the top without gaps.
    float spacing = 84;
    void LateUpdate() override;
    float top_ = 0;  // where the first shown element sits
};

}  // namespace minigames
