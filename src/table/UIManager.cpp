#include "table/UIManager.h"

#include <algorithm>

#include "core/EventManager.h"
#include "core/GameStateManager.h"
#include "core/KenoTable.h"
#include "core/Money.h"
#include "lobby/CoinsDenominations.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "shell/Alert.h"

engine::Handle<UIManager> UIManager::_instance;

namespace {
CoinsDenominations* Picker(const engine::Handle<engine::GameObject>& coinsSelection) {
    return coinsSelection ? coinsSelection->GetComponent<CoinsDenominations>() : nullptr;
}
}  // namespace

void UIManager::Awake() {
    if (_instance && _instance.get() != this)
        engine::Destroy(gameObject());
    else
        _instance = Self<UIManager>();
    animSpeedMultiplier = std::clamp(animSpeedMultiplier, 0.1f, 2.0f);
    if (auto* picker = Picker(coinsSelection)) picker->SetValues();
}

void UIManager::OnEnable() {
    if (_instance.get() != this) return;  // a duplicate on its way out
    EventManager::Game::OnGameStart.Register(this, &UIManager::OnGameStart);
    EventManager::Game::OnGameEnd.Register(this, &UIManager::OnGameEnd);
    EventManager::Card::OnCardHeld.Register(this, &UIManager::OnCardHeld);
    EventManager::Animation::OnStartAnimatePayout.Register(this, &UIManager::OnStartAnimatePayout);
    EventManager::Credits::OnBetPlaced.Register(this, &UIManager::OnBetPlaced);
    EventManager::Credits::OnCurrentBetValueChanged.Register(this, &UIManager::OnCurrentBetValueChanged);
}

void UIManager::OnDisable() {
    EventManager::Game::OnGameStart.Remove(this, &UIManager::OnGameStart);
    EventManager::Game::OnGameEnd.Remove(this, &UIManager::OnGameEnd);
    EventManager::Card::OnCardHeld.Remove(this, &UIManager::OnCardHeld);
    EventManager::Animation::OnStartAnimatePayout.Remove(this, &UIManager::OnStartAnimatePayout);
    EventManager::Credits::OnBetPlaced.Remove(this, &UIManager::OnBetPlaced);
    EventManager::Credits::OnCurrentBetValueChanged.Remove(this, &UIManager::OnCurrentBetValueChanged);
}

float UIManager::CoinValue() const {
    if (auto* picker = Picker(coinsSelection)) return picker->SelectedValue();
    return CoinsDenominations::SelectedCoinValue();
}

void UIManager::OnBetPlaced(std::int64_t oldVal, std::int64_t newVal) {
    if (oldVal >= newVal) UpdateCreditText(newVal);
}

void UIManager::OnCurrentBetValueChanged(std::int64_t, std::int64_t) {}

void UIManager::UpdateCreditText(std::int64_t newVal) {
    if (newVal < 0) return;
    const float cash = static_cast<float>(newVal) / 100.0f;
    const std::string credits = std::to_string(CoinsDenominations::DisplayedCredits(cash, CoinValue()));
    const std::string cashLabel = "$" + money::FormatF2(cash);
    if (creditText) creditText->text = credits;
    if (cashText) cashText->text = cashLabel;
    if (auto* table = KenoTable::Current()) table->UpdateSwitchtexts(credits, cashLabel);
}

void UIManager::RefreshScores() {
    auto* wallet = GameStateManager::Instance();
    if (!wallet) return;
    UpdateCreditText(money::ToInt32(wallet->gameCoins * 100.0f));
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
    if (auto* box = alert->GetComponent<Alert>()) box->Updatetext(text);
    alert->SetActive(true);
}

void UIManager::UpdateBetText(const std::string& text) {
    engine::Log::Info("Update bet text " + text);
    if (selectedBetText) selectedBetText->text = text;
}

void UIManager::UpdateCreditsText(const std::string& text) {
    engine::Log::Info("Update Credits text " + text);
    if (creditText) creditText->text = text;
}

// ---- poker round ----------------------------------------------------------------
// The card display, held markers, hand name and payout animation come with the
// poker presentation; these handlers are registered with the readouts above.

void UIManager::OnGameStart() {}

void UIManager::OnGameEnd() {
    if (gameOverObject) gameOverObject->SetActive(true);
}

void UIManager::OnCardHeld(std::int32_t) {}

void UIManager::OnStartAnimatePayout(std::int64_t, std::int64_t) {}

// ---- builder ----------------------------------------------------------------------

engine::GameObject* BuildTablePresentation(engine::GameObject* parent, engine::GameObject* store) {
    using engine::GameObject;
    // One batch, so Awake sees the wired fields (it fills the picker).
    engine::Engine::BeginBatch();
    auto* root = GameObject::Create("UIManager", parent);
    root->transform.anchorMin = {0, 0};
    root->transform.anchorMax = {1, 1};
    root->transform.sizeDelta = {0, 0};
    auto* ui = root->AddComponent<UIManager>();

    auto label = [root](const char* name, engine::Vec2 pos, engine::Vec2 size) {
        auto* text = GameObject::Create(name, root, pos, size)->AddComponent<engine::Text>();
        text->fontSize = 40;
        return text->Self<engine::Text>();
    };
    ui->creditText = label("creditText", {-600, 480}, {300, 60});
    ui->cashText = label("cashText", {-250, 480}, {300, 60});
    ui->selectedBetText = label("selectedBetText", {100, 480}, {300, 60});

    if (!store) {
        store = GameObject::Create("store", root, {0, 0}, {1400, 900});
        store->SetActive(false);
    }
    ui->store = store->handle();
    ui->coinsSelection = BuildCoinsSelection(root)->handle();
    ui->alert = BuildAlert(root, "alert")->handle();
    engine::Engine::EndBatch();
    return root;
}
