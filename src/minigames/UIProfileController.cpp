/*
 * Switches the bar's elements on or off from a game's reward table, then restacks the visible ones
 * after each frame's updates.
 */
#include "minigames/UIProfileController.h"

namespace minigames {

void UIProfileController::SetActiveElements(const std::vector<Category>& tableCategories) {
    for (size_t i = 0; i < tableCategories.size(); ++i) {
        const Category c = tableCategories[i];
        if (CounterOf(c)) {
            FindThatElement(c);
        } else if (i < UIProfileElements.size() && UIProfileElements[i].UIElement) {
            UIProfileElements[i].UIElement->SetActive(false);
        }
    }
}

// The shorter list ends the walk, so elements beyond it keep their state.
void UIProfileController::SetActiveElementsByCount(const std::vector<int>& maxCounts) {
    for (size_t i = 0; i < UIProfileElements.size() && i < maxCounts.size(); ++i)
        if (auto* e = UIProfileElements[i].UIElement.get()) e->SetActive(maxCounts[i] >= 1);
}

void UIProfileController::FindThatElement(Category type) {
    for (auto& e : UIProfileElements)
        if (e.rewardType == type && e.UIElement) e.UIElement->SetActive(true);
}

// Hidden or missing elements take no slot: with top_ 0 and spacing 84, three shown ones sit at 0,
// -84 and -168.
void UIProfileController::LateUpdate() {
    float y = 0;
    bool first = true;
    for (auto& e : UIProfileElements) {
        auto* g = e.UIElement.get();
        if (!g || !g->activeSelf()) continue;
        if (first) y = top_;
        first = false;
        g->transform.anchoredPosition.y = y;
        y -= spacing;
    }
}

}  // namespace minigames
