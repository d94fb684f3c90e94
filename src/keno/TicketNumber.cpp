#include "keno/TicketNumber.h"

#include "core/AudioController.h"
#include "keno/KenoGameManager.h"

using engine::Color;
using engine::GameObject;

void TicketNumber::Awake() {
    Paint(kBlue);
    resetTicketNumber();
    SetTextColor(kYellow);
}

void TicketNumber::resetTicketNumber() {
    const int place = gameObject()->GetSiblingIndex();
    ticketNumber = place + (ticketIndex == 1 ? 1 : 41);
    if (numberText) numberText->text = std::to_string(ticketNumber);
}

void TicketNumber::SetTextColor(Color c) {
    if (numberText) numberText->color = c;
}

void TicketNumber::Show(const engine::Handle<GameObject>& obj, bool on) {
    if (obj) obj->SetActive(on);
}

void TicketNumber::Paint(Color c) {
    if (auto* image = gameObject()->GetComponent<engine::Image>()) image->color = c;
}

Color TicketNumber::CellColor() const {
    auto* image = gameObject()->GetComponent<engine::Image>();
    return image ? image->color : resetColor;
}

void TicketNumber::SetSelectedCell() {
    KenoGameManager* table = KenoGameManager::SharedInstance();
    if (!table || table->currentCard == CurrentCard::CardSwitch) return;

    table->SetHintText("YOU CAN MARK UPTO 10 NUMBERS MAX IN EACH.");
    isSelected = !isSelected;
    if (auto* audio = AudioController::Instance()) audio->playSfx("Selected_Number", 1);

    if (isSelected) {
        if (table->selectedNumbers->size() >= KenoGameManager::kMaxMarks) {
            table->SetHintText("You can pick max 10 numbers only.");
            isSelected = false;
            return;
        }
        Show(ballImage, true);
        SetTextColor(kBlack);
        table->AddSelectedTicketnumber(this);
        if (numberText) numberText->text = KenoGameManager::CardLetter(static_cast<int>(table->currentCard));
    } else {
        if (numberText) numberText->text = std::to_string(ticketNumber);
        SetTextColor(kYellow);
        Paint(resetColor);
        table->RemoveSelectedTicketnumber(this);
        Show(ballImage, false);
        Show(lastBallAnim, false);
    }
    table->UpdateHitAndWinTexts();
}

void TicketNumber::SetTicketColor(Color c) {
    resetColor = c;
    Paint(c);
}

void TicketNumber::RefreshSelectedTicketNumber(const std::string& ticketString) {
    ticketStr = ticketString;
    KenoGameManager* table = KenoGameManager::SharedInstance();
    const bool switchView = table && table->currentCard == CurrentCard::CardSwitch;
    // Marked already in this pass: the number sits on more than one card.
    if (numberText) numberText->text = switchView && isSelected ? "\u2605" : ticketString;
    Show(ballImage, true);
    SetTextColor(kBlack);
    isSelected = true;
    if (isWinningNumber) Paint(kRed);
}

void TicketNumber::MarkSelectedNumber() {
    Show(ballImage, true);
    SetTextColor(kYellow);
    RefreshSelectedTicketNumber(ticketStr);
}

void TicketNumber::ResetTicketNumber() {
    isSelected = false;
    Paint(resetColor);
    SetTextColor(kYellow);
    Show(checkMark, false);
    resetTicketNumber();
    Show(ballImage, false);
    Show(lastBallAnim, false);
}

void TicketNumber::ResetNumber() {
    ResetTicketNumber();
    isWinningNumber = false;
}

void TicketNumber::ResetCheckMark() {
    if (checkMark) {
        if (auto* table = KenoGameManager::SharedInstance())
            if (auto* image = checkMark->GetComponent<engine::Image>()) image->sprite = table->checkMark;
        checkMark->SetActive(false);
    }
    SetTextColor(kYellow);
    Show(ballImage, false);
    Show(lastBallAnim, false);
}

void TicketNumber::MarkDrawn(bool winningBall, bool lastBall) {
    Paint(kRed);
    if (winningBall) {
        SetTextColor(ballImage && ballImage->activeSelf() ? kBlack : kYellow);
        isWinningNumber = true;
    } else {
        SetTextColor(kYellow);
    }
    if (lastBall) Show(lastBallAnim, true);
}

void TicketNumber::AttachBallImage() {
    KenoGameManager* table = KenoGameManager::SharedInstance();
    if (!table || !table->bubbleReference) return;
    GameObject* bubble = engine::Instantiate(table->bubbleReference, gameObject());
    if (!bubble) return;
    bubble->name = "ballImage";
    bubble->SetAsFirstSibling();  // behind the number
    bubble->transform.anchoredPosition = {2, 5};
    bubble->transform.localScale = {1, 1};
    bubble->SetActive(false);
    ballImage = bubble->handle();
}

void TicketNumber::CreateBugAnim() {
    KenoGameManager* table = KenoGameManager::SharedInstance();
    if (!table) return;
    const engine::Template& anim = table->LastBallAnimation();
    if (!anim) return;
    GameObject* clone = engine::Instantiate(anim, gameObject());
    if (!clone) return;
    clone->name = "lastBallAnim";
    clone->SetAsLastSibling();  // in front of the number
    clone->transform.anchoredPosition = {0.1f, 0.4f};
    clone->transform.localScale = {1, 1};
    clone->SetActive(false);
    lastBallAnim = clone->handle();
}
