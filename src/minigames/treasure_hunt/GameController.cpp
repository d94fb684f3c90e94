/*
 * Runs a treasure hunt: it reads nine prizes and a key count, hides the prizes behind shuffled
 * boxes, and opens a box for a key and a price. Start spawns the boxes and deals the prizes, and
 * each click goes to LootboxSelected, which pays cash and gems at once and notes the other prizes
 * by table index. The last key ends the hunt and starts RewardResults, which totals the notes into
 * a popup. ClaimRewards then credits the counters and resets the board. Box positions and prize
 * indexes are different numbers, linked by lootboxId.
 */
#include "minigames/treasure_hunt/GameController.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "core/GameStateManager.h"
#include "minigames/Content.h"
#include "minigames/FrameScreen.h"
#include "minigames/treasure_hunt/Lootbox.h"
#include "platform/Tween.h"

#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Settings.h"

namespace TreasureHunt {

namespace {
using nlohmann::json;
// The categories that content may name. A new enum value needs an entry here and a case in Name,
// or ParseContent will not recognise it.
constexpr GameController::RewardEnum kAll[] = {
    GameController::RewardEnum::None, GameController::RewardEnum::Gold, GameController::RewardEnum::Energy,
    GameController::RewardEnum::Life, GameController::RewardEnum::Gem1, GameController::RewardEnum::Gem2,
    GameController::RewardEnum::Gem3, GameController::RewardEnum::Gem4, GameController::RewardEnum::Money,
    GameController::RewardEnum::Cash, GameController::RewardEnum::Gems};
}  // namespace

const char* GameController::Name(RewardEnum e) {
    switch (e) {
        case RewardEnum::Gold: return "Gold";
        case RewardEnum::Energy: return "Energy";
        case RewardEnum::Life: return "Life";
        case RewardEnum::Gem1: return "Gem1";
        case RewardEnum::Gem2: return "Gem2";
        case RewardEnum::Gem3: return "Gem3";
        case RewardEnum::Gem4: return "Gem4";
        case RewardEnum::Money: return "Money";
        case RewardEnum::Cash: return "Cash";
        case RewardEnum::Gems: return "Gems";
        case RewardEnum::None: break;
    }
    return "None";
}

// Step i swaps in an element drawn from i to the end: with nine elements, step 0 draws from 0 to 8
// and step 7 from 7 to 8. This relies on Range leaving out its upper bound. The last element has
// nothing left to swap with, so lists of zero or one element stay as they are.
void GameController::Shuffle(std::vector<std::int32_t>& array) {
    const int n = static_cast<int>(array.size());
    for (int i = 0; i + 1 < n; ++i) {
        const int j = i + engine::Random::Range(0, n - i);
        std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
    }
}

// Fails on the first bad value, leaving the reason in error and returning nothing, so a caller
// never gets half-read content. keyCount may run from 0 to kBoxes, since keys beyond the number of
// boxes could not be used.
std::optional<GameController::Content> GameController::ParseContent(const json& doc, std::string& error) {
    if (!doc.is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Content c;
    if (!minigames::ReadInt(doc, "keyCount", 0, kBoxes, c.keyCount, error)) return std::nullopt;
    const bool read = minigames::ReadEntries(
        doc, "rewards", kBoxes, "\"rewards\" must list nine prizes, one per box", "prize", c.rewards, error,
        [](const json& r, const std::string& where, MultiDimensionalRewards& e, std::string& err) {
            if (!minigames::ReadNamed(r, "rewardType", kAll, Name, e.rewardType)) {
                err =
                    where +
                    "\"rewardType\" must name a category (Gold, Energy, Life, Gem1 to Gem4, Money, Cash, Gems or None)";
                return false;
            }
            // Nine of them summed into one counter must still fit.
            if (!minigames::ReadInt(r, "rewardAmount", 0, 1'000'000, e.rewardAmount, err)) {
                err = where + err;
                return false;
            }
            // The icon is required and must not be empty, because it is shown in the opened box
            // and on the results' line.
            const auto icon = r.find("icon");
            if (icon == r.end() || !icon->is_string() || icon->get<std::string>().empty()) {
                err = where + "\"icon\" must be a picture's path";
                return false;
            }
            e.icon = icon->get<std::string>();
            // Optional: an absent or non-text value leaves confetiIcon empty without failing the
            // entry.
            if (const auto conf = r.find("confetiIcon"); conf != r.end() && conf->is_string()) e.confetiIcon = *conf;
            return true;
        });
    if (!read) return std::nullopt;
    return c;
}

std::optional<GameController::Content> GameController::LoadContent(const std::string& assetPath) {
    return minigames::ReadContent(assetPath, ParseContent, "Treasure hunt", "the hunt does not play", "content");
}

}  // namespace TreasureHunt

// ---- the hunt ----

namespace TreasureHunt {

engine::Handle<GameController> GameController::_ins;

namespace {
// Matches the two enums by name instead of by number, so the text returned by Name has to agree
// with the shared category names.
std::optional<minigames::Category> CounterCategory(GameController::RewardEnum t) {
    return minigames::CategoryFromName(GameController::Name(t));
}
}  // namespace

// Makes one pass over the opened prizes for each collected category, so lines follow kCollected
// and not the opening order. The index is that of the last match: with Gold 50 at index 3 and Gold
// 100 at index 0, opened as {3, 0}, the line has total 150 and index 0. Ids outside the table are
// skipped, and a category that totals zero gets no line.
std::vector<GameController::ResultLine> GameController::Collect(const std::vector<MultiDimensionalRewards>& rewards,
                                                                const std::vector<std::int32_t>& selectedRewardIds) {
    std::vector<ResultLine> lines;
    for (RewardEnum type : kCollected) {
        ResultLine line{type, 0, 0};
        for (std::int32_t id : selectedRewardIds) {
            if (id < 0 || static_cast<size_t>(id) >= rewards.size()) continue;
            const auto& r = rewards[static_cast<size_t>(id)];
            if (r.rewardType != type) continue;
            line.total += r.rewardAmount;
            line.index = id;
        }
        if (line.total > 0) lines.push_back(line);
    }
    return lines;
}

GameController::GameController() {
    using C = minigames::Category;
    // Cash and Gems have no counter here, as they go straight to the wallet when found.
    UseCounters({C::Gold, C::Energy, C::Life, C::Gem1, C::Gem2, C::Gem3, C::Gem4, C::Money});
    playsUntilClaimed = false;
}

// Has to run before Awake and Start, which show the keys and spawn one box per prize from these
// fields.
void GameController::Apply(const Content& content) {
    LootboxRewards = content.rewards;
    keyCount = content.keyCount;
}

void GameController::Awake() {
    // The first living controller keeps the static handle; a later one does not replace it.
    if (!_ins) _ins = Self<GameController>();
    ShowKeys();
    MiniGameController::Awake();
    // An empty prize table means no content was applied, and then the lack of keys is not
    // announced.
    ShowNoKeyNotice(keyCount == 0 && !LootboxRewards.empty());
}

// Boxes come first and prizes are dealt after; this works because a box's click handler carries
// only its position, and the prize is looked up when it is clicked.
void GameController::Start() {
    SpawnLootboxes();
    SetLootboxIndexes();
}

// Both lists are sized to the containers before the template check, so LootboxSelected can index
// them by position even when no box was made. Slots without a box keep an empty handle.
void GameController::SpawnLootboxes() {
    boxes_.assign(lootboxContainers.size(), {});
    opened_.assign(lootboxContainers.size(), false);
    if (!lootboxTemplate) return;
    for (size_t i = 0; i < LootboxRewards.size() && i < lootboxContainers.size(); ++i) {
        if (!lootboxContainers[i]) continue;
        auto* box = engine::Instantiate(lootboxTemplate, lootboxContainers[i].get());
        if (!box) continue;
        box->transform.anchoredPosition = {0, 0};
        boxes_[i] = box->handle();
        if (auto* button = box->GetComponent<engine::Button>())
            button->onClick.AddListener([h = Self<GameController>(), i] {
                if (h) h->LootboxSelected(static_cast<std::int32_t>(i));
            });
    }
}

// Fills the list with 0, 1, 2 and so on, so the shuffle that follows gives each prize a different
// box. Later hunts reshuffle the same list without refilling it.
void GameController::SetLootboxIndexes() {
    LootboxIndex.resize(LootboxRewards.size());
    for (size_t i = 0; i < LootboxIndex.size(); ++i) LootboxIndex[i] = static_cast<std::int32_t>(i);
    SetRewardPositions();
}

// Entry i of the shuffled list is the box position of prize i: with {2, 0, 1}, prize 0 lies in box
// 2. The prize table itself keeps its order, so prize indexes remain valid.
void GameController::SetRewardPositions() {
    Shuffle(LootboxIndex);
    for (size_t i = 0; i < LootboxRewards.size() && i < LootboxIndex.size(); ++i)
        LootboxRewards[i].lootboxId = LootboxIndex[i];
}

bool GameController::IsOpened(std::int32_t position) const {
    return position >= 0 && static_cast<size_t>(position) < opened_.size() && opened_[static_cast<size_t>(position)];
}

// Takes a box position. The refusals come before TakePlayCost, so a click on an open box, without
// keys or after the end costs nothing. Past the payment the order matters: the price is read from
// keyCount, so the key is removed only afterwards.
void GameController::LootboxSelected(std::int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= lootboxContainers.size()) {
        engine::Log::Warning("There is no lootbox " + std::to_string(index));
        return;
    }
    // Every opening takes a key and its price, and a box opens once a hunt.
    if (huntOver_) {
        engine::Log::Info("The hunt is over; claim its treasure before opening another lootbox");
        return;
    }
    if (IsOpened(index)) {
        engine::Log::Info("Lootbox " + std::to_string(index) + " is already open");
        return;
    }
    if (keyCount <= 0) {
        engine::Log::Info("No key left to open a lootbox");
        ShowNoKeyNotice(true);
        return;
    }
    const auto entry = std::find_if(LootboxRewards.begin(), LootboxRewards.end(),
                                    [index](const MultiDimensionalRewards& r) { return r.lootboxId == index; });
    // A container without a prize, as when there are more containers than prizes, only turns the
    // key for a second; no key or price is taken and the box is not marked open.
    if (entry == LootboxRewards.end()) {
        TurnKey(true);
        Invoke(
            "SetAnimationFalse", [this] { SetAnimationFalse(); }, 1.0);
        return;
    }
    // The price and a cash or gem prize reach the store together or not at all.
    // Cash and gems are paid as they are found, once.
    const bool paid = TakePlayCost(keyCount, [&] {
        auto* wallet = GameStateManager::Instance();
        if (!wallet) return;
        if (entry->rewardType == RewardEnum::Gems) wallet->AddGems(entry->rewardAmount);
        if (entry->rewardType == RewardEnum::Cash) wallet->AddCoins(static_cast<float>(entry->rewardAmount));
    });
    // A refused payment leaves the key, the box and the prize untouched, so the same box can be
    // tried again.
    if (!paid) return;
    // The prize's index in the table, not the box's position: opened_ and boxes_ go by position,
    // while selectedRewardIds goes by this index.
    const auto i = static_cast<std::int32_t>(entry - LootboxRewards.begin());
    TurnKey(true);
    ++openedLootboxCount;
    opened_[static_cast<size_t>(index)] = true;

