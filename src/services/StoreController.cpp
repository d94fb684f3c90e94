/*
 * Builds the store panel, switches its tabs, fills in prices and takes a tap through to the
 * purchase service. A tap raises the overlay and stores the product's index, a delayed
 * StartPurchase hands that index to the service, and DimissAlert takes the overlay down and tells
 * the listeners. The catalogue index ties these steps together: it picks a tile's contents, its
 * slot in priceTexts and the product to buy. BuildStorePanel sizes that list before it makes the
 * pages, then selects a tab and hides the root.
 */
#include "services/StoreController.h"

#include "core/Money.h"

#include "core/AudioController.h"
#include "platform/Settings.h"
#include "platform/Widgets.h"
#include "services/Admanager.h"
#include "services/IAPManager.h"

using engine::Color;
using engine::GameObject;

// Tabs count from 1 and the arrays from 0, so tab 2 selects entry 1: the gems button turns yellow
// with a black caption and its panel shows, while the other two go blue, white and hidden. A
// number outside 1 to 3 leaves the current tab as it is.
void StoreController::setSelectedTab(std::int32_t tabIndex) {
    if (tabIndex < 1 || tabIndex > 3) return;
    const engine::Handle<engine::Button> buttons[3] = {cashButton, gemsButton, packButton};
    const engine::Handle<engine::Text> captions[3] = {cashtext, gemsText, packText};
    const engine::Handle<engine::GameObject> panels[3] = {cashPanel, gemsPanel, packsPanel};
    for (int i = 0; i < 3; ++i) {
        const bool selected = i + 1 == tabIndex;
        if (buttons[i])
            if (auto* image = buttons[i]->gameObject()->GetComponent<engine::Image>())
                image->sprite = selected ? yellowBg : bluebg;
        if (captions[i]) captions[i]->color = selected ? Color::Black() : Color::White();
        if (panels[i]) panels[i]->SetActive(selected);
    }
}

void StoreController::StorePurchaseAction(std::int32_t index) {
    PlayTap();
    // The overlay goes up before the delay starts, so it already covers the product buttons while
    // the request is waiting.
    if (alertScreen) alertScreen->SetActive(true);
    if (auto* iap = IAPManager::Instance()) {
        // The handler is removed before it is registered, so buying several times does not pile up
        // registrations of the same callback.
        iap->dismissAlert.Remove(this, &StoreController::DimissAlert);
        iap->dismissAlert.Register(this, &StoreController::DimissAlert);
    }
    // StartPurchase takes no argument and runs later, so the choice has to wait in this field.
    purhcaseIndex = index;
    Invoke(
        "StartPurchase", [this] { StartPurchase(); }, kStartDelay);
}

void StoreController::StartPurchase() {
    if (auto* iap = IAPManager::Instance()) iap->PurchaseProductAtIndex(purhcaseIndex);
    // The timer is set even when there is no purchase service, so the overlay still comes down.
    Invoke(
        "DimissAlert", [this] { DimissAlert(); }, kDismissDelay);
}

// Reached from the timer and registered on the purchase service's event too, so one purchase may
// bring it here twice. Hiding the overlay again does no harm, but listeners must cope with a
// repeated true.
void StoreController::DimissAlert() {
    if (alertScreen) alertScreen->SetActive(false);
    dismissAlert.Raise(true);
}

void StoreController::DismissStore() {
    PlayTap();
    auto* ads = Admanager::Instance();
    // Start hides the banner for the store, so closing the store asks for it again.
    if (ads) ads->RequestBanner();
    gameObject()->SetActive(false);
    // Players who have never paid are offered the 10-credit video on the way out.
    if (ads && engine::Settings::GetInt("VIP_PLAYER", 0) == 0) ads->ShowInterstitial(true);
    // Raised last, when the panel is already hidden, so a listener finds the store closed.
    dismissAlert.Raise(false);
}

