/*
 * Shows one board cell through its label, its picture colour and its overlay objects, and lets a
 * press mark or unmark it. A press runs SetSelectedCell, which also reports the change to the
 * table; RefreshSelectedTicketNumber, MarkDrawn and the resets change only this cell. Methods that
 * alter the look lower atRest_, and ResetTicketNumber raises it once the cell is back to plain, so
 * repeated resets return at once. The overlays come from AttachBallImage and CreateBugAnim; until
 * those have run, showing them does nothing.
 */
#include "keno/TicketNumber.h"

#include "core/AudioController.h"
#include "keno/KenoGameManager.h"

using engine::Color;
using engine::GameObject;

void TicketNumber::Awake() {
    // Blue is only the starting colour: resetColor is not touched here, so the first reset or
    // unmarking paints resetColor instead.
    Paint(kBlue);
    resetTicketNumber();
    SetTextColor(kYellow);
}

void TicketNumber::resetTicketNumber() {
    const int place = gameObject()->GetSiblingIndex();
    // Sibling places count from 0: place 0 gives 1 or 41, place 39 gives 40 or 80. Reordering the
    // siblings therefore renumbers a cell at its next reset.
    ticketNumber = place + (ticketIndex == 1 ? 1 : 41);
    if (auto* label = numberText.get()) label->text = std::to_string(ticketNumber);
}

void TicketNumber::SetTextColor(Color c) {
    atRest_ = false;
    if (auto* label = numberText.get()) label->color = c;
}

void TicketNumber::Show(const engine::Handle<GameObject>& obj, bool on) {
    if (auto* g = obj.get()) g->SetActive(on);
}

engine::Image* TicketNumber::CellImage() const {
    if (auto* image = image_.get()) return image;
    auto* image = gameObject()->GetComponent<engine::Image>();
    // Only a picture that was found is remembered, so a cell without one is searched again at the
    // next call.
    if (image) image_ = image->Self<engine::Image>();
    return image;
}

void TicketNumber::Paint(Color c) {
    atRest_ = false;
    if (auto* image = CellImage()) image->color = c;
}

Color TicketNumber::CellColor() const {
    auto* image = CellImage();
    return image ? image->color : resetColor;
}

void TicketNumber::SetSelectedCell() {
    KenoGameManager* table = KenoGameManager::SharedInstance();
    if (!table || table->currentCard == CurrentCard::CardSwitch) return;

    table->SetHintText("YOU CAN MARK UPTO 10 NUMBERS MAX IN EACH.");
    atRest_ = false;
    isSelected = !isSelected;
    if (auto* audio = AudioController::Instance()) audio->playSfx("Selected_Number", 1);

    if (isSelected) {
        // The size is tested before this cell is added, so a full list refuses the next mark. The
        // flip above has to be undone, or the cell would count as marked without a ball or an
        // entry in the table.
        if (table->selectedNumbers->size() >= KenoGameManager::kMaxMarks) {
            table->SetHintText("You can pick max 10 numbers only.");
            isSelected = false;
            return;
        }
        Show(ballImage, true);
        SetTextColor(kBlack);
        table->AddSelectedTicketnumber(this);
        if (auto* label = numberText.get())
            label->text = KenoGameManager::CardLetter(static_cast<int>(table->currentCard));
    } else {
        // Marking replaced the number with the card's letter, so unmarking has to write the number
        // back.
        if (auto* label = numberText.get()) label->text = std::to_string(ticketNumber);
        SetTextColor(kYellow);
        Paint(resetColor);
        table->RemoveSelectedTicketnumber(this);
        Show(ballImage, false);
        Show(lastBallAnim, false);
    }
    table->UpdateHitAndWinTexts();
}

void TicketNumber::SetTicketColor(Color c) {
    // The colour a reset paints: a cell at rest stays at rest.
    const bool rest = atRest_;
    resetColor = c;
    Paint(c);
    atRest_ = rest;
}

void TicketNumber::RefreshSelectedTicketNumber(const std::string& ticketString) {
    ticketStr = ticketString;
    atRest_ = false;
    KenoGameManager* table = KenoGameManager::SharedInstance();
    const bool switchView = table && table->currentCard == CurrentCard::CardSwitch;
    // Marked already in this pass: the number sits on more than one card.
    if (auto* label = numberText.get()) label->text = switchView && isSelected ? "\u2605" : ticketString;
    Show(ballImage, true);
    SetTextColor(kBlack);
    // Set after the label is chosen, because the label reads the earlier value. In the card-switch
    // view the first call writes ticketString and a second one, for another card, writes the star.
    // A cell must be reset between passes, or its first call would already give the star.
    isSelected = true;
    if (isWinningNumber) Paint(kRed);
}

void TicketNumber::MarkSelectedNumber() {
    Show(ballImage, true);
    SetTextColor(kYellow);
    RefreshSelectedTicketNumber(ticketStr);
}

// Leaves isWinningNumber alone, so a mark refreshed after this reset turns a hit red again.
// ResetNumber is the one that forgets the hit.
void TicketNumber::ResetTicketNumber() {
    if (atRest_) return;
    isSelected = false;
    Paint(resetColor);
    SetTextColor(kYellow);
    Show(checkMark, false);
    resetTicketNumber();
    Show(ballImage, false);
    Show(lastBallAnim, false);
    // Raised last, because Paint and SetTextColor above lower it.
    atRest_ = true;
}

void TicketNumber::ResetNumber() {
    ResetTicketNumber();
    // Outside the early return of ResetTicketNumber, so the hit is cleared even on a cell already
    // at rest.
    isWinningNumber = false;
}

void TicketNumber::ResetCheckMark() {
    atRest_ = false;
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
    atRest_ = false;
    Paint(kRed);
    if (winningBall) {
        // A visible ball means the cell is marked, and its text stays black on the ball; otherwise
        // the text is yellow on the red cell.
        SetTextColor(ballImage && ballImage->activeSelf() ? kBlack : kYellow);
        isWinningNumber = true;
    } else {
        SetTextColor(kYellow);
    }
    if (lastBall) Show(lastBallAnim, true);
}

// Call once per cell: a call adds a new child and points ballImage at it. The ball starts hidden
// and appears when the cell is marked.
void TicketNumber::AttachBallImage() {
    KenoGameManager* table = KenoGameManager::SharedInstance();
    if (!table || !table->bubbleReference) return;
    GameObject* bubble = engine::Instantiate(table->bubbleReference, gameObject());
    if (!bubble) return;
    atRest_ = false;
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
    atRest_ = false;
    clone->name = "lastBallAnim";
    clone->SetAsLastSibling();  // in front of the number
    clone->transform.anchoredPosition = {0.1f, 0.4f};
    clone->transform.localScale = {1, 1};
    clone->SetActive(false);
    lastBallAnim = clone->handle();
}
