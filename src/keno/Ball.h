#pragma once
#include <string>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// A ball of the tray. It rests where the scene put it and is tweened down to
// its row by the draw; a ball that carries a marked number is shown red.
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
};
