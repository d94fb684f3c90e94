/*
 * Runs a pull of three reels from payment to prize, with symbols and prices read from JSON.
 * CheckResults decides whether the spin is steered, SelectReward picks the cell, and SpinSlots
 * takes the price and starts the reels, which read that choice back through ins(). Update polls
 * them until they have stopped, then closes the play or starts RewardPopup; ClaimReward and
 * GiveReward pay out. A position in SlotTypes and a reel cell are the same number, so the order of
 * the symbols matters. Apply has to run before Awake for the price label and reward table to show
 * the loaded content.
 */
#include "minigames/slot_machine/GameController.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "core/Money.h"
#include "lobby/LobbyManager.h"
#include "lobby/Timer.h"
#include "minigames/Content.h"
#include "minigames/slot_machine/Column.h"
#include "platform/Assets.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "services/Admanager.h"
#include "services/StoreController.h"

namespace SlotMachine {

engine::Handle<GameController> GameController::_ins;

namespace {
using nlohmann::json;

bool TextOf(const json& doc, const char* key, std::string& out, std::string& error, const std::string& where = "") {
    const auto it = doc.find(key);
    // A missing key, a non-string and an empty string all fail alike, and out keeps its old value.
    if (it == doc.end() || !it->is_string() || it->get<std::string>().empty()) {
        error = where + "\"" + key + "\" must be a picture's path";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

bool IntIn(const json& doc, const char* key, long long lo, long long hi, std::int32_t& out, std::string& error,
           const std::string& where = "") {
    int v = 0;
    // ReadInt writes into a local, so out changes only on success; where goes in front of the
    // message to show which entry failed, as in "reel 1: ".
    if (!minigames::ReadInt(doc, key, lo, hi, v, error)) {
        error = where + error;
        return false;
    }
    out = v;
    return true;
}
}  // namespace

const char* GameController::Name(RewardEnum e) {
    switch (e) {
        case RewardEnum::Coin: return "Coin";
        case RewardEnum::Diamond: return "Diamond";
        case RewardEnum::None: break;
    }
    return "None";
}

// Treats rewardChance as a threshold, not as a share: the first symbol whose value reaches r wins.
// With 10, 30 and 99, r = 25 skips the first and picks index 1; over draws of 0 to 99 the three
// get 11, 20 and 69 cases. A symbol whose value isn't above every earlier one can't be picked, and
// if none reaches r the result is empty.
std::optional<std::int32_t> GameController::ChooseSymbol(const std::vector<MultiDimensionalArray>& symbols,
                                                         std::int32_t r) {
    for (size_t i = 0; i < symbols.size(); ++i)
        if (symbols[i].rewardChance >= r) return static_cast<std::int32_t>(i);
    return std::nullopt;
}

std::optional<GameController::Content> GameController::ParseContent(const json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Content c;
    constexpr std::int64_t kMaxAmount = 1'000'000;
    if (!IntIn(doc, "pullCost", 0, 1000, c.pullCost, error) || !IntIn(doc, "chanceRatio", 0, 100, c.chanceRatio, error))
        return std::nullopt;
    // Optional: when the key is absent the default in Content stands.
    if (const auto it = doc.find("showRewardListTable"); it != doc.end()) {
        if (!it->is_boolean()) {
            error = "\"showRewardListTable\" must be true or false";
            return std::nullopt;
        }
        c.showRewardListTable = it->get<bool>();
    }
    if (!TextOf(doc, "rewardIconGold", c.rewardIconGold, error) ||
        !TextOf(doc, "rewardIconDiamond", c.rewardIconDiamond, error) ||
        !TextOf(doc, "rewardTextureGold", c.rewardTextureGold, error) ||
        !TextOf(doc, "rewardTextureDiamond", c.rewardTextureDiamond, error))
        return std::nullopt;

    const auto reels = doc.find("reels");
    if (reels == doc.end() || !reels->is_array() || reels->size() != c.reels.size()) {
        error = "\"reels\" must list three reels";
        return std::nullopt;
    }
    for (size_t i = 0; i < c.reels.size(); ++i) {
        const auto& r = (*reels)[i];
        const std::string where = "reel " + std::to_string(i) + ": ";
        auto& reel = c.reels[i];
        if (!r.is_object() || !IntIn(r, "minShiftCount", 0, 1000, reel.minShiftCount, error, where) ||
            !IntIn(r, "maxShiftCount", 1, 1001, reel.maxShiftCount, error, where))
            return std::nullopt;
        // Reels draw from minShiftCount to maxShiftCount - 1, so 10 and 11 always give 10, while
        // equal bounds would leave nothing to draw.
        if (reel.maxShiftCount <= reel.minShiftCount) {
            error = where + "\"maxShiftCount\" must be above \"minShiftCount\" (the upper bound is left out)";
            return std::nullopt;
        }
    }

    // The strips have seven cells: with any other count a steered win lands elsewhere.
    const RewardEnum kinds[] = {RewardEnum::None, RewardEnum::Coin, RewardEnum::Diamond};
    const bool read = minigames::ReadEntries(
        doc, "symbols", 7, "\"symbols\" must list seven symbols, one per reel cell", "symbol", c.symbols, error,
        [&](const json& s, const std::string& where, MultiDimensionalArray& e, std::string& err) {
            if (!minigames::ReadNamed(s, "rewardCategory", kinds, Name, e.rewardCategory)) {
                err = where + "\"rewardCategory\" must be None, Coin or Diamond";
                return false;
            }
            // rewardChance ends at 99 because the draws do: a last symbol with 99 catches whatever
            // the earlier ones let through.
            return IntIn(s, "rewardValue", 0, kMaxAmount, e.rewardValue, err, where) &&
                   IntIn(s, "rewardChance", 0, 99, e.rewardChance, err, where) &&
                   TextOf(s, "slotIcon", e.slotIcon, err, where);
        });
    if (!read) return std::nullopt;
    return c;
}

std::optional<GameController::Content> GameController::LoadContent(const std::string& assetPath) {
    return minigames::ReadContent(assetPath, ParseContent, "Slot machine", "the machine does not play", "content");
}

void GameController::Apply(const Content& content) {
    SlotTypes = content.symbols;
    pullCost = content.pullCost;
    chanceRatio = content.chanceRatio;
    showRewardListTable = content.showRewardListTable;
    rewardIconGold = content.rewardIconGold;
    rewardIconDiamond = content.rewardIconDiamond;
    rewardTextureGold = content.rewardTextureGold;
    rewardTextureDiamond = content.rewardTextureDiamond;
    std::vector<std::string> icons;
    for (const auto& s : SlotTypes) icons.push_back(s.slotIcon);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i]) continue;
        rows[i]->minShiftCount = content.reels[i].minShiftCount;
        rows[i]->maxShiftCount = content.reels[i].maxShiftCount;
        rows[i]->SetIcons(icons);
    }
}

