/*
 * Presents the table: the balance and bet labels, the store, alert and coin picker panels, and the
 * poker cards with their animations. Events from the round arrive in the listeners set by
 * OnEnable, and those that need time start coroutines, which raise further events when they
 * finish. WireTablePresentation creates the objects and fills the handles that the rest works
 * through. The handles are tested before use, so a screen with some pieces absent still runs. One
 * instance is kept, and a duplicate neither listens nor touches the picker.
 */
#include "table/UIManager.h"

#include <algorithm>

#include "core/AudioController.h"
#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/KenoTable.h"
#include "core/Money.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/Alert.h"
#include "table/CoinsDenominations.h"
#include "table/ObjectReferences.h"
#include "table/PlayerHand.h"

engine::Handle<UIManager> UIManager::_instance;

namespace {
// Gives null both for an empty handle and for an object without the component, so callers need a
// single test.
CoinsDenominations* Picker(const engine::Handle<engine::GameObject>& coinsSelection) {
    return coinsSelection ? coinsSelection->GetComponent<CoinsDenominations>() : nullptr;
}

// Without a wallet the type is kNone, which leads to the default paytable and to no wild deuces.
CurrentGameType WalletGameType() {
    auto* wallet = GameStateManager::Instance();
    return wallet ? wallet->gameType : CurrentGameType::kNone;
}

void Show(const engine::Handle<engine::Text>& label, bool on) {
    if (label) label->gameObject()->SetActive(on);
}
}  // namespace

void UIManager::Awake() {
    // The finder looks the instance up at each call instead of capturing this, so it gives null
    // once the table is gone.
    readouts::SetTableFinder([]() -> ReadoutScreen* { return Instance(); });
    // A duplicate stops here: it set up its own picker before, over the live table's labels.
    if (!engine::KeepFirstInstance(_instance, this)) return;
    // The speed divides the delay between card flips, so it must not reach zero. The limits keep
    // that delay between 0.125 seconds at speed 2 and 2.5 seconds at speed 0.1.
    animSpeedMultiplier = std::clamp(animSpeedMultiplier, 0.1f, 2.0f);
    if (auto* picker = Picker(coinsSelection)) picker->SetValues();
}

void UIManager::OnEnable() {
    if (_instance.get() != this) return;  // a duplicate on its way out
    EventManager::Game::OnGameStart.Listen(this, &UIManager::OnGameStart);
    EventManager::Game::OnGameEnd.Listen(this, &UIManager::OnGameEnd);
    EventManager::Card::OnCardHeld.Listen(this, &UIManager::OnCardHeld);
    EventManager::Animation::OnStartAnimatePayout.Listen(this, &UIManager::OnStartAnimatePayout);
    EventManager::Credits::OnBetPlaced.Listen(this, &UIManager::OnBetPlaced);
    EventManager::Credits::OnCurrentBetValueChanged.Listen(this, &UIManager::OnCurrentBetValueChanged);
}

float UIManager::CoinValue() const {
    // The picker's own list comes first; without a picker the value is taken from the shared
    // stored selection.
    if (auto* picker = Picker(coinsSelection)) return picker->SelectedValue();
    return CoinsDenominations::SelectedCoinValue();
}

void UIManager::OnBetPlaced(std::int64_t oldVal, std::int64_t newVal) {
    // Only a balance that falls or stays the same is shown here. For a payout, AnimatePayout
    // writes the new total itself, in step with the win figure.
    if (oldVal >= newVal) UpdateCreditText(newVal);
}

void UIManager::OnCurrentBetValueChanged(std::int64_t, std::int64_t) {}

