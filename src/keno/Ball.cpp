/*
 * Shows and hides one keno ball by scaling it, and colours it by whether it carries a marked
 * number. Awake must run before Reset, because it stores the start position and the ballRect that
 * Reset uses unchecked.
 */
#include "keno/Ball.h"

#include "keno/TicketNumber.h"
#include "platform/Tween.h"

void Ball::Awake() {
    ballRect = &gameObject()->transform;
    startPosition = ballRect->anchoredPosition;
    if (auto* image = gameObject()->GetComponent<engine::Image>()) ballImage = image->Self<engine::Image>();
    if (auto* first = gameObject()->GetChild(0))
        if (auto* label = first->GetComponent<engine::Text>()) numberText = label->Self<engine::Text>();
    ballRect->sizeDelta = {kSize, kSize};
    ballRect->localScale = {0, 0};
}

void Ball::IsWinningBall(bool value) {
    isWinningBall = value;
    if (ballImage) ballImage->color = value ? TicketNumber::kRed : engine::Color::White();
    if (numberText) numberText->color = value ? TicketNumber::kYellow : TicketNumber::kBlack;
}

void Ball::Text(const std::string& text) {
    if (numberText) numberText->text = text;
}

void Ball::Reset() {
    ballRect->anchoredPosition = startPosition;
    // Zero scale hides the ball, and Appear tweens it back to 1.
    ballRect->localScale = {0, 0};
    IsWinningBall(false);
}

void Ball::Appear() { engine::Tween::Scale(gameObject(), 1.0f, 0.12f); }
