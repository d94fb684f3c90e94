#pragma once
#include <cstdint>
#include <vector>

// The sixteen coin denominations and the stored pick ("defaultCoins"), for the
// wallet's arithmetic and every screen that shows a bet.
namespace denominations {

constexpr int kCount = 16;
constexpr int kDefaultIndex = 2;  // 0.25

bool InList(int index);
// The fixed list, in index order.
const std::vector<float>& Values();
// The stored "defaultCoins", or absentIndex when absent; an index outside the
// list (a tampered store) also gives the default 2, so no reader runs off the list.
int StoredIndex(int absentIndex = kDefaultIndex);
// Value of the stored denomination.
float SelectedValue();
// cash / value in single precision, truncated toward zero.
std::int64_t DisplayedCredits(float cash, float value);

}  // namespace denominations