void UIManager::UpdateCreditText(std::int64_t newVal) {
    // A negative balance is ignored and the labels keep their last text.
    if (newVal < 0) return;
    // The balance arrives in hundredths: 1250 becomes 12.5 in cash. The credits figure is then
    // derived from that cash and the selected coin value, so it depends on the pick as well as on
    // the balance.
    const float cash = static_cast<float>(newVal) / 100.0f;
    const std::string credits = std::to_string(CoinsDenominations::DisplayedCredits(cash, CoinValue()));
    const std::string cashLabel = "$" + money::FormatF2(cash);
    if (creditText) creditText->text = credits;
    if (cashText) cashText->text = cashLabel;
    // The keno table receives the same two strings, so both sets of labels agree.
    if (auto* table = KenoTable::Current()) table->UpdateSwitchtexts(credits, cashLabel);
}

void UIManager::RefreshScores() {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return;
    // The wallet holds cash while UpdateCreditText expects hundredths, so the amount is converted
    // first.
    UpdateCreditText(money::CreditsFromCash(wallet->gameCoins));
}

void UIManager::ShowCoins() {
    if (coinsSelection) coinsSelection->SetActive(true);
}

void UIManager::ShowStore() {
    // The store panel's own component takes it from here when it becomes active.
    if (store) store->SetActive(true);
}

void UIManager::ShowAlert(const std::string& text) {
    if (!alert) return;
    // The text is set before the box is activated, so it does not come up with the previous
    // message.
    if (auto* box = alert->GetComponent<Alert>()) box->Updatetext(text);
    alert->SetActive(true);
}

void UIManager::UpdateBetText(const std::string& text) {
    engine::Log::Info("Update bet text " + text);
    if (selectedBetText) selectedBetText->text = text;
}

// Takes finished text and leaves the cash label alone, whereas UpdateCreditText derives both from
// a balance.
void UIManager::UpdateCreditsText(const std::string& text) {
    engine::Log::Info("Update Credits text " + text);
    if (creditText) creditText->text = text;
}

// ---- poker round ----------------------------------------------------------------

void UIManager::OnGameStart() {}

void UIManager::OnGameEnd() {
    if (gameOverObject) gameOverObject->SetActive(true);
}

void UIManager::HidePostgameElements() {}

void UIManager::OnCardHeld(std::int32_t index) { engine::StartCoroutine(this, UpdateHeldDisplayAtEndOfFrame(index)); }

engine::Coroutine UIManager::UpdateHeldDisplayAtEndOfFrame(std::int32_t index) {
    // The hand toggles its flag on the same event; by the end of the frame it has.
    co_await engine::WaitForEndOfFrame();
    // The hand is looked up after the wait, so one that has gone in the meantime reads as null and
    // the marker stays as it was.
    const PlayerHand* hand = ObjectReferences::playerHand.get();
    if (index < 0 || static_cast<std::size_t>(index) >= heldDisplays.size() || !heldDisplays[index])
        engine::Log::Warning("No held marker for card " + std::to_string(index));
    else if (hand)
        Show(heldDisplays[index], hand->IsCardHeld(index));
    // Plays for a hold and for a release alike, and also when no marker was found.
    if (auto* audio = AudioController::Instance()) audio->playSfx("hold", 2);
}

void UIManager::OnStartAnimatePayout(std::int64_t oldVal, std::int64_t newVal) {
    engine::StartCoroutine(this, AnimatePayout(oldVal, newVal));
}

engine::Coroutine UIManager::AnimatePayout(std::int64_t oldVal, std::int64_t newVal) {
    // The label shows "0" until the next frame, when the real figure replaces it.
    if (winText) winText->text = "0";
    Show(winText, true);
    co_await engine::NextFrame();
    // Turns the gain from hundredths into coins of the selected value. From 500 to 750 with a coin
    // of 0.25 is 250 / 25, a win of 10. The division relies on a coin value above zero.
    const float win = static_cast<float>(newVal - oldVal) / (CoinValue() * 100.0f);
    if (winText) winText->text = money::FormatG(win);
    UpdateCreditText(newVal);
    // Raised after the labels are written, so listeners find the new balance already on screen.
    EventManager::Animation::OnPayoutAnimComplete.Raise();
}

