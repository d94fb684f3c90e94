/*
 * Builds the coin picker and keeps the chosen index in the settings, where the other readers of
 * the coin value find it. SetValues loads the value list and the stored index, then enables the
 * buttons the cash covers. A tap on an enabled button updates the labels, stores the new index and
 * hides the picker. Two helper components work from the resulting state: one colours the buttons
 * each frame, the other explains a tap on a disabled one.
 */
#include "table/CoinsDenominations.h"

#include <string>

#include "core/AudioController.h"
#include "core/GameStateManager.h"
#include "core/Money.h"
#include "core/Readouts.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Settings.h"

using engine::Settings;

namespace {
const engine::Color kRed{1, 0, 0, 1};

using denominations::InList;

// A missing wallet counts as no cash, so no value above zero is affordable.
float WalletCash() {
    auto* wallet = GameStateManager::Instance();
    return wallet ? wallet->gameCoins : 0.0f;
}
}  // namespace

float CoinsDenominations::SelectedValue() const {
    // Until this picker's own list is filled, the fixed list stands in, so the index below never
    // reads an empty vector.
    const auto& list = coinValues.size() >= static_cast<size_t>(kCount) ? coinValues : Values();
    return list[StoredIndex()];
}

void CoinsDenominations::SetValues() {
    coinValues = Values();
    int index = kDefaultIndex;
    // A missing key is filled with the default and saved at once. A stored index is checked before
    // use because it goes straight into the value and label lists.
    if (Settings::HasKey("defaultCoins")) {
        index = Settings::GetInt("defaultCoins", kDefaultIndex);
        if (!InList(index)) {
            // Left in the store as it is; the next selection overwrites it.
            engine::Log::Warning("Stored \"defaultCoins\" " + std::to_string(index) + " is outside 0 to 15; using 2");
            index = kDefaultIndex;
        }
    } else {
        Settings::SetInt("defaultCoins", kDefaultIndex);
        Settings::Save();
    }
    readouts::ShowCoinIndex(index);
    SetDefaultDenomination(index);
}

void CoinsDenominations::SetDefaultDenomination(int index) {
    // Has no effect until SetValues has filled coinValues, since the loop reads kCount entries
    // without further checks.
    if (!InList(index) || coinValues.size() < static_cast<size_t>(kCount)) return;
    const float cash = WalletCash();
    for (int i = 0; i < kCount; ++i) {
        // A value equal to the cash still counts as covered. With 30 in cash, a value of 25 gets
        // an enabled button and red text, and a value of 100 gets a disabled button and white
        // text.
        const bool affordable = coinValues[i] <= cash;
        if (i < static_cast<int>(allButtons.size()) && allButtons[i]) allButtons[i]->interactable = affordable;
        if (i < static_cast<int>(allTexts.size()) && allTexts[i])
            allTexts[i]->color = affordable ? kRed : engine::Color::White();
    }
    ShowLabels(index, DisplayedCredits(cash, coinValues[index]));
}

void CoinsDenominations::ShowLabels(int index, std::int64_t credits) {
    // The bet is shown as the button's caption, not as a formatted number, so index 8 reads "1K".
    // Without a label at that index the bet text is empty.
    const std::string bet =
        index < static_cast<int>(allTexts.size()) && allTexts[index] ? allTexts[index]->text : std::string();
    const std::string text = std::to_string(credits);
    readouts::ShowBet(bet, text);
}

// Cash is not checked here: the method relies on SetDefaultDenomination having disabled the
// buttons of values the wallet does not cover.
void CoinsDenominations::SetSelectedDenomination(int index) {
    if (!InList(index)) {
        engine::Log::Error("Coin denomination " + std::to_string(index) + " does not exist");
        return;
    }
    // A pick can come before SetValues has run, so the list is filled here if needed.
    if (coinValues.size() < static_cast<size_t>(kCount)) coinValues = Values();
    const std::int64_t credits = DisplayedCredits(WalletCash(), coinValues[index]);
    readouts::ShowCoinIndex(index);
    ShowLabels(index, credits);
    // SelectedValue and CoinFaces read the stored index, so this write is what carries the pick
    // beyond the labels.
    Settings::SetInt("defaultCoins", index);
    Settings::Save();
    Dismiss();
}

void CoinsDenominations::OpenStore() {
    readouts::OpenStore();
    Dismiss();
}

// Hides the picker without destroying it, so its wiring stays in place for the next time it is
// shown.
void CoinsDenominations::Dismiss() {
    PlayTap();
    gameObject()->SetActive(false);
}

