/*
 * Builds the wheel's pieces in two stages: DressWheelPiece creates a piece's parts and stores
 * handles to them, and Show later fills those parts with a prize. LayOutWheel makes the copies and
 * turns them around the centre.
 */
#include "minigames/WheelPieces.h"

#include "platform/Widgets.h"

namespace minigames {

using engine::Color;
using engine::GameObject;
using namespace engine::ui;

// A custom picture is tinted white so that it keeps its own colours. A null icon leaves the
// present sprite in place.
void WheelPiece::Show(int pieceNo, std::int32_t category, const std::string* customBackground, Color colour,
                      const std::string& sprite, std::int32_t amount, const std::string* icon) {
    index = pieceNo;
    if (backgroundImage) {
        backgroundImage->color = customBackground ? Color::White() : colour;
        backgroundImage->sprite = customBackground ? *customBackground : sprite;
    }
    rewardCategory = category;
    if (rewardAmount) rewardAmount->text = std::to_string(amount);
    if (icon && rewardIcon) rewardIcon->sprite = *icon;
}

void DressWheelPiece(WheelPiece* p, const WheelPieceLook& look) {
    GameObject* piece = p->gameObject();
    const float w = look.wheelSize;
    // The wedge's own box: half the wheel wide, its apex at the wheel's centre.
    auto* bg = Panel(piece, "backgroundImage", {-w / 4, 0}, {w / 2, w * 0.383f}, "", Color::White(), false);
    p->backgroundImage = bg->GetComponent<engine::Image>()->Self<engine::Image>();
    auto* icon = Panel(piece, "rewardIcon", {look.iconX, 0}, {look.iconSize, look.iconSize}, "", Color::White(), false);
    // The quarter turn cancels out on a piece rotated by 270 degrees, since 90 + 270 is a full
    // circle.
    icon->transform.rotation = 90;
    p->rewardIcon = icon->GetComponent<engine::Image>()->Self<engine::Image>();
    auto* amount = Label(piece, "rewardAmount", {look.amountX, 0}, look.amountSize, "", look.amountFont);
    amount->bold = true;
    amount->gameObject()->transform.rotation = 90;
    p->rewardAmount = amount->Self<engine::Text>();
}

std::vector<GameObject*> LayOutWheel(GameObject* wheel, const engine::Template& piece, std::size_t count) {
    std::vector<GameObject*> pieces;
    for (std::size_t i = 0; i < count; ++i) {
        GameObject* g = engine::Instantiate(piece, wheel);
        g->name = "Piece " + std::to_string(i + 1);
        g->transform.anchoredPosition = {0, 0};
        // Eight pieces run from 0 to 315 degrees; a ninth would land at 360, on top of the first.
        g->transform.rotation = 45.0f * static_cast<float>(i);
        pieces.push_back(g);
    }
    return pieces;
}

}  // namespace minigames