GameController::GameController() { UseCounters({minigames::Category::Coin, minigames::Category::Diamond}); }

void GameController::Awake() {
    if (!_ins) _ins = Self<GameController>();
    if (priceText) priceText->text = std::to_string(pullCost);
    MiniGameController::Awake();
    if (showRewardListTable) RewardTableSettings();
}

void GameController::RewardTableSettings() {
    if (rewardTablePanel) rewardTablePanel->SetActive(true);
    for (size_t i = 0; i < SlotTypes.size() && i < RewardListTable.size(); ++i) {
        const auto& symbol = SlotTypes[i];
        auto& row = RewardListTable[i];
        for (auto& img : row.rewardImages)
            if (img) img->sprite = symbol.slotIcon;
        if (row.rewardText) row.rewardText->text = "=" + std::to_string(symbol.rewardValue);
        if (row.rewardCurrencyIcon) {
            // A None symbol matches neither test and leaves the icon as it was.
            if (symbol.rewardCategory == RewardEnum::Diamond) row.rewardCurrencyIcon->sprite = rewardIconDiamond;
            if (symbol.rewardCategory == RewardEnum::Coin) row.rewardCurrencyIcon->sprite = rewardIconGold;
        }
    }
}

void GameController::CheckResults() {
    if (SlotTypes.empty()) {
        engine::Log::Warning("Slot machine: no content, the machine does not play");
        return;
    }
    // SelectReward stores a choice only while this is false, so it is cleared before each
    // decision.
    rewardSelected = false;
    const std::int32_t r = engine::Random::Range(0, 100);
    // r runs from 0 to 99: a chanceRatio of 30 steers draws 0 to 29, 0 steers none and 100 steers
    // every pull. Unsteered reels can still line up by chance.
    if (r < chanceRatio) {
        engine::Log::Info("Give certanly a reward and select reward type acording to percentage from reward list.");
        nextSlotSelected = true;
        SelectReward();
    } else {
        engine::Log::Info("Here there is a still a change to give reward but it is not certain.");
        nextSlotSelected = false;
        SpinSlots();
    }
}