namespace {
const engine::Color kFaceOpen{1, 0.96f, 0.86f, 1};      // cream: the red figures read well on it
const engine::Color kFaceLocked{0.2f, 0.24f, 0.5f, 1};  // navy, dimmed further by the button
const engine::Color kFaceCurrent{1, 0.82f, 0.3f, 1};    // gold

// The faces of the values: gold for the one in use, cream for those the cash covers.
class CoinFaces : public engine::Component {
public:
    engine::Handle<CoinsDenominations> picker;
    engine::Handle<engine::Text> notice;
    // Removes the message of an earlier tap, so it does not greet the player when the picker opens
    // again.
    void OnEnable() override {
        if (notice) notice->text.clear();
    }
    // Runs after the frame's updates and reads the live state, so no one has to report a change of
    // pick or cash. The current value is tested first and stays gold even when its button is
    // disabled.
    void LateUpdate() override {
        auto* p = picker.get();
        if (!p) return;
        const int current = CoinsDenominations::StoredIndex();
        for (int i = 0; i < static_cast<int>(p->allButtons.size()); ++i) {
            auto* b = p->allButtons[static_cast<size_t>(i)].get();
            auto* face = b ? b->gameObject()->GetComponent<engine::Image>() : nullptr;
            if (!face) continue;
            face->color = i == current ? kFaceCurrent : b->interactable ? kFaceOpen : kFaceLocked;
        }
    }
};

// A tap on a value the cash does not cover says what it needs instead of doing nothing.
class LockedValueNotice : public engine::Component {
public:
    int index = 0;
    engine::Handle<engine::Text> notice;
    bool WantsPointer() const override { return true; }
    void OnPointerUp(const engine::PointerEvent& e) override {
        auto* b = gameObject()->GetComponent<engine::Button>();
        // An enabled button is left to its own onClick, so one tap never gets both responses. The
        // release must also lie inside the button, which lets the player slide off to cancel.
        if (!b || b->interactable || !notice || !gameObject()->WorldRect().Contains(e.position)) return;
        PlayTap();
        const auto* caption = gameObject()->GetComponentInChildren<engine::Text>();
        // The index is used unchecked; BuildCoinsSelection sets it from the same loop that creates
        // the button.
        notice->text = "The " + (caption ? caption->text : std::string()) + " coin needs $" +
                       money::FitFigure(money::FormatF2(CoinsDenominations::Values()[static_cast<size_t>(index)]), 32) +
                       " of cash. The store has more.";
    }
};
}  // namespace

engine::GameObject* BuildCoinsSelection(engine::GameObject* parent) {
    using engine::GameObject;
    // The order must match the value list, because one index picks the caption, the button and the
    // value.
    static const char* const kCaptions[CoinsDenominations::kCount] = {
        "0.01", "0.05", "0.25", "1", "5", "25", "100", "500", "1K", "5K", "10K", "25K", "50K", "100K", "500K", "1M"};
    auto* cover = engine::BlockingPanel::Cover(parent, "coinsSelection");
    GameObject* root = cover->gameObject();
    auto* picker = root->AddComponent<CoinsDenominations>();
    auto* panel = GameObject::Create("coinsSelectionPanel", root, {0, 0}, {1100, 760});
    panel->AddComponent<engine::Image>()->sprite = "Sprites/panelCoinPicker";
    // The listeners capture this handle and test it, so a click that arrives after the picker is
    // gone does nothing.
    auto self = picker->Self<CoinsDenominations>();

    auto* title = GameObject::Create("coinsSelectionTitle", panel, {0, 318}, {760, 90})->AddComponent<engine::Text>();
    title->text = "COIN VALUE";
    title->fontSize = 56;
    title->bold = true;
    title->color = engine::ui::kGold;

    auto* notice = GameObject::Create("lockedValueText", panel, {0, -205}, {1000, 50})->AddComponent<engine::Text>();
    notice->fontSize = 30;
    notice->color = engine::ui::kGold;
    for (int i = 0; i < CoinsDenominations::kCount; ++i) {
        // Four columns and four rows, filled row by row. Index 6 is column 2, row 1, at x 125 and
        // y 90; index 15 ends up at x 375 and y -130, just above the notice.
        const float x = -375.0f + 250.0f * static_cast<float>(i % 4);
        const float y = 200.0f - 110.0f * static_cast<float>(i / 4);
        auto* b = GameObject::Create("allButtons[" + std::to_string(i) + "]", panel, {x, y}, {220, 90});
        auto* face = b->AddComponent<engine::Image>();
        face->sprite = "Sprites/button";
        face->color = kFaceLocked;
        auto* button = b->AddComponent<engine::Button>();
        // The index is captured by value, so each button keeps its own number after the loop has
        // moved on.
        button->onClick.AddListener([self, i] {
            if (self) self->SetSelectedDenomination(i);
        });
        auto* label = GameObject::Create("allTexts[" + std::to_string(i) + "]", b, {0, 0}, {220, 90})
                          ->AddComponent<engine::Text>();
        label->text = kCaptions[i];
        label->fontSize = 44;
        // Both lists grow in step with i, which keeps their positions equal to the value index.
        picker->allButtons.push_back(button->Self<engine::Button>());
        picker->allTexts.push_back(label->Self<engine::Text>());
        auto* locked = b->AddComponent<LockedValueNotice>();
        locked->index = i;
        locked->notice = notice->Self<engine::Text>();
    }
    auto* faces = panel->AddComponent<CoinFaces>();
    faces->picker = self;
    faces->notice = notice->Self<engine::Text>();

    auto* store = GameObject::Create("storeButton", panel, {0, -290}, {320, 112});
    store->AddComponent<engine::Image>()->sprite = "Sprites/buttonGreen";
    store->AddComponent<engine::Button>()->onClick.AddListener([self] {
        if (self) self->OpenStore();
    });
    GameObject::Create("storeText", store, {0, 0}, {320, 112})->AddComponent<engine::Text>()->text = "STORE";

    auto* close = GameObject::Create("closeButton", panel, {490, 320}, {100, 105});
    close->AddComponent<engine::Image>()->sprite = "Sprites/iconClose";
    auto* closeButton = close->AddComponent<engine::Button>();
    closeButton->onClick.AddListener([self] {
        if (self) self->Dismiss();
    });
    cover->closeButton = closeButton->Self<engine::Button>();

    root->SetActive(false);
    return root;
}
