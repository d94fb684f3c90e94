#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "minigames/Rewards.h"
#include "platform/Coroutine.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

namespace minigames {

// What every mini-game's GameController shares: its counters in the stored
// settings and their count-up, the wallet display and the store shortcut, the
// gem check of a paid play, the reward popup with Claim and Double, the hand-
// over to the wallet, and Home. A game derives from it, lists its counters in
// its constructor, and adds only its own mechanics (see README.md).
class MiniGameController : public engine::Component {
public:
    struct CounterSlot {
        Category category;
        std::string key;
        std::int32_t defaultValue;
        std::int32_t total = 0;
        std::int32_t previous = 0;  // what the display showed before the last change
        std::int32_t stored = 0;    // what the store holds
        engine::Handle<engine::Text> display;
    };

    std::vector<CounterSlot> counters;  // in the order of the stored keys
    std::int32_t rewardMultiplier = 1;
    engine::Handle<engine::GameObject> popupPanel;
    engine::Handle<engine::GameObject> confetiEffect;  // carries a Window_Confetti
    engine::Handle<engine::GameObject> storeController;
    engine::Handle<engine::Text> cashText;
    engine::Handle<engine::Text> gemstext;
    // Off in the fortune wheel, which has no wallet display, store or Home.
    bool hasWalletDisplay = true;
    // Off where each paid play pays its find at once (the treasure hunt): nothing is left to give back.
    bool playsUntilClaimed = true;

    // The slot of a category, or nullptr when this game has no such counter.
    CounterSlot* Slot(Category c);
    std::int32_t Total(Category c);
    // Adds to a counter; it is stored with the charge or claim it belongs to (Book, TakePlayCost, PayWallet),
    // so a kill keeps both or neither. The display counts up later.
    void AddToCounter(Category c, std::int32_t amount);
    // A charge, claim or refund of this game: fn changes the wallet and the counters, and every counter changed
    // since the last booking is stored with it, in one commit of the wallet whose ledger line (what, after the
    // game's name) holds the counters' changes too. When it cannot be stored nothing of it is kept: false.
    // A play's price opens it (a record of what it cost, kind "miniGamePlays", id the game's name); its claim or
    // refund closes it. A play still open at the next start was cut short: RefundCutPlays gives its price back.
    enum class Play { Keep, Open, Close };
    bool Book(const std::string& what, const std::function<void()>& fn = {}, Play play = Play::Keep);
    static constexpr const char* kPlayRecords = "miniGamePlays";
    // Gives back the price of every play cut short before its claim, each in one commit with the closing of its
    // record; the player's message, empty when there was none.
    static std::string RefundCutPlays();

    void GetPlayerProgress();
    void SavePlayerProgress(const std::string& st, std::int32_t value);
    void RefreshScores();
    void RefreshScores(bool status);
    void StoreAction();
    void HomeButtonAction();
    void CallRewardedAd();
    void DoubleReward();
    // The game's Claim control (ClaimReward or ClaimRewards).
    virtual void ClaimReward() = 0;

    // The count-up of every counter from its previous value, 0.5 s.
    void UpdateRewardAmount();
    // The gem check of a paid play: true when the cost was taken. alsoCharge changes what else the play costs
    // or pays at once (a counter, a prize found), booked with the gems.
    bool TakePlayCost(std::int32_t cost, const std::function<void()>& alsoCharge = {});
    // Guards a play under way (the knife's throw, the coin's drop, the claw's pull):
    // unless EndPlayGuard comes first, after `seconds` a play that stuck() says never
    // came to its result is undone: the line logged, the gems given back with undo() run
    // (the rest of the cost and the game's reset) in one booking, the scores refreshed.
    void GuardPlay(double seconds, std::function<bool()> stuck, std::string line, std::int32_t gems,
                   std::function<void()> undo);
    void EndPlayGuard();
    // The claim's hand-over to the wallet, with the counters already changed,
    // booked in one store transaction so that a kill pays all of it or none.
    // alsoStore writes what else the claim records (a timestamp) in the same transaction.
    void PayWallet(float cash, std::int32_t gems, const std::vector<Category>& changedCounters,
                   const std::function<void()>& alsoStore = {});
    void PlayConfetti(const std::string& picture);
    void ShowPopup();
    // Hides the popup; false when it was not showing, so that a reward is
    // claimed once however many taps reach the controls.
    bool TakePopup();

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;

protected:
    // For the controller's constructor: the counters it pays into, in key order.
    void UseCounters(const std::vector<Category>& categories);

private:
    engine::Coroutine CountUp();
    void OpenStore();
    void LiftLobbyPanels();
    void ReturnLobbyPanels();
    struct Lifted {
        engine::Handle<engine::GameObject> panel, parent;
        int index = 0;
    };
    std::vector<Lifted> lifted_;
    bool subscribed_ = false;
};

// Plays the effect on the game's audio when there is one.
void Sfx(const std::string& name, int index);

// A tenth of a second on, the popup of controller c shows the prize at index of its list (the icon and
// the amount) with the win sound; an index off the list shows nothing.
template <class Controller, class Prize>
void ShowPrizeLater(Controller* c, std::vector<Prize> Controller::*prizes, int index) {
    c->Invoke(
        "RewardPopup",
        [h = c->template Self<Controller>(), prizes, index] {
            if (!h) return;
            const auto& list = h.get()->*prizes;
            if (index < 0 || index >= static_cast<int>(list.size())) return;
            const auto& prize = list[static_cast<std::size_t>(index)];
            if (h->rewardImagePopup) h->rewardImagePopup->sprite = prize.rewardIcon;
            if (h->rewardTextPopup) h->rewardTextPopup->text = std::to_string(prize.rewardAmount);
            Sfx("win3", 3);
            h->ShowPopup();
        },
        0.1);
}

}  // namespace minigames