void UIManager::UpdateCards(std::span<const std::optional<Card>>, std::span<const bool>) {}

engine::CoroutineId UIManager::AnimateCardDealing(std::span<const std::optional<Card>> cards,
                                                  std::span<const bool> willUpdatePosition) {
    // The sequence outlives the caller's arrays, so it keeps copies.
    return engine::StartCoroutine(
        this, DealingSequence(std::vector<std::optional<Card>>(cards.begin(), cards.end()),
                              std::vector<bool>(willUpdatePosition.begin(), willUpdatePosition.end())));
}

engine::Coroutine UIManager::DealingSequence(std::vector<std::optional<Card>> cards,
                                             std::vector<bool> willUpdatePosition) {
    // The shorter length bounds both loops, so neither copy is read past its end when the caller's
    // spans differ.
    const std::size_t n = std::min(cards.size(), willUpdatePosition.size());
    // This pass turns down all the changing cards before the first wait, so the old faces vanish
    // together. The next pass reveals the new ones one by one.
    for (std::size_t i = 0; i < n; ++i)
        if (willUpdatePosition[i])
            if (engine::Image* display = CardDisplay(i)) display->sprite = cardBackSprite;
    for (std::size_t i = 0; i < n; ++i) {
        // Skipped cards cost no time: with three cards held, the two flips at speed 1 take half a
        // second in all.
        if (!willUpdatePosition[i]) continue;
        co_await engine::WaitForSeconds(0.25 / animSpeedMultiplier);
        // Fetched after the wait, because the display may have gone while the coroutine slept.
        engine::Image* display = CardDisplay(i);
        if (!cards[i])
            engine::Log::Error("No card at position " + std::to_string(i) + " to show");
        else if (auto face = CardFace(*cards[i]); face && display)
            display->sprite = *face;
        // Raised even if the face could not be shown, so each changing card still counts as a flip
        // for the listeners, such as the card sound.
        EventManager::Animation::OnOneCardDrawAnimated.Raise();
    }
    // Also raised when no card changed. PlayerHand answers it by showing the hand's name, which
    // therefore does not appear before the last card is turned.
    EventManager::Animation::OnDealAnimComplete.Raise();
}

// A missing display is logged and returned as null, so one gap does not stop the rest of the deal.
engine::Image* UIManager::CardDisplay(std::size_t i) const {
    if (i < cardDisplays.size() && cardDisplays[i]) return cardDisplays[i].get();
    engine::Log::Warning("No card display " + std::to_string(i));
    return nullptr;
}

std::optional<std::string> UIManager::CardFace(const Card& card) const {
    const std::vector<std::string>* faces = nullptr;
    switch (card.suit()) {
        case Card::CLUB: faces = &clubSprites; break;
        case Card::DIAMOND: faces = &diamondSprites; break;
        case Card::HEART: faces = &heartSprites; break;
        case Card::SPADE: faces = &spadeSprites; break;
        // A card without a suit is the joker, which has a single picture and needs no lookup by
        // rank.
        case Card::NONE: return jokerSprite;
        default: engine::Log::Error("Card does not fit any of the four default suits."); return std::nullopt;
    }
    const CurrentGameType variant = WalletGameType();
    // In the two deuces games a two uses the extra picture at entry 13; otherwise the rank itself
    // is the entry.
    const bool wildDeuce = (variant == CurrentGameType::kDeucesWild || variant == CurrentGameType::kDoubleDeucesWild) &&
                           card.rank() == Card::TWO;
    const int entry = wildDeuce ? 13 : static_cast<int>(card.rank());
    // The lists are public and may be filled with fewer pictures, so the entry is checked. On a
    // miss the caller leaves the display as it is, which during a deal means the card back.
    if (entry < 0 || static_cast<std::size_t>(entry) >= faces->size()) {
        engine::Log::Error("No face picture " + std::to_string(entry) + " for " + card.ToString());
        return std::nullopt;
    }
    return (*faces)[entry];
}

