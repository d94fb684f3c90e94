#pragma once
#include <cstdint>
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// One board cell: a number from 1 to 80 that the player marks for the card on
// show. Its number comes from its place among its siblings, so a block of 40
// cells under one parent numbers itself.
class TicketNumber : public engine::Component {
public:
    static constexpr engine::Color kBlue{0, 0, 1, 1};
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kYellow{1, 0.92f, 0.016f, 1};
    static constexpr engine::Color kBlack{0, 0, 0, 1};

    std::int32_t ticketNumber = 0;
    std::int32_t ticketIndex = 1;  // 1: numbers 1 to 40; anything else: 41 to 80
    engine::Handle<engine::Text> numberText;
    bool isSelected = false;
    engine::Handle<engine::GameObject> checkMark;
    bool isWinningNumber = false;
    std::string ticketStr;
    engine::Handle<engine::GameObject> ballImage;
    engine::Handle<engine::GameObject> lastBallAnim;
    engine::Color resetColor = kBlack;

    void Awake() override;

    void SetSelectedCell();
    void SetTicketColor(engine::Color c);
    void RefreshSelectedTicketNumber(const std::string& ticketString);
    void MarkSelectedNumber();
    void ResetNumber();
    void ResetTicketNumber();
    void ResetCheckMark();
    void AttachBallImage();
    void CreateBugAnim();

    // The draw reached this number: red cell; a hit keeps the black text of its mark.
    void MarkDrawn(bool winningBall, bool lastBall);
    void Paint(engine::Color c);
    engine::Color CellColor() const;

private:
    // Nothing has changed the cell's look since its last reset, so a reset would change nothing:
    // on a deal most of the board is left as it is.
    bool atRest_ = false;
    // The cell's picture, found at its first paint: a deal paints every cell.
    mutable engine::Handle<engine::Image> image_;
    engine::Image* CellImage() const;
    void resetTicketNumber();
    void SetTextColor(engine::Color c);
    static void Show(const engine::Handle<engine::GameObject>& obj, bool on);
};