void StoreController::FreeGemsAction() {
    if (auto* ads = Admanager::Instance()) ads->ShowOfferwall();
}

void StoreController::FreeCoinsAction() {
    if (auto* ads = Admanager::Instance()) ads->ShowInterstitial(true);
}

void StoreController::OnEnable() {
    // Prices come from the purchase service once it is up.
    auto* iap = IAPManager::Instance();
    // Without the service the labels keep the text they had, which is empty on a newly built
    // panel.
    for (std::int32_t i = 0; i < static_cast<std::int32_t>(priceTexts.size()); ++i)
        if (priceTexts[i] && iap) priceTexts[i]->text = iap->PriceAt(i);
}

void StoreController::Start() {
    if (auto* ads = Admanager::Instance()) ads->HideBanner();
}

// ---- the panel ----------------------------------------------------------------------

namespace {
using namespace engine::ui;

std::string Amount(float coins) { return IAPManager::CoinsText(coins); }

// Makes one product's button and leaves its price label in priceTexts at the same index, so that
// list must already reach this far.
void ProductTile(GameObject* page, StoreController* store, std::int32_t index, engine::Vec2 pos) {
    const auto& e = IAPManager::kCatalogue[index];
    auto* b = MakeButton(page, "productButton[" + std::to_string(index) + "]", pos, {240, 285}, "Sprites/productTile",
                         Call(store, &StoreController::StorePurchaseAction, index));
    GameObject* tile = b->gameObject();
    // Each run of six products uses three picture sizes, two products to a size. Index 8 gives 8 %
    // 6 = 2 and so gemPack2; index 11 gives 5 and so gemPack3. From index 12 on, the chest is used
    // and the size is ignored.
    const int size = index % 6 < 2 ? 1 : index % 6 < 4 ? 2 : 3;
    const std::string picture = index >= 12  ? "Sprites/chest"
                                : index >= 6 ? "Sprites/gemPack" + std::to_string(size)
                                             : "Sprites/coinPack" + std::to_string(size);
    Panel(tile, "productImage", {0, 62}, {120, 112}, picture, Color::White(), false);
    // Grouped figures, inside the tile's border: a long amount goes on its own line above its unit.
    auto grouped = [](const std::string& figure) { return money::FitFigure(figure, 32); };
    // A product with both currencies gets two lines with the unit on each. With one currency the
    // figure and its unit are separate labels, and coins are the fallback when there are no gems.
    if (e.gems > 0 && e.coins > 0) {
        Label(tile, "gemsAmount", {0, -12}, {200, 34}, grouped(std::to_string(e.gems)) + " GEMS", 24, kGold)->bold =
            true;
        Label(tile, "coinsAmount", {0, -44}, {200, 34}, grouped(Amount(e.coins)) + " COINS", 24, kGold)->bold = true;
    } else {
        Label(tile, "amountText", {0, -14}, {200, 40}, grouped(e.gems > 0 ? std::to_string(e.gems) : Amount(e.coins)),
              32, kGold)
            ->bold = true;
        Label(tile, "amountUnit", {0, -48}, {200, 30}, e.gems > 0 ? "GEMS" : "COINS", 22, kGold)->bold = true;
    }
    store->priceTexts[index] = Label(tile, "priceText", {0, -108}, {230, 50}, "", 30)->Self<engine::Text>();
}

GameObject* Page(GameObject* panel, StoreController* store, const std::string& name, std::int32_t first,
                 std::int32_t count) {
    auto* page = GameObject::Create(name, panel, {0, -20}, {1520, 300});
    const float step = 255;
    // Centres the row on the page. Six tiles start at -255 * 5 / 2 = -637.5 and end at 637.5;
    // three start at -255. Tiles are 240 wide, so a step of 255 leaves a gap of 15.
    const float left = -step * static_cast<float>(count - 1) / 2;
    for (std::int32_t i = 0; i < count; ++i)
        ProductTile(page, store, first + i, {left + step * static_cast<float>(i), 0});
    return page;
}

// Returns the button and writes its caption's handle through captionField, so the caller fills
// both store fields that setSelectedTab needs for this tab.
engine::Button* Tab(GameObject* panel, StoreController* store, const std::string& name, const std::string& captionName,
                    const std::string& caption, float x, std::int32_t tab, engine::Handle<engine::Text>& captionField) {
    auto* b = MakeButton(panel, name, {x, 250}, {360, 104}, store->bluebg,
                         Call(store, &StoreController::setSelectedTab, tab));
    auto* text = Label(b->gameObject(), captionName, {0, 0}, {340, 90}, caption, 40);
    text->bold = true;
    captionField = text->Self<engine::Text>();
    return b;
}
}  // namespace

