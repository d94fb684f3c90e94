#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// A ball of the tray. It waits, hidden, at the tray's mouth where the scene put
// it, comes into sight as the draw sets it moving and is tweened down to its
// row; a ball that carries a marked number is shown red.
class Ball : public engine::Component {
public:
    static constexpr float kSize = 95;

    engine::Handle<engine::Text> numberText;
    std::vector<std::string> ballSprites;
    engine::RectTransform* ballRect = nullptr;
    engine::Handle<engine::Image> ballImage;
    engine::Vec2 startPosition;
    bool isWinningBall = false;

    void Awake() override;

    bool IsWinningBall() const { return isWinningBall; }
    void IsWinningBall(bool value);
    void Text(const std::string& text);
    engine::RectTransform* BallRect() const { return ballRect; }
    void Reset();
    // Into sight at the tray's mouth, as it starts to fall.
    void Appear();
};
