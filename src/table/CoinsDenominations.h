#pragma once
#include <vector>

#include "core/Denominations.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The coin picker: sixteen denominations, the selection stored under
// "defaultCoins", one button per denomination, and the bet and credits labels
// of the screen it sits on (the lobby, else the table presentation).
class CoinsDenominations : public engine::Component {
public:
    static constexpr int kCount = denominations::kCount;
    static constexpr int kDefaultIndex = denominations::kDefaultIndex;

    std::vector<engine::Handle<engine::Text>> allTexts;
    std::vector<engine::Handle<engine::Button>> allButtons;
    std::vector<float> coinValues;

    void SetValues();
    void SetDefaultDenomination(int index);
    void SetSelectedDenomination(int index);
    void OpenStore();
    void Dismiss();

    // The list and the stored pick live with the wallet (core/Denominations.h).
    static const std::vector<float>& Values() { return denominations::Values(); }
    static int StoredIndex(int absentIndex = kDefaultIndex) { return denominations::StoredIndex(absentIndex); }
    // Value of the stored denomination from this picker's list (the fixed list before SetValues).
    float SelectedValue() const;
    static float SelectedCoinValue() { return denominations::SelectedValue(); }
    static std::int64_t DisplayedCredits(float cash, float value) {
        return denominations::DisplayedCredits(cash, value);
    }

private:
    void ShowLabels(int index, std::int64_t credits);
};

// The hidden picker "coinsSelection" with allButtons[i], allTexts[i], storeButton
// and closeButton wired to the picker's operations.
engine::GameObject* BuildCoinsSelection(engine::GameObject* parent);