// Values without a label, NOTHING among them, give an empty text, which UpdateHandText takes as
// the sign to hide the label. The views point at string literals and so stay valid.
std::string_view UIManager::HandText(PokerHands::Hands handValue) {
    switch (handValue) {
        case PokerHands::ROYALFLUSH: return "ROYAL FLUSH";
        case PokerHands::STRAIGHTFLUSH: return "STRAIGHT FLUSH";
        case PokerHands::FOUROFAKIND: return "FOUR OF A KIND";
        case PokerHands::FULLHOUSE: return "FULL HOUSE";
        case PokerHands::FLUSH: return "FLUSH";
        case PokerHands::STRAIGHT: return "STRAIGHT";
        case PokerHands::THREEOFAKIND: return "THREE OF A KIND";
        case PokerHands::TWOPAIR: return "TWO PAIR";
        case PokerHands::JACKSORBETTER: return "JACKS OR BETTER";
        case PokerHands::TENSORBETTER: return "TENS OR BETTER";
        case PokerHands::KINGSORBETTER: return "KINGS OR BETTER";
        case PokerHands::ROYALFLUSHJOKER: return "ROYAL FLUSH WITH JOKER";
        case PokerHands::FIVEOFAKIND: return "FIVE OF A KIND";
        case PokerHands::FOURDEUCES: return "FOUR DEUCES";
        case PokerHands::ROYALFLUSHWITHWILDS: return "ROYAL FLUSH WITH WILDS";
        default: return "";
    }
}

void UIManager::UpdateHandText(PokerHands::Hands handValue) {
    // Two texts are used: HandName supplies the one for the log, HandText the one for the screen.
    const std::string_view name = PokerHands::HandName(handValue);
    // A value outside the list is logged by number, as the enumeration would print it.
    engine::Log::Info("Hand value is " +
                      (name.empty() ? std::to_string(static_cast<int>(handValue)) : std::string(name)));
    const std::string_view label = HandText(handValue);
    if (handText) handText->text = label;
    Show(handText, !label.empty());
}

// Does more than return a path: for a known game it also writes the title into gameName.
std::string UIManager::GetPathForPaytable() {
    struct Row {
        const char* title;
        const char* path;
    };
    // An unlisted game type keeps this row, so it gets the joker paytable, and the null title
    // leaves gameName unchanged.
    Row row{nullptr, "Paytable/jokerpoker_pt"};
    switch (WalletGameType()) {
        case CurrentGameType::kJacksOrBetter: row = {"JACKS OR BETTER", "Paytable/jacksorbetter_pt"}; break;
        case CurrentGameType::kTensOrBetter: row = {"TENS OR BETTER", "Paytable/tensorbetter_pt"}; break;
        case CurrentGameType::kJokerPoker: row = {"JOKER POKER", "Paytable/jokerpoker_pt"}; break;
        case CurrentGameType::kDeucesWild: row = {"DEUCES WILD", "Paytable/Deuces wild_pt"}; break;
        case CurrentGameType::kDoubleDeucesWild: row = {"DOUBLE DEUCES WILD", "Paytable/DoubleDeuces_pt"}; break;
        case CurrentGameType::kAllAmerican: row = {"ALL AMERICAN", "Paytable/allamerican_pt"}; break;
        default: break;
    }
    if (row.title && gameName) gameName->text = row.title;
    return row.path;
}

// ---- builder ----------------------------------------------------------------------

