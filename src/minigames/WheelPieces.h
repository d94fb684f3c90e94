#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The eight-piece prize wheel that the fortune wheel and the knife hit share: a
// prize of the content, a piece's wedge, icon and amount, and the wheel laid out
// from a piece template. Each game adds what its pieces are met by (the fortune
// wheel's pins, the knife's hit areas) and how it picks a prize.
namespace minigames {

// A prize of a wheel's content, in the game's own numbering of the categories.
template <class RewardEnum>
struct WheelPrize {
    RewardEnum rewardCategory{};
    engine::Color backgroundColor;
    std::string backgroundSprite;
    std::string rewardIcon;
    std::int32_t rewardAmount = 0;
    std::string confetiIcon;
};

template <class RewardEnum>
struct WheelCategoryIcon {
    RewardEnum category{};
    std::string rewardIcon;
};

// A piece of the wheel and the prize it shows.
class WheelPiece : public engine::Component {
public:
    engine::Handle<engine::Image> backgroundImage;
    engine::Handle<engine::Image> rewardIcon;
    engine::Handle<engine::Text> rewardAmount;
    std::int32_t rewardCategory = 0;  // the game's RewardEnum
    std::int32_t index = 0;

protected:
    // Shows prize pieceNo: the custom picture when there is one, else the tinted wedge;
    // the amount, and the icon when there is one.
    void Show(int pieceNo, std::int32_t category, const std::string* customBackground, engine::Color colour,
              const std::string& sprite, std::int32_t amount, const std::string* icon);
};

// Where a piece puts its prize, along its middle out from the wheel's centre.
struct WheelPieceLook {
    float wheelSize = 0;
    float iconX = 0, iconSize = 0;
    float amountX = 0;
    engine::Vec2 amountSize;
    int amountFont = 0;
};

// The wedge, icon and amount of piece p (a fresh object as big as the wheel), pointing
// left at no rotation.
void DressWheelPiece(WheelPiece* p, const WheelPieceLook& look);

template <class Piece>
Piece* BuildWheelPiece(engine::GameObject* parent, const WheelPieceLook& look) {
    auto* piece = engine::GameObject::Create("piece", parent, {0, 0}, {look.wheelSize, look.wheelSize});
    auto* p = piece->AddComponent<Piece>();
    DressWheelPiece(p, look);
    return p;
}

// count pieces of the template under wheel, "Piece 1" onwards, each 45 degrees on from the last.
std::vector<engine::GameObject*> LayOutWheel(engine::GameObject* wheel, const engine::Template& piece,
                                             std::size_t count);

}  // namespace minigames