void GameController::SelectReward() {
    const std::int32_t r = engine::Random::Range(0, 100);
    if (const auto chosen = ChooseSymbol(SlotTypes, r); chosen && !rewardSelected) {
        rewardSelected = true;
        nextSlotIndex = *chosen;
    }
    SpinSlots();
}

// Both branches of CheckResults end here, with nextSlotSelected and nextSlotIndex already set,
// because the reels read them when they start. The early returns come before the buttons are
// locked and gameStarted is set, so a refused pull locks nothing and starts nothing.
void GameController::SpinSlots() {
    auto* wallet = GameStateManager::Instance();
    if (!wallet || wallet->playerGems < pullCost) {
        TakePlayCost(pullCost);  // opens the store and takes nothing
        return;
    }
    // A pull while a reel still turns ends here, before any price is taken.
    for (auto& reel : rows)
        if (reel && !reel->ColumnStopped()) return;
    // The coin counter pays the pull too, and may go below zero; both prices
    // are taken in one store transaction.
    if (!TakePlayCost(pullCost, [this] { AddToCounter(minigames::Category::Coin, -pullCost); })) return;
    if (pullButton) pullButton->interactable = false;
    if (pullHandle) pullHandle->interactable = false;
    UpdateRewardAmount();
    gameStarted = true;
    PullLever();
    for (auto& reel : rows)
        if (reel) reel->StartRotating();
}

// Waits for the slowest reel. The loop returns on a null or turning reel, so past it rows[0] to
// rows[2] can be dereferenced.
void GameController::Update() {
    if (!gameStarted) return;
    for (auto& reel : rows)
        if (!reel || !reel->ColumnStopped()) return;
    gameStarted = false;
    // Cells are compared, not prizes: two different symbols that pay the same amount don't match.
    if (rows[0]->currentSlot == rows[1]->currentSlot && rows[1]->currentSlot == rows[2]->currentSlot) {
        // An unsteered match gets its index here, since ClaimReward and GiveReward pay by
        // nextSlotIndex. The pull buttons stay off until GiveReward turns them on again.
        nextSlotIndex = rows[0]->currentSlot;
        engine::StartCoroutine(this, RewardPopup(nextSlotIndex));
    } else {
        Book("result", {}, Play::Close);  // nothing won: the play is over
        ActivatePullButtons();
    }
}

engine::Coroutine GameController::RewardPopup(std::int32_t rewardIndex) {
    co_await engine::WaitForSeconds(seconds);
    // Check and lookup both come after the wait, so no reference into SlotTypes is held while the
    // coroutine sleeps.
    if (rewardIndex < 0 || rewardIndex >= SymbolCount()) co_return;
    const auto& symbol = SlotTypes[static_cast<size_t>(rewardIndex)];
    if (rewardImagePopup) {
        if (symbol.rewardCategory == RewardEnum::Diamond) rewardImagePopup->sprite = rewardIconDiamond;
        if (symbol.rewardCategory == RewardEnum::Coin) rewardImagePopup->sprite = rewardIconGold;
    }
    if (rewardTextPopup) rewardTextPopup->text = std::to_string(symbol.rewardValue);
    ShowPopup();
    if (auto* audio = AudioController::Instance()) audio->playSfx("slotWin", 4);
}

void GameController::ActivatePullButtons() {
    if (pullButton) pullButton->interactable = true;
    if (pullHandle) pullHandle->interactable = true;
}

