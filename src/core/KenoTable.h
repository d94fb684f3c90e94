#pragma once
#include <memory>
#include <string>
#include <type_traits>

#include "platform/GameObject.h"

// What the round controller, the table presentation and the long-press start
// button ask of the keno table. KenoGameManager implements it and registers
// itself with Register(this) when it is created; the registration reads empty
// once that table is gone, so callers test Current() before every use.
class KenoTable {
public:
    virtual ~KenoTable() = default;

    // Number of cells in selectedNumbers (the card on show, or all cards in the switch view).
    virtual int SelectedNumberCount() const = 0;
    // Before a deal: ResetNumber on all 80 cells, MarkSelectedNumber on every cell of
    // the selection, every paytable-row highlight (winBg) hidden.
    virtual void ResetBoardForDeal() = 0;
    // freeSpins: free rounds left.
    virtual int FreeSpins() const = 0;
    virtual int GetSelectedCardCount() = 0;
    virtual void UpdateHitAndWinTexts() = 0;
    virtual void ResetKenoBallPositions() = 0;
    virtual void ResetCheckMark() = 0;
    virtual void EnableButtons() = 0;
    virtual void DisableButtons() = 0;
    virtual void CancelAutoSpin() = 0;
    // The control bar's: a table without auto play or quick pick keeps these.
    virtual bool AutoSpinRunning() const { return false; }
    virtual void PerformQuickPick() {}
    virtual void PerformErase() {}
    virtual void SetHintText(const std::string& text) = 0;
    virtual void UpdateSwitchtexts(const std::string& creditText, const std::string& cashText) = 0;
    virtual void StartAutoSpin() = 0;
    virtual void UpdateAutoSpin() = 0;
    // The round's start (its charge and record) could not be stored, so nothing was charged: the table goes
    // back to how it was before the deal and tells the player.
    virtual void CancelRound() {}

    template <class T>
    static void Register(T* table) {
        static_assert(std::is_base_of_v<engine::Component, T> && std::is_base_of_v<KenoTable, T>);
        current_ = std::static_pointer_cast<T>(table->shared_from_this());
    }
    static KenoTable* Current() { return current_.lock().get(); }

private:
    static inline std::weak_ptr<KenoTable> current_;
};