namespace {
using engine::GameObject;
using engine::ui::Label;

std::vector<std::string> Faces(const std::string& suit) {
    std::vector<std::string> faces;
    // Fourteen names per suit, such as "Sprites/Cards/club_0" to "Sprites/Cards/club_13"; CardFace
    // needs the last one for wild deuces.
    for (int i = 0; i < 14; ++i) faces.push_back("Sprites/Cards/" + suit + "_" + std::to_string(i));
    return faces;
}

// The cards with their held markers over them, the hand name above, the title at
// the top, and the win and game-over marker below.
void WirePokerTable(UIManager* ui, GameObject* root) {
    ui->clubSprites = Faces("club");
    ui->diamondSprites = Faces("diamond");
    ui->heartSprites = Faces("heart");
    ui->spadeSprites = Faces("spade");
    ui->cardBackSprite = "Sprites/Cards/back";
    ui->jokerSprite = "Sprites/Cards/joker";

    GameObject* table = GameObject::Create("pokerTable", root);
    // Anchors in opposite corners with no extra size make the table fill its parent at whatever
    // size that has.
    table->transform.anchorMin = {0, 0};
    table->transform.anchorMax = {1, 1};
    table->transform.sizeDelta = {0, 0};
    // Hiding the table hides the cards and labels created under it below, whatever their own
    // state.
    table->SetActive(false);
    ui->gameName = Label(table, "gameName", {0, 400}, {1100, 90}, "", 64)->Self<engine::Text>();
    const engine::Color gold = engine::ui::kGold;
    ui->handText = Label(table, "handText", {0, 260}, {1100, 80}, "", 56)->Self<engine::Text>();
    ui->handText->color = gold;
    ui->handText->bold = true;
    Show(ui->handText, false);
    for (int i = 0; i < 5; ++i) {
        // Centres run from -480 to 480 in steps of 240, which leaves 40 between cards 200 wide.
        const float x = -480.0f + 240.0f * static_cast<float>(i);
        auto* card = GameObject::Create("cardDisplays[" + std::to_string(i) + "]", table, {x, 20}, {200, 280})
                         ->AddComponent<engine::Image>();
        // Reads cardBackSprite, so the picture names have to be set before this loop.
        card->sprite = ui->cardBackSprite;
        ui->cardDisplays.push_back(card->Self<engine::Image>());
        // Cards and markers are added in the same pass, so one position finds both.
        ui->heldDisplays.push_back(
            Label(table, "heldDisplays[" + std::to_string(i) + "]", {x, 185}, {200, 50}, "HELD", 36)
                ->Self<engine::Text>());
        ui->heldDisplays.back()->color = gold;
        ui->heldDisplays.back()->bold = true;
        Show(ui->heldDisplays.back(), false);
    }
    ui->winText = Label(table, "winText", {0, -190}, {600, 70}, "0", 48)->Self<engine::Text>();
    Show(ui->winText, false);
    GameObject* over = GameObject::Create("gameOverObject", table, {0, -270}, {600, 80});
    Label(over, "gameOverText", {0, 0}, {600, 80}, "GAME OVER", 56)->color = engine::Color::FromHex(0xFF7A5CFF);
    over->SetActive(false);
    ui->gameOverObject = over->handle();
}
}  // namespace

void WireTablePresentation(UIManager* ui, GameObject* store) {
    GameObject* root = ui->gameObject();
    root->transform.anchorMin = {0, 0};
    root->transform.anchorMax = {1, 1};
    root->transform.sizeDelta = {0, 0};
    ui->creditText = Label(root, "creditText", {-600, 480}, {300, 60}, "", 40)->Self<engine::Text>();
    ui->cashText = Label(root, "cashText", {-250, 480}, {300, 60}, "", 40)->Self<engine::Text>();
    ui->selectedBetText = Label(root, "selectedBetText", {100, 480}, {300, 60}, "", 40)->Self<engine::Text>();

    // A caller may bring its own store panel; otherwise an empty hidden one is made, so ShowStore
    // has an object to activate.
    if (!store) {
        store = GameObject::Create("store", root, {0, 0}, {1400, 900});
        store->SetActive(false);
    }
    ui->store = store->handle();
    // Awake reaches the picker through this handle, so it can load the stored coin value only if
    // the handle is set before Awake runs.
    ui->coinsSelection = BuildCoinsSelection(root)->handle();
    ui->alert = BuildAlert(root, "alert")->handle();
    WirePokerTable(ui, root);
}
