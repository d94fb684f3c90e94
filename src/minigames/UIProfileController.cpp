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

void UIProfileController::SetActiveElementsByCount(const std::vector<int>& maxCounts) {
    for (size_t i = 0; i < UIProfileElements.size() && i < maxCounts.size(); ++i)
        if (auto* e = UIProfileElements[i].UIElement.get()) e->SetActive(maxCounts[i] >= 1);
}

void UIProfileController::FindThatElement(Category type) {
    for (auto& e : UIProfileElements)
        if (e.rewardType == type && e.UIElement) e.UIElement->SetActive(true);
}

}  // namespace minigames