    engine::Log::Info("Selected lootbox contains " + std::to_string(entry->rewardAmount) + " " +
                      Name(entry->rewardType));
    if (auto* box = boxes_[static_cast<size_t>(index)].get()) {
        if (auto* lootbox = box->GetComponent<Lootbox>()) {
            if (lootbox->rewardImage) lootbox->rewardImage->sprite = entry->icon;
            if (lootbox->rewardText) lootbox->rewardText->text = std::to_string(entry->rewardAmount);
        }
        if (auto* animator = box->GetComponent<engine::Animator>()) animator->Play(Lootbox::kOpenState);
    }
    // The overlay is child 1 of the container's parent, so the order of the cell's children
    // matters here and in ResetGame.
    if (auto* cell = lootboxContainers[static_cast<size_t>(index)]->parent())
        if (auto* overlay = cell->GetChild(1)) overlay->SetActive(true);
    selectedRewardIds.push_back(i);

    --keyCount;
    ShowKeys();
    if (keyCount != 0) {
        engine::Log::Info("Player can continue to open lootboxes");
    } else {
        // Set before the results start, so no further box can open and change selectedRewardIds
        // while RewardResults waits. A key added now does not reopen the hunt; only the claim
        // does.
        huntOver_ = true;
        engine::StartCoroutine(this, RewardResults());
        ShowNoKeyNotice(true);
    }
    // The opening's number is part of the name, so openings in quick succession are scheduled
    // under different names.
    Invoke(
        "SetAnimationFalse" + std::to_string(openedLootboxCount), [this] { SetAnimationFalse(); }, 1.0);
}

void GameController::SetAnimationFalse() { TurnKey(false); }

void GameController::AddKey() {
    if (LootboxRewards.empty()) return;  // no content: nothing to open
    // Keeps keys plus opened boxes at nine or fewer: with 4 keys and 4 open boxes a key is added,
    // with 5 and 4 it is refused. Keys therefore run out no later than the boxes, and the last key
    // is what ends a hunt.
    if (keyCount + openedLootboxCount > kBoxes - 1) {
        engine::Log::Info("No more keys: keys and opened lootboxes make nine");
        return;
    }
    ++keyCount;
    ShowKeys();
    ShowNoKeyNotice(false);
}

// Waits two seconds, totals the opened prizes from zero, then builds one popup line per category
// with a positive total. Each category shows the icon of its last opened prize.
engine::Coroutine GameController::RewardResults() {
    co_await engine::WaitForSeconds(2);
    collectedGold = collectedEnergy = collectedGem1 = collectedGem2 = collectedGem3 = collectedGem4 = collectedLife =
        collectedMoney = 0;
    for (std::int32_t id : selectedRewardIds) {
        const auto& r = LootboxRewards[static_cast<size_t>(id)];
        if (auto* total = Collected(r.rewardType)) {
            *total += r.rewardAmount;
            *IndexOf(r.rewardType) = id;
        } else {
            // Reached for Cash, Gems and None, which have no total here; the first two were
            // already paid in LootboxSelected.
            engine::Log::Info(
                "Reward can not be given unless Reward Categorgy selected for this slot... Here reward index: " +
                std::to_string(id));
        }
    }
    for (RewardEnum type : kCollected)
        if (*Collected(type) > 0) CreateRewardItem(*IndexOf(type), *Collected(type));
    ShowPopup();
    // Cleared here and not in ResetGame, so from this point AddKey counts towards the next hunt.
    openedLootboxCount = 0;
}

// The index picks only the icon; count is the category's whole total. The current number of
// children is passed as the new line's place.
void GameController::CreateRewardItem(std::int32_t index, std::int32_t count) {
    if (!popupParent || index < 0 || static_cast<size_t>(index) >= LootboxRewards.size()) return;
    auto* line = minigames::AddPopupLine(popupParent.get(), popupParent->childCount(),
                                         LootboxRewards[static_cast<size_t>(index)].icon, std::to_string(count));
    auto* item = line->AddComponent<PopupRewardItem>();
    if (auto* icon = line->FindChild("rewardIcon"))
        item->rewardIcon = icon->GetComponent<engine::Image>()->Self<engine::Image>();
    if (auto* amount = line->FindChild("rewardAmount"))
        item->rewardAmount = amount->GetComponent<engine::Text>()->Self<engine::Text>();
}

// Pays nothing unless the hunt is over and TakePopup succeeds. Each total is multiplied before it
// is credited, so 150 gold with a multiplier of 2 adds 300, and the multiplier then returns to 1
// for the next hunt. ResetGame must follow the loop because it zeroes the totals.
void GameController::ClaimRewards() {
    if (!huntOver_ || !TakePopup()) return;
    PlayConfetti("");
    std::vector<minigames::Category> changed;
    for (RewardEnum type : kCollected)
        if (const std::int32_t amount = *Collected(type) * rewardMultiplier; amount != 0) {
            // The category is used unchecked, so every type in kCollected needs a shared category
            // of the same name.
            AddToCounter(*CounterCategory(type), amount);
            changed.push_back(*CounterCategory(type));
        }
    rewardMultiplier = 1;
    UpdateRewardAmount();
    ResetGame();
    // Nothing for the wallet: the hunt's cash and gems were paid at the opening.
    PayWallet(0, 0, changed);
}

// Prepares the next hunt with new boxes and a new deal. keyCount is left alone, so only keys added
// since the last opening carry over.
void GameController::ResetGame() {
    if (popupPanel) popupPanel->SetActive(false);
    selectedRewardIds.clear();
    for (RewardEnum type : kCollected) *Collected(type) = 0;
    if (popupParent)
        for (const auto& line : popupParent->children()) engine::Destroy(line.get());
    for (size_t i = 0; i < lootboxContainers.size(); ++i) {
        if (!lootboxContainers[i]) continue;
        if (auto* cell = lootboxContainers[i]->parent())
            if (auto* overlay = cell->GetChild(1)) overlay->SetActive(false);
        // Old boxes go before SpawnLootboxes runs, since it overwrites boxes_ and their handles
        // would be lost.
        if (i < boxes_.size() && boxes_[i]) engine::Destroy(boxes_[i].get());
    }
    SpawnLootboxes();
    SetRewardPositions();
    huntOver_ = false;
}

// The key count doubles as the price of the next box, hence the same number in both texts, with a
// dash when no key is left.
void GameController::ShowKeys() {
    if (keyCountText) keyCountText->text = std::to_string(keyCount);
    if (priceText) priceText->text = keyCount > 0 ? std::to_string(keyCount) : "-";
}

void GameController::ShowNoKeyNotice(bool on) {
    if (noMoreKeyLabel) noMoreKeyLabel->SetActive(on);
    if (noMoreKeyText) noMoreKeyText->SetActive(on);
}

void GameController::TurnKey(bool used) {
    if (!keyObject) return;
    if (auto* animator = keyObject->GetComponent<engine::Animator>()) animator->SetBool("KeyUsed", used);
    // The key turns as in a lock while it is being used, and back after.
    engine::Tween::Kill(keyObject.get());
    engine::Tween::Rotate(keyObject.get(), used ? -90.0f : 0.0f, 0.3f)->SetEase(engine::Ease::OutBack);
    engine::Tween::Scale(keyObject.get(), used ? 1.2f : 1.0f, 0.3f);
}

// Gives the running total for a category, or null for None, Cash and Gems. Callers that walk
// kCollected dereference the result unchecked, so each type listed there needs a case here.
std::int32_t* GameController::Collected(RewardEnum type) {
    switch (type) {
        case RewardEnum::Gold: return &collectedGold;
        case RewardEnum::Energy: return &collectedEnergy;
        case RewardEnum::Life: return &collectedLife;
        case RewardEnum::Gem1: return &collectedGem1;
        case RewardEnum::Gem2: return &collectedGem2;
        case RewardEnum::Gem3: return &collectedGem3;
        case RewardEnum::Gem4: return &collectedGem4;
        case RewardEnum::Money: return &collectedMoney;
        default: return nullptr;
    }
}

// Must cover the same types as Collected: RewardResults checks only that pointer for null before
// it writes through this one.
std::int32_t* GameController::IndexOf(RewardEnum type) {
    switch (type) {
        case RewardEnum::Gold: return &goldIndex;
        case RewardEnum::Energy: return &energyIndex;
        case RewardEnum::Life: return &lifeIndex;
        case RewardEnum::Gem1: return &gem1Index;
        case RewardEnum::Gem2: return &gem2Index;
        case RewardEnum::Gem3: return &gem3Index;
        case RewardEnum::Gem4: return &gem4Index;
        case RewardEnum::Money: return &moneyIndex;
        default: return nullptr;
    }
}

}  // namespace TreasureHunt
