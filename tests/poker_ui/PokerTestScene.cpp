/*
 * Builds a poker table in code and registers it as twelve scenes, two for each variant number.
 * BuildPokerTable sets up the wallet and audio first, then the presentation, the buttons, the
 * round controller, the hand and a driver. Taps raise input events or call the round controller.
 * When a round starts, OnGameStart reaches the driver, which clears what the last round left and
 * has the hand deal. The driver copies its variant into the wallet in Awake, so the wallet must
 * exist by then.
 */
#include "PokerTestScene.h"

#include "core/AudioController.h"
#include "core/Deck.h"
#include "core/EventManager.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "table/DebugObject.h"
#include "table/ObjectReferences.h"
#include "table/PlayerHand.h"

using engine::GameObject;

namespace {

// Hides what the last round left on the table and deals the first five cards.
class PokerTestDriver : public engine::Component {
public:
    CurrentGameType variant = CurrentGameType::kNone;

    // After the wallet's Awake, before the round controller's Start reads the variant.
    void Awake() override {
        // This has to precede GetPathForPaytable below, which picks both title and picture from
        // the wallet's gameType.
        if (auto* wallet = GameStateManager::Instance()) wallet->gameType = variant;
        // The deck lives for the process; a test table builds it for its own variant.
        Deck::clearDeck();
        if (auto* ui = UIManager::Instance()) {
            // Called for its side effect of writing the variant's title into gameName. The
            // returned path is dropped, so the title is set even when no paytable image was given.
            ui->GetPathForPaytable();  // the title
            if (paytable) paytable->sprite = ui->payTableImage = ui->GetPathForPaytable();
        }
    }
    engine::Handle<engine::Image> paytable;

    void Start() override {
        // A bet below one coin is raised to one so that a round has a stake; a bet already at 1 or
        // more is kept.
        if (GameManager::CurrentBet() < 1) GameManager::CurrentBet(1);
    }
    void OnEnable() override { EventManager::Game::OnGameStart.Register(this, &PokerTestDriver::OnGameStart); }
    void OnDisable() override { EventManager::Game::OnGameStart.Remove(this, &PokerTestDriver::OnGameStart); }

    void OnGameStart() {
        UIManager* ui = UIManager::Instance();
        PlayerHand* hand = ObjectReferences::playerHand.get();
        if (!ui || !hand) return;
        // Holds carry over between redeals by design; a new round starts without them.
        hand->isHeld = {};
        // The holds above were cleared by writing isHeld directly, without raising OnCardHeld, so
        // the markers have to be hidden here by hand.
        for (auto& marker : ui->heldDisplays)
            if (marker) marker->gameObject()->SetActive(false);
        if (ui->handText) ui->handText->gameObject()->SetActive(false);
        if (ui->winText) ui->winText->gameObject()->SetActive(false);
        if (ui->gameOverObject) ui->gameOverObject->SetActive(false);
        // With no position held, this redeal fills all five. A hold left set would keep last
        // round's card in its place.
        hand->OnRedeal();
    }
};

engine::Button* MakeButton(GameObject* parent, const std::string& name, engine::Vec2 pos, const std::string& label) {
    GameObject* g = GameObject::Create(name, parent, pos, {300, 100});
    g->AddComponent<engine::Image>()->sprite = "Sprites/buttonGold";
    auto* text = GameObject::Create("buttonText", g, {0, 0}, {280, 90})->AddComponent<engine::Text>();
    text->text = label;
    text->fontSize = 40;
    text->color = engine::Color::FromHex(0x3A1F00FF);
    return g->AddComponent<engine::Button>();
}

void BuildPokerTable(CurrentGameType variant, bool debugDeck) {
    BuildGameStateManager();
    BuildAudioController();
    if (debugDeck) {
        auto* debug = GameObject::Create("debugObject")->AddComponent<DebugObject>();
        // The two lists run in parallel: entry i of both names one card, so entry 3 is TWO and
        // SPADE, the 2s. The first five are the deal, and the draw takes from the sixth onwards.
        debug->debugCardRanks = {Card::ACE, Card::KING, Card::SEVEN, Card::TWO,  Card::JACK,
                                 Card::ACE, Card::ACE,  Card::FIVE,  Card::NINE, Card::JACK};
        debug->debugCardSuits = {Card::HEART, Card::DIAMOND, Card::CLUB, Card::SPADE, Card::HEART,
                                 Card::SPADE, Card::DIAMOND, Card::CLUB, Card::HEART, Card::CLUB};
    }

    GameObject* felt = GameObject::Create("felt");
    felt->transform.anchorMin = {0, 0};
    felt->transform.anchorMax = {1, 1};
    felt->transform.sizeDelta = {0, 0};
    felt->AddComponent<engine::Image>()->color = engine::Color::FromHex(0x0B4D2CFF);

    GameObject* ui = BuildTablePresentation<DealingPresentation>(nullptr);
    auto* presentation = ui->GetComponent<UIManager>();
    GameObject* table = ui->Find("pokerTable");
    table->SetActive(true);

    for (int i = 0; i < 5; ++i) {
        GameObject* card = presentation->cardDisplays[i]->gameObject();
        // i is captured by value, so each card keeps raising its own position, 0 to 4, after the
        // loop has ended.
        card->AddComponent<engine::Button>()->onClick.AddListener(
            [i] { EventManager::Input::OnHoldButtonPressed.Raise(i); });
    }
    MakeButton(table, "dealButton", {-400, -420}, "DEAL")->onClick.AddListener([] {
        EventManager::Input::OnDealButtonPressed.Raise();
    });
    MakeButton(table, "drawButton", {0, -420}, "DRAW")->onClick.AddListener([] {
        // The round controller is looked up at the tap because it is only created further down. A
        // tap while no hold is awaited does nothing.
        if (GameManager* round = GameManager::Instance(); round && round->isGameWaitingForHold) round->Redeal();
    });

    GameObject* paytable = GameObject::Create("paytableImage", ui, {0, 0}, {900, 660});
    auto* picture = paytable->AddComponent<engine::Image>();
    paytable->SetActive(false);
    // The lambda keeps a handle and tests it at each tap, so it does not depend on the image
    // object still being there.
    MakeButton(ui, "paytableButton", {400, -420}, "PAYTABLE")->onClick.AddListener([p = paytable->handle()] {
        if (p) p->SetActive(!p->activeSelf());
    });

    GameObject::Create("round")->AddComponent<GameManager>();
    GameObject::Create("playerHand")->AddComponent<PlayerHand>();
    auto* driver = GameObject::Create("driver")->AddComponent<PokerTestDriver>();
    // Set after AddComponent yet seen by Awake, because a scene load holds Awake back until the
    // scene has been built.
    driver->variant = variant;
    driver->paytable = picture->Self<engine::Image>();
}

}  // namespace

void RegisterPokerTestScenes() {
    for (int v = 1; v <= 6; ++v) {
        const auto variant = static_cast<CurrentGameType>(v);
        engine::SceneManager::Register("PokerTable" + std::to_string(v),
                                       [variant] { BuildPokerTable(variant, false); });
        engine::SceneManager::Register("PokerDebugTable" + std::to_string(v),
                                       [variant] { BuildPokerTable(variant, true); });
    }
}
