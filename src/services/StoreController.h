#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "platform/GameObject.h"
#include "platform/Widgets.h"

// The store panel: three tabs (cash, gems, packs), a button per product, the
// please-wait overlay while a purchase starts, and the ways to free gems
// (offerwall) and free coins (rewarded video).
class StoreController : public engine::Component {
public:
    static constexpr double kStartDelay = 0.7;    // tap to purchase request
    static constexpr double kDismissDelay = 2.0;  // purchase request to the overlay going

    bool purchaseDone = false;
    engine::Handle<engine::GameObject> alertScreen;
    // true: the overlay went after a purchase attempt; false: the store was closed.
    Channel<bool> dismissAlert;
    engine::Handle<engine::Button> cashButton, gemsButton, packButton;
    engine::Handle<engine::Text> cashtext, gemsText, packText;
    std::string bluebg = "Sprites/bluebg";
    std::string yellowBg = "Sprites/yellowBg";
    engine::Handle<engine::GameObject> cashPanel, gemsPanel, packsPanel;
    std::int32_t purhcaseIndex = 0;
    // The price label of each product button, by catalogue index.
    std::vector<engine::Handle<engine::Text>> priceTexts;

    void setSelectedTab(std::int32_t tabIndex);
    void StorePurchaseAction(std::int32_t index);
    void StartPurchase();
    void DimissAlert();
    void DismissStore();
    void FreeGemsAction();
    void FreeCoinsAction();

    void OnEnable() override;
    void Start() override;
};

// The hidden store panel "store" under parent, on tab 1, with the object names
// the scripts use: cashButton, gemsButton, packButton with cashtext, gemsText,
// packText; cashPanel, gemsPanel, packsPanel; productButton[0..14];
// alertScreen; closeButton, freeGemsButton, freeCoinsButton.
engine::GameObject* BuildStorePanel(engine::GameObject* parent);
