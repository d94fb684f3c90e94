#include "keno/KenoScene.h"

#include <string>
#include <utility>

#include "core/AudioController.h"
#include "core/GameManager.h"
#include "core/GameStateManager.h"
#include "keno/KenoGameManager.h"
#include "keno/KenoHistoryPanel.h"
#include "keno/KenoInfoPanel.h"
#include "platform/Engine.h"
#include "platform/Widgets.h"
#include "shell/MyButton.h"
#include "shell/Window_Confetti.h"
#include "table/AudioManager.h"
#include "table/ButtonManager.h"
#include "table/UIManager.h"

// Layout on the 1920x1080 reference canvas, origin at the centre, y up: the
// title and readouts along the top, the card tabs over the board of two blocks
// of 40, the paytable or switch panel to its right, the ball tray at the right
// edge, the hint line under the board and the control bar along the bottom.
namespace keno {
namespace {

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;
using engine::Vec2;
using namespace engine::ui;

constexpr Color kNavy{0.05f, 0.08f, 0.22f, 1};
constexpr Color kPanelDark{0.03f, 0.05f, 0.16f, 0.85f};
constexpr Color kGold{1, 0.82f, 0.3f, 1};
constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kBlack{0, 0, 0, 1};

constexpr Vec2 kBoardCentre{-310, 10};
constexpr float kCellPitchX = 88, kCellPitchY = 76;
constexpr Vec2 kCellSize{84, 70};
constexpr Vec2 kBlockSize{900, 324};
constexpr float kBlockOffsetY = 170;  // block centres above and below the board centre
constexpr Vec2 kPanelCentre{440, -20};
constexpr Vec2 kPanelSize{456, 608};
constexpr Vec2 kTrayCentre{840, 0};
constexpr float kBallRestY = 420;  // the tray's mouth, on screen: a ball appears there and drops in
constexpr float kBallColumnX = 44;
constexpr float kBarY = -470;
constexpr int kBarCaption = 25;  // one line in a 140-wide bar button

// Sits under the tab of the card on show.
class TabMarker : public engine::Component {
public:
    engine::Handle<KenoGameManager> table;
    std::vector<engine::Handle<GameObject>> tabs;  // A to D, then ALL
    void LateUpdate() override {
        if (!table) return;
        const int card = static_cast<int>(table->currentCard);
        const auto& tab = tabs[card < 0 ? tabs.size() - 1 : static_cast<std::size_t>(card)];
        if (!tab) return;
        transform().anchoredPosition.x = tab->transform.anchoredPosition.x;
        transform().sizeDelta.x = tab->transform.sizeDelta.x;
    }
};

// Shows the cell's number while a mark covers it with a letter.
class CornerNumber : public engine::Component {
public:
    engine::Handle<TicketNumber> cell;
    void LateUpdate() override {
        auto* c = cell.get();
        auto* label = gameObject()->GetComponent<Text>();
        if (!c || !label || !c->numberText) return;
        const bool covered = c->numberText->text != std::to_string(c->ticketNumber);
        label->color.a = covered ? 1.0f : 0.0f;
    }
};

std::function<GameObject*(GameObject*)>& StorePanel() {
    static std::function<GameObject*(GameObject*)> build;
    return build;
}

// A small boxed readout: a caption over the value label, which the table writes.
engine::Handle<Text> Readout(const std::string& name, GameObject* parent, Vec2 pos, float width,
                             const std::string& caption) {
    GameObject* box = Node(parent, name + "Box", pos, {width, 84});
    Picture(box, "Sprites/hudPill", kWhite);
    BoldLabel(box, name + "Caption", {0, 22}, {width, 30}, caption, 20, kGold);
    // Narrower than the pill, whose round ends take a rim each side: a long figure shrinks inside them.
    return BoldLabel(box, name, {0, -12}, {width - 24, 44}, "0", 32, kWhite)->Self<Text>();
}

GameObject* Decoration(GameObject* parent, const std::string& name, const std::string& sprite, Vec2 size) {
    GameObject* g = Node(parent, name, {0, 0}, size);
    Picture(g, sprite);
    return g;
}

engine::Template DecorationTemplate(const std::string& name, const std::string& sprite, Vec2 size) {
    return [name, sprite, size](GameObject* parent) { return Decoration(parent, name, sprite, size); };
}

void BuildBoard(KenoGameManager* table, GameObject* root) {
    for (int block = 0; block < 2; ++block) {
        const float y = kBoardCentre.y + (block == 0 ? kBlockOffsetY : -kBlockOffsetY);
        GameObject* felt = Node(root, block == 0 ? "bg1" : "bg2", {kBoardCentre.x, y}, kBlockSize);
        (block == 0 ? table->bg1 : table->bg2) =
            Picture(felt, "Sprites/boardBg", Color{0.18f, 0.75f, 0.18f, 1})->Self<Image>();
        // The cells of a block are the only children of their parent: they number themselves by place.
        GameObject* cells = Node(root, block == 0 ? "block1" : "block2", {kBoardCentre.x, y}, kBlockSize);
        for (int k = 0; k < 40; ++k) {
            const int n = block * 40 + k + 1;
            const Vec2 pos{(static_cast<float>(k % 10) - 4.5f) * kCellPitchX,
                           (1.5f - static_cast<float>(k / 10)) * kCellPitchY};
            GameObject* g = Node(cells, "allTicketNumbers[" + std::to_string(n - 1) + "]", pos, kCellSize);
            Picture(g, "Sprites/cell", TicketNumber::kBlue, true);
            auto* cell = g->AddComponent<TicketNumber>();
            cell->ticketIndex = block == 0 ? 1 : 2;
            auto* text = BoldLabel(g, "numberText", {0, 0}, kCellSize, std::to_string(n), 38, TicketNumber::kYellow);
            cell->numberText = text->Self<Text>();
            // A mark shows its card's letter over the number; the number stays readable in the corner.
            auto* corner = BoldLabel(g, "cornerNumberText", {-27, 22}, {30, 24}, std::to_string(n), 18, kWhite);
            corner->gameObject()->AddComponent<CornerNumber>()->cell = cell->Self<TicketNumber>();
            GameObject* check = Node(g, "checkMark", {28, 22}, {30, 30});
            Picture(check, "Sprites/checkMark");
            check->SetActive(false);
            cell->checkMark = check->handle();
            g->AddComponent<Button>()->onClick.AddListener([h = cell->Self<TicketNumber>()] {
                if (h) h->SetSelectedCell();
            });
            table->allTicketNumbers.push_back(cell);
        }
    }
    // The blocks were made in order, so the list is in number order too.
    table->bubbleReference = DecorationTemplate("ballImage", "Sprites/bubble", {54, 54});
    // The last ball's cell is framed beyond its edges, so the frame is seen whole.
    constexpr Vec2 kFrame{kCellSize.x + 14, kCellSize.y + 12};
    table->pyramidAnim = DecorationTemplate("lastBallAnim", "Sprites/lastBallPyramid", kFrame);
    table->dragonAnim = DecorationTemplate("lastBallAnim", "Sprites/lastBallDragon", kFrame);
    table->bugAnimRef = DecorationTemplate("lastBallAnim", "Sprites/lastBallBug", kFrame);
    table->checkMark = "Sprites/checkMark";
}

void BuildTray(KenoGameManager* table, GameObject* root) {
    GameObject* tray = Node(root, "ballTray", kTrayCentre, {200, 1000});
    // The tray picture lies on its side: two columns of ten slots.
    GameObject* picture = Node(tray, "trayPicture", {0, 2}, {1040, 240});
    Picture(picture, "Sprites/ballTray");
    picture->transform.rotation = 90;
    picture->transform.localScale = {0.82f, 0.82f};
    for (int i = 0; i < KenoGameManager::kBalls; ++i) {
        const float x = i % 2 == 0 ? -kBallColumnX : kBallColumnX;
        GameObject* g = Node(tray, "kenoBalls[" + std::to_string(i) + "]", {x, kBallRestY}, {Ball::kSize, Ball::kSize});
        Picture(g, "Sprites/ball");
        BoldLabel(g, "numberText", {0, 0}, {Ball::kSize, Ball::kSize}, "", 40, kBlack);
        table->kenoBalls.push_back(g->AddComponent<Ball>());
        if (i == KenoGameManager::kBalls - 1) {
            // The last ball, the one of the bonus, wears a gold ring.
            Picture(Node(g, "lastBallRing", {0, 0}, {128, 128}), "Sprites/lastBall");
        }
    }
}

void BuildPaytablePanel(KenoGameManager* table, GameObject* root) {
    GameObject* panel = Node(root, "paytablePanel", kPanelCentre, kPanelSize);
    Picture(panel, "Sprites/panelPaytable");
    table->paytablePanel = panel->handle();
    BoldLabel(panel, "paytableTitle", {0, 262}, {440, 70}, "PAYTABLE", 44, kGold);
    BoldLabel(panel, "hitsHeader", {-110, 200}, {180, 44}, "HITS", 30, kGold);
    BoldLabel(panel, "winHeader", {100, 200}, {220, 44}, "WIN", 30, kGold);
    for (int j = 0; j < 10; ++j) {
        const float y = 150.0f - 48.0f * static_cast<float>(j);
        GameObject* row = Node(panel, "winBg[" + std::to_string(j) + "]", {0, y}, {420, 46});
        Picture(row, "Sprites/rowHighlight");
        row->SetActive(false);
        table->winBg.push_back(row->handle());
        table->hitArray.push_back(
            Label(panel, "hitArray[" + std::to_string(j) + "]", {-110, y}, {180, 46}, "", 34)->Self<Text>());
        table->winArray.push_back(
            Label(panel, "winArray[" + std::to_string(j) + "]", {100, y}, {220, 46}, "", 34)->Self<Text>());
    }
}

void BuildSwitchPanel(KenoGameManager* table, GameObject* root) {
    GameObject* panel = Node(root, "switchPanel", kPanelCentre, kPanelSize);
    table->switchBg = Picture(panel, "Sprites/panelSwitch")->Self<Image>();
    table->switchPanel = panel->handle();
    // The background is tinted see-through in this view; an opaque body keeps the figures readable over the theme.
    Picture(Node(panel, "switchBody", {0, 0}, kPanelSize), "Sprites/panelPaytable");
    BoldLabel(panel, "switchTitle", {0, 262}, {440, 70}, "ALL CARDS", 44, kGold);
    const float columns[4] = {-165, -55, 55, 165};
    const char* headers[4] = {"CARD", "MARKED", "HITS", "WIN"};
    for (int c = 0; c < 4; ++c)
        BoldLabel(panel, std::string("switchHeader") + headers[c], {columns[c], 200}, {110, 40}, headers[c], 24, kGold);
    for (int k = 0; k < KenoGameManager::kCards; ++k) {
        const float y = 145.0f - 58.0f * static_cast<float>(k);
        const std::string i = "[" + std::to_string(k) + "]";
        BoldLabel(panel, "switchCard" + i, {columns[0], y}, {110, 50}, KenoGameManager::CardLetter(k), 36, kWhite);
        table->cardsMarkedList.push_back(
            Label(panel, "cardsMarkedList" + i, {columns[1], y}, {110, 50}, "0", 34)->Self<Text>());
        table->cardsHitList.push_back(
            Label(panel, "cardsHitList" + i, {columns[2], y}, {110, 50}, "0", 34)->Self<Text>());
        table->cardsPayList.push_back(
            Label(panel, "cardsPayList" + i, {columns[3], y}, {110, 50}, "0", 34)->Self<Text>());
    }
    struct Total {
        const char* caption;
        const char* name;
        engine::Handle<Text> KenoGameManager::*field;
    };
    const Total totals[4] = {{"TOTAL BET", "switchBet", &KenoGameManager::switchBet},
                             {"TOTAL WIN", "switchWinText", &KenoGameManager::switchWinText},
                             {"CASH", "switchCash", &KenoGameManager::switchCash},
                             {"CREDITS", "switchCredits", &KenoGameManager::switchCredits}};
    for (int t = 0; t < 4; ++t) {
        const float y = -110.0f - 52.0f * static_cast<float>(t);
        BoldLabel(panel, std::string(totals[t].name) + "Caption", {-95, y}, {220, 46}, totals[t].caption, 28, kGold);
        table->*totals[t].field = BoldLabel(panel, totals[t].name, {110, y}, {200, 46}, "0", 34, kWhite)->Self<Text>();
    }
    panel->SetActive(false);
}

void BuildTopBar(KenoGameManager* table, ButtonManager* bar, GameObject* root) {
    GameObject* plate = Node(root, "titlePlate", {kBoardCentre.x - 20, 490}, {880, 100});
    Picture(plate, "Sprites/titlePlate");
    auto* title =
        BoldLabel(plate, "titleText", {0, 4}, {700, 70}, "Last Ball HIT, gives 12 Free Bonus Spins", 30, kWhite);
    title->richText = true;
    table->titleText = title->Self<Text>();

    table->homeButton =
        MakeButton(root, "homeButton", {-890, 480}, {100, 105}, "Sprites/iconHome", [h = bar->Self<ButtonManager>()] {
            if (h) h->onLobbyPressed();
        })->Self<Button>();
    // The back key goes home as the home button does, and not while it is off.
    root->AddComponent<engine::BackKeyHandler>()->onBack.AddListener([home = table->homeButton] {
        if (home && home->interactable && home->isActiveAndEnabled()) home->onClick.Invoke();
    });

    const float tabX[4] = {-700, -585, -470, -355};
    engine::Handle<Button>* tabs[4] = {&table->cardAButton, &table->cardBButton, &table->cardCButton,
                                       &table->cardDButton};
    auto self = table->Self<KenoGameManager>();
    for (int k = 0; k < KenoGameManager::kCards; ++k) {
        const std::string letter = KenoGameManager::CardLetter(k);
        *tabs[k] = MakeButton(root, "card" + letter + "Button", {tabX[k], 395}, {105, 81}, "Sprites/cardTab" + letter,
                              [self, k] {
                                  if (self) self->SetSelectedCard(k + 1);
                              })
                       ->Self<Button>();
    }
    table->switchButton = CaptionedButton(
                              root, "switchButton", {-225, 395}, {140, 81}, "Sprites/cardTab", "ALL",
                              [self] {
                                  if (self) self->SetSelectedCard(0);
                              },
                              Color{0.45f, 0.6f, 1, 1})
                              ->Self<Button>();
    // A gold bar under the tab of the card on show, the ALL tab in the view of all cards.
    GameObject* marker = Node(root, "selectedTabMarker", {tabX[0], 350}, {105, 10});
    Picture(marker, "", kGold);
    auto* follow = marker->AddComponent<TabMarker>();
    follow->table = self;
    for (int k = 0; k < KenoGameManager::kCards; ++k) follow->tabs.push_back((*tabs[k])->gameObject()->handle());
    follow->tabs.push_back(table->switchButton->gameObject()->handle());

    GameObject* badge = Node(root, "fourXObj", {-40, 395}, {120, 96});
    Picture(badge, "Sprites/doublePayBadge");
    BoldLabel(badge, "fourXText", {0, 0}, {120, 96}, "2X", 40, kWhite);
    badge->SetActive(false);
    table->fourXObj = badge->handle();

    // The seal of the next draw: the short fingerprint of its server seed.
    GameObject* seal = Node(root, "drawSeal", {560, 395}, {290, 70});
    Picture(seal, "", kPanelDark);
    BoldLabel(seal, "drawSealCaption", {0, 17}, {280, 28}, "NEXT DRAW SEAL", 19, kGold);
    table->fingerprintText = BoldLabel(seal, "fingerprintText", {0, -13}, {280, 36}, "", 27, kWhite)->Self<Text>();
}

void BuildControlBar(KenoGameManager* table, ButtonManager* bar, GameObject* root) {
    GameObject* strip = Node(root, "controlBar", {-150, kBarY}, {1620, 140});
    Picture(strip, "", kPanelDark);
    auto h = bar->Self<ButtonManager>();
    const auto at = [](float x) { return Vec2{x + 150, 0}; };  // canvas x to the strip's frame

    table->quickPickButton = MakeButton(strip, "quickPickButton", at(-890), {96, 100}, "Sprites/iconQuickPick", [h] {
                                 if (h) h->OnQuickPickPressed();
                             })->Self<Button>();
    table->eraseButton = MakeButton(strip, "eraseButton", at(-790), {96, 100}, "Sprites/iconErase", [h] {
                             if (h) h->OnErasePressed();
                         })->Self<Button>();
    table->markedCount = Readout("markedCount", strip, at(-680), 100, "MARKED");
    table->hitCount = Readout("hitCount", strip, at(-575), 100, "HITS");
    table->winCount = Readout("winCount", strip, at(-470), 100, "WIN");
    table->betCount = Readout("betCount", strip, at(-365), 100, "BET");
    table->Bet1Button = CaptionedButton(
                            strip, "Bet1Button", at(-235), {140, 70}, "Sprites/buttonBlue", "BET ONE",
                            [h] {
                                if (h) h->OnBetOnePressed();
                            },
                            kWhite, kBarCaption)
                            ->Self<Button>();
    table->BetMaxButton = CaptionedButton(
                              strip, "BetMaxButton", at(-85), {140, 70}, "Sprites/buttonGold", "BET MAX",
                              [h] {
                                  if (h) h->OnBetMaxPressed();
                              },
                              kWhite, kBarCaption)
                              ->Self<Button>();
    CaptionedButton(
        strip, "clearBetButton", at(65), {140, 70}, "Sprites/buttonRed", "CLEAR",
        [h] {
            if (h) h->OnBetCleared();
        },
        kWhite, kBarCaption);
    table->cashButton = MakeButton(strip, "cashButton", at(215), {140, 84}, "Sprites/buttonGreen", [] {
                            if (auto* ui = UIManager::Instance()) ui->ShowCoins();
                        })->Self<Button>();
    table->cashCount = Readout("cashCount", strip, at(355), 130, "CASH");
    table->creditsCount = Readout("creditsCount", strip, at(490), 130, "CREDITS");

    // The poker round's hold buttons; the keno table does not show them.
    for (int i = 0; i < 5; ++i) {
        Button* hold =
            CaptionedButton(strip, "holdButton[" + std::to_string(i) + "]",
                            at(-600.0f + 170.0f * static_cast<float>(i)), {150, 70}, "Sprites/button", "HOLD", [h, i] {
                                if (!h) return;
                                switch (i) {
                                    case 0: h->OnCard1HoldPressed(); break;
                                    case 1: h->OnCard2HoldPressed(); break;
                                    case 2: h->OnCard3HoldPressed(); break;
                                    case 3: h->OnCard4HoldPressed(); break;
                                    default: h->OnCard5HoldPressed(); break;
                                }
                            });
        hold->gameObject()->SetActive(false);
    }

    // Held clear of the bottom edge with the strip under it, inside a phone's safe area.
    GameObject* start = Node(root, "startButton", {645, -402}, {150, 154});
    Picture(start, "Sprites/iconStart", kWhite, true);
    auto* startButton = start->AddComponent<Button>();
    startButton->onClick.AddListener([h] {
        if (h) h->OnDealPressed(false);
    });
    bar->startButton = start->AddComponent<MyButton>()->Self<MyButton>();
    table->startButton = startButton->Self<Button>();
    GameObject* autoStrip = Node(root, "spinActiveBar", {645, -496}, {230, 40});
    Picture(autoStrip, "Sprites/button", kGold);
    table->spinActivetext =
        BoldLabel(autoStrip, "spinActivetext", {0, 0}, {230, 40}, "HOLD FOR AUTO", 24, kBlack)->Self<Text>();
}

// The readouts of the table presentation go into the top bar, its bet label
// onto the coin button.
void PlacePresentation(UIManager* ui, KenoGameManager* table) {
    const auto place = [](const engine::Handle<Text>& label, Vec2 pos, Vec2 size) {
        if (!label) return;
        label->gameObject()->transform.anchoredPosition = pos;
        label->gameObject()->transform.sizeDelta = size;
    };
    if (ui->cashText) {
        GameObject* pill = Node(ui->gameObject(), "cashPill", {250, 492}, {300, 63});
        Picture(pill, "Sprites/hudPill");
        pill->SetSiblingIndex(0);
        ui->cashText->color = kWhite;
    }
    if (ui->creditText) {
        GameObject* pill = Node(ui->gameObject(), "creditPill", {570, 492}, {300, 63});
        Picture(pill, "Sprites/hudPill");
        pill->SetSiblingIndex(0);
    }
    place(ui->cashText, {270, 492}, {240, 56});
    place(ui->creditText, {590, 492}, {240, 56});
    if (ui->selectedBetText && table->cashButton) {
        ui->selectedBetText->gameObject()->SetParent(table->cashButton->gameObject());
        place(ui->selectedBetText, {0, -12}, {130, 44});
        ui->selectedBetText->fontSize = 32;
        ui->selectedBetText->bold = true;
        // Gold on the green button is hard to read; white holds up on it.
        BoldLabel(table->cashButton->gameObject(), "coinCaption", {0, 22}, {130, 28}, "COIN", 20,
                  Color{1, 1, 1, 0.85f});
    }
}

}  // namespace

void SetStorePanelBuilder(std::function<GameObject*(GameObject* parent)> build) { StorePanel() = std::move(build); }

void BuildKenoScene() {
    // Any scene can be opened on its own; duplicates of these remove themselves.
    BuildGameStateManager();
    BuildAudioController();

    // The round controller comes first, so its opening (credits from the wallet)
    // runs before the table's.
    GameObject* rounds = GameObject::Create("GameManager");
    rounds->AddComponent<GameManager>();

    GameObject* root = Canvas("kenoTable");
    auto* table = root->AddComponent<KenoGameManager>();
    auto* bar = root->AddComponent<ButtonManager>();
    root->AddComponent<AudioManager>();

    GameObject* back = Canvas("backgroundBg", root);
    table->backgroundBg = Picture(back, "", kNavy)->Self<Image>();
    GameObject* video = Canvas("bgVideoPlayer", root);
    auto* player = video->AddComponent<engine::VideoPlayer>();
    player->playOnAwake = false;
    video->SetActive(false);  // until a theme gives it a clip
    table->bgVideoPlayer = player->Self<engine::VideoPlayer>();
    table->beachTheme = "beachTheme";
    table->aquaTheme = "aquaTheme";
    table->ChristmasTheme = "ChristmasTheme";
    table->backBg1 = "Sprites/beachTheme_back";
    table->backBg2 = "Sprites/aquaTheme_back";

    BuildBoard(table, root);
    BuildTray(table, root);
    BuildPaytablePanel(table, root);
    BuildSwitchPanel(table, root);
    BuildTopBar(table, bar, root);

    GameObject* hint = Node(root, "hintBar", {kBoardCentre.x, -372}, {900, 60});
    Picture(hint, "Sprites/hintBar");
    table->hintText = BoldLabel(hint, "hintText", {0, 0}, {820, 50}, "", 30, kGold)->Self<Text>();

    BuildControlBar(table, bar, root);

    GameObject* bonus = Node(root, "videoObject", {kBoardCentre.x, 10}, {800, 800});
    Picture(bonus, "Sprites/bonusBurst");
    // The burst shows the board through it; the words sit on a plate of their own.
    Picture(Node(bonus, "videoPlate", {0, 0}, {900, 150}), "Sprites/titlePlate");
    BoldLabel(bonus, "videoText", {0, 4}, {720, 110}, "12 FREE BONUS SPINS!", 60, kGold);
    bonus->SetActive(false);
    table->videoObject = bonus->handle();

    auto* rain = BuildConfetti(nullptr)->GetComponent<Window_Confetti>();
    rain->pfConfetti = [](GameObject* parent) {
        static int next = 0;  // strip, dot, star, curl in turn
        GameObject* piece = Node(parent, "confetti", {0, 0}, {14, 22});
        Picture(piece, "Sprites/confetti" + std::to_string(next++ % 4));
        return piece;
    };
    table->confettiObject = rain->Self<Window_Confetti>();

    GameObject* presentation = BuildTablePresentation(nullptr, StorePanel() ? StorePanel()(nullptr) : nullptr);
    if (auto* ui = presentation->GetComponent<UIManager>()) PlacePresentation(ui, table);
    // Their panels over the presentation's readouts.
    BuildKenoInfoPanel(root);
    BuildKenoHistoryPanel(root);

    GameObject* loading = Canvas("loadingPanel");
    Picture(loading, "Sprites/panelLoading", kWhite, true);
    GameObject* logo = Node(loading, "loadingLogo", {0, 120}, {880, 384});
    Picture(logo, "Sprites/logo");
    GameObject* spinner = Node(loading, "loadingSpinner", {0, -260}, {160, 160});
    Picture(spinner, "Sprites/loadingSpinner");
    table->loadingPanel = loading->handle();
}

}  // namespace keno