GameObject* BuildStorePanel(GameObject* parent) {
    // Nothing under the store takes presses while it is open.
    auto* cover = engine::BlockingPanel::Cover(parent, "store");
    GameObject* root = cover->gameObject();
    auto* store = root->AddComponent<StoreController>();
    // Sized before the pages are built, because ProductTile assigns by index and does not grow the
    // list.
    store->priceTexts.resize(IAPManager::kCatalogue.size());

    auto* panel = Panel(root, "storePanel", {0, 0}, {1600, 900}, "Sprites/panelStore", Color::White());
    Label(panel, "storeTitle", {0, 390}, {1000, 100}, "STORE", 60, kGold)->bold = true;
    store->cashButton =
        Tab(panel, store, "cashButton", "cashtext", "CASH", -400, 1, store->cashtext)->Self<engine::Button>();
    store->gemsButton =
        Tab(panel, store, "gemsButton", "gemsText", "GEMS", 0, 2, store->gemsText)->Self<engine::Button>();
    store->packButton =
        Tab(panel, store, "packButton", "packText", "PACKS", 400, 3, store->packText)->Self<engine::Button>();

    // The pages take catalogue entries 0 to 5, 6 to 11 and 12 to 14. Reordering the catalogue
    // moves products between tabs and changes their pictures.
    store->cashPanel = Page(panel, store, "cashPanel", 0, 6)->handle();
    store->gemsPanel = Page(panel, store, "gemsPanel", 6, 6)->handle();
    store->packsPanel = Page(panel, store, "packsPanel", 12, 3)->handle();

    auto* freeGems = MakeButton(panel, "freeGemsButton", {-220, -360}, {380, 100}, "Sprites/buttonBlue",
                                Call(store, &StoreController::FreeGemsAction));
    Label(freeGems->gameObject(), "freeGemsText", {0, 0}, {360, 90}, "FREE GEMS", 36)->bold = true;
    auto* freeCoins = MakeButton(panel, "freeCoinsButton", {220, -360}, {380, 100}, "Sprites/buttonGreen",
                                 Call(store, &StoreController::FreeCoinsAction));
    Label(freeCoins->gameObject(), "freeCoinsText", {0, 0}, {360, 90}, "FREE COINS", 36)->bold = true;
    cover->closeButton = MakeButton(panel, "closeButton", {740, 400}, {100, 105}, "Sprites/iconClose",
                                    Call(store, &StoreController::DismissStore))
                             ->Self<engine::Button>();

    // Over everything else in the store, so a second tap (or the back key) waits for the purchase under way.
    auto* wait = engine::BlockingPanel::Cover(root, "alertScreen", Color{0, 0, 0, 0.5f})->gameObject();
    Panel(wait, "alertSpinner", {0, 40}, {160, 160}, "Sprites/loadingSpinner", Color::White(), false);
    Label(wait, "alertScreenText", {0, -100}, {900, 80}, "Please wait...", 48);
    wait->SetActive(false);
    store->alertScreen = wait->handle();

    // Comes after the buttons, captions and panels are stored. Called earlier, it would skip the
    // empty handles and leave all three pages showing at once.
    store->setSelectedTab(1);
    root->SetActive(false);
    return root;
}