void GameController::ClaimReward() {
    // Nothing is paid unless TakePopup returns true. The index check after it also covers
    // GiveReward, which has none of its own.
    if (!TakePopup()) return;
    if (nextSlotIndex < 0 || nextSlotIndex >= SymbolCount()) return;
    const auto& symbol = SlotTypes[static_cast<size_t>(nextSlotIndex)];
    PlayConfetti(symbol.rewardCategory == RewardEnum::Coin      ? rewardTextureGold
                 : symbol.rewardCategory == RewardEnum::Diamond ? rewardTextureDiamond
                                                                : std::string());
    GiveReward();
}

// Pays by category: coins count as hundredths of cash, diamonds one for one as gems. A Coin symbol
// of 250 with a multiplier of 2 adds 500 to the coin counter and 5.0 in cash; a Diamond symbol
// with the same numbers adds 500 to its counter and 500 gems. A None symbol pays nothing, yet the
// multiplier is still reset and the buttons come back.
void GameController::GiveReward() {
    const auto& symbol = SlotTypes[static_cast<size_t>(nextSlotIndex)];
    const std::int32_t amount = symbol.rewardValue * rewardMultiplier;
    float cash = 0;
    std::int32_t gems = 0;
    std::vector<minigames::Category> changed;
    switch (symbol.rewardCategory) {
        case RewardEnum::Diamond:
            AddToCounter(minigames::Category::Diamond, amount);
            changed.push_back(minigames::Category::Diamond);
            gems = amount;
            break;
        case RewardEnum::Coin:
            AddToCounter(minigames::Category::Coin, amount);
            changed.push_back(minigames::Category::Coin);
            cash = static_cast<float>(amount) / 100.0f;
            break;
        case RewardEnum::None:
            engine::Log::Warning(
                "Reward can not be given unless Reward Categorgy selected for this slot... Here slot index: " +
                std::to_string(nextSlotIndex));
            break;
    }
    // Reset only after amount is computed, so a multiplier counts for a single prize.
    rewardMultiplier = 1;
    UpdateRewardAmount();
    ActivatePullButtons();
    PayWallet(cash, gems, changed);
}

// Called from Column::Step by a reel whose ticks flag is set, on each step but the last, where
// ReelStopped takes over.
void GameController::ReelTick() {
    if (auto* audio = AudioController::Instance())
        audio->playSfx("wheelTick", 2);  // the fortune wheel's flap tick serves as the reel's
}

void GameController::ReelStopped() {
    if (auto* audio = AudioController::Instance()) audio->playSfx("reelStop", 3);
}

void GameController::PullLever() {
    // The arm folds down past its mount and springs back; the knob rides its tip.
    if (leverArm) {
        auto* arm = leverArm.get();
        engine::Tween::Kill(arm);
        // The negative y scale mirrors the arm to the other side of its mount at 55% of its
        // length.
        engine::Tween::Scale(arm, engine::Vec2{1, -0.55f}, 0.22f)
            ->SetEase(engine::Ease::InQuad)
            ->OnComplete([h = leverArm] {
                if (h) engine::Tween::Scale(h.get(), engine::Vec2{1, 1}, 0.5f)->SetEase(engine::Ease::OutBack);
            });
    }
    if (leverKnob) {
        auto* knob = leverKnob.get();
        const float up = knob->transform.anchoredPosition.y;
        engine::Tween::Kill(knob);
        // A knob at height 200 goes to -110, the same -0.55 the arm is scaled by. Equal times and
        // eases on the way down and back keep it on the tip, so the arm's and the knob's tweens
        // have to be changed together.
        engine::Tween::MoveAnchoredY(knob, -0.55f * up, 0.22f)
            ->SetEase(engine::Ease::InQuad)
            ->OnComplete([h = leverKnob, up] {
                if (h) engine::Tween::MoveAnchoredY(h.get(), up, 0.5f)->SetEase(engine::Ease::OutBack);
            });
    }
    if (auto* audio = AudioController::Instance()) audio->playSfx("leverPull", 1);
}

}  // namespace SlotMachine
