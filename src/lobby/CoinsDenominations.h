#pragma once
#include <vector>

#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The coin picker: sixteen denominations, the selection stored under
// "defaultCoins", one button per denomination, and the bet and credits labels
// of the screen it sits on (the lobby, else the table presentation).
class CoinsDenominations : public engine::Component {
public:
    static constexpr int kCount = 16;
    static constexpr int kDefaultIndex = 2;  // 0.25

    std::vector<engine::Handle<engine::Text>> allTexts;
    std::vector<engine::Handle<engine::Button>> allButtons;
    std::vector<float> coinValues;

    void SetValues();
    void SetDefaultDenomination(int index);
    void SetSelectedDenomination(int index);
    void OpenStore();
    void Dismiss();

    // The fixed list, in index order.
    static const std::vector<float>& Values();
    // The stored "defaultCoins", or absentIndex when absent; an index outside the
    // list (a tampered store) also gives the default 2, so no reader runs off the list.
    static int StoredIndex(int absentIndex = kDefaultIndex);
    // Value of the stored denomination from this picker's list (the fixed list before SetValues).
    float SelectedValue() const;
    // The same, for callers without a picker at hand.
    static float SelectedCoinValue();
    // cash / value in single precision, truncated toward zero.
    static std::int64_t DisplayedCredits(float cash, float value);

private:
    void ShowLabels(int index, std::int64_t credits);
};

// The hidden picker "coinsSelection" with allButtons[i], allTexts[i], storeButton
// and closeButton wired to the picker's operations.
engine::GameObject* BuildCoinsSelection(engine::GameObject* parent);
