/*
 * Assembles the lobby screen object by object and wires it to one LobbyManager. The builders
 * create buttons and labels, bind their presses to the manager's methods, and store handles to the
 * parts it needs later in its public fields, so the manager has to exist before they run.
 * BuildLobbyScene fixes the order: services, canvas, manager, background, bars and tiles, then the
 * popups. The mini-games come in from outside through SetMiniGameParts; the parts are read while
 * the scene is being built, so they must be set before that.
 */
#include "lobby/LobbyScene.h"

#include <string>
#include <utility>
#include <vector>

#include "lobby/ButtonTimerScript.h"
#include "lobby/DailyBonusAlert.h"
#include "lobby/Example.h"
#include "lobby/LobbyManager.h"
#include "lobby/MiniGameParts.h"
#include "lobby/SettingsPanel.h"
#include "lobby/SpinToWin.h"
#include "lobby/SpinToWinManager.h"
#include "lobby/SplashScene.h"
#include "lobby/Timer.h"
#include "platform/Widgets.h"
#include "services/StoreController.h"
#include "shell/Alert.h"
#include "table/CoinsDenominations.h"

namespace lobby {
namespace {
// The one store behind SetMiniGameParts and GetMiniGameParts. As a function-local static it is
// created on first use, so a call made during static initialisation still finds it constructed.
MiniGameParts& Parts() {
    static MiniGameParts parts;
    return parts;
}

using engine::Button;
using engine::Color;
using engine::GameObject;
using engine::Text;
using namespace engine::ui;

// White at 85% opacity, for captions that should stand back from the main texts.
const Color kSoft{1, 1, 1, 0.85f};

// A round icon button with a small caption under it.
Button* IconButton(GameObject* parent, const std::string& name, engine::Vec2 pos, const std::string& sprite,
                   const std::string& caption, std::function<void()> onClick) {
    // The caption is centred 72 below the button's middle. The button reaches down to -57.5 and
    // the 34-high label up to -55, so the two boxes just touch. With an empty caption no label
    // object is created.
    auto* b = MakeButton(parent, name, pos, {110, 115}, sprite, std::move(onClick));
    if (!caption.empty()) Label(b->gameObject(), name + "Text", {0, -72}, {200, 34}, caption, 22, kSoft);
    return b;
}

// A readout pill with its currency icon at the left end.
Text* Readout(GameObject* parent, const std::string& pillName, const std::string& labelName, engine::Vec2 pos,
              const std::string& icon) {
    // The icon is centred at -190 and 84 wide, so it spans -232 to -148 and hangs 32 over the
    // pill's left edge at -200. The label is shifted right by 20 to span -140 to 180, which keeps
    // its box 8 clear of the icon.
    auto* pill = Panel(parent, pillName, pos, {400, 84}, "Sprites/hudPill", Color::White(), false);
    if (!icon.empty()) Panel(pill, pillName + "Icon", {-190, 0}, {84, 84}, icon, Color::White(), false);
    return Label(pill, labelName, {20, 0}, {320, 70}, "", 32);
}

// The bar is centred at y 465 and 150 high, so its upper edge is 465 + 75 = 540, the top of the
// 1080-high canvas.
void BuildTopBar(GameObject* canvas, LobbyManager* lm) {
    auto* bar = Panel(canvas, "topBar", {0, 465}, {1920, 150}, "Sprites/lobbyTopBar", Color::White(), false);

    // Starts with the picture for enabled sound, which is the one named soundsOff.
    auto* sounds =
        IconButton(bar, "SoundsButton", {-880, 0}, "Sprites/soundsOff", "", Call(lm, &LobbyManager::ChangeSoundState));
    lm->SoundsButton = sounds->Self<Button>();
    // Home takes exactly the same spot as the sounds button, so the two must not be active
    // together. It starts hidden because the lobby opens on its main page, as isMainLobby says.
    auto* home =
        IconButton(bar, "homeButton", {-880, 0}, "Sprites/iconHome", "", Call(lm, &LobbyManager::HideMiniLobby));
    lm->homeButton = home->gameObject()->handle();
    home->gameObject()->SetActive(false);

    lm->coinsText = Readout(bar, "cashPill", "coinsText", {-555, 0}, "Sprites/coin")->Self<Text>();
    // The number in a store button's name is also the argument StoreAction receives: 0 beside the
    // cash, 1 beside the gems, 2 in the bottom bar. Change both together.
    MakeButton(bar, "storeButton[0]", {-335, 0}, {70, 73}, "Sprites/iconPlus", Call(lm, &LobbyManager::StoreAction, 0));

    lm->creditsText = Readout(bar, "creditsPill", "creditsText", {-95, 0}, "")->Self<Text>();
    // This button is a readout as well: betText shows the current value under the fixed caption,
    // and a press leads to the coin picker.
    auto* bet = MakeButton(bar, "coinsSelectionButton", {200, 0}, {170, 84}, "Sprites/buttonBlue",
                           Call(lm, &LobbyManager::showCoinsSelection));
    Label(bet->gameObject(), "betCaption", {0, 22}, {160, 30}, "COIN", 22, kSoft);
    lm->betText = Label(bet->gameObject(), "betText", {0, -10}, {160, 50}, "", 36, kGold)->Self<Text>();

    lm->hudGems = Readout(bar, "gemsPill", "hudGems", {535, 0}, "Sprites/gem")->Self<Text>();
    MakeButton(bar, "storeButton[1]", {755, 0}, {70, 73}, "Sprites/iconPlus", Call(lm, &LobbyManager::StoreAction, 1));
    IconButton(bar, "settingsButton", {880, 0}, "Sprites/iconSettings", "", Call(lm, &LobbyManager::SettingsAction));
}

// Both pages fit the 1920 width: three banners need 3 * 468 + 2 * 50 = 1504, and five mini-game
// tiles need 5 * 300 + 4 * 50 = 1700. A sixth tile would need 2050 and run past it.
void BuildStrip(GameObject* canvas, LobbyManager* lm) {
    // The tiles' strip, its left edge on the canvas's: both pages lay out in it.
    auto* strip = GameObject::Create("layoutGroup", canvas, {0, 10}, {1920, 700});
    // With anchor and pivot both at the left middle, the position {0, 10} places the strip's left
    // edge. A centred pivot would leave half of the strip's width outside the canvas.
    strip->transform.anchorMin = strip->transform.anchorMax = {0, 0.5f};
    strip->transform.pivot = {0, 0.5f};
    auto* layout = strip->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 50;
    layout->paddingLeft = -20;
    lm->layoutGroup = layout->Self<engine::HorizontalLayoutGroup>();

    static const char* const kBanners[3][2] = {{"Sprites/bannerBeach", "BEACH KENO"},
                                               {"Sprites/bannerUnderwater", "UNDERWATER KENO"},
                                               {"Sprites/bannerChristmas", "CHRISTMAS KENO"}};
    // Buttons count from 1 and the table from 0: i = 1 makes bannerButton[1] with the picture and
    // name of kBanners[0], and its press calls LobbyBannerAction(1). The handles in lobby1 let the
    // manager reach this page's tiles as a group.
    for (int i = 1; i <= 3; ++i) {
        auto* b = MakeButton(strip, "bannerButton[" + std::to_string(i) + "]", {0, 0}, {468, 612}, kBanners[i - 1][0],
                             Call(lm, &LobbyManager::LobbyBannerAction, i));
        auto* name = Label(b->gameObject(), "bannerText", {0, -230}, {400, 60}, kBanners[i - 1][1], 32);
        name->bold = true;
        lm->lobby1.push_back(b->gameObject()->handle());
    }

    // kGames, kIcons and kTileColours are parallel tables: entry i - 1 of each describes button i,
    // so a change of order has to be made in all three and in the list of screens.
    static const char* const kGames[5] = {"KNIFE HIT", "COIN DROP", "SLOT MACHINE", "TREASURE HUNT", "CLAW MACHINE"};
    static const char* const kIcons[5] = {"Sprites/MiniGames/khIcon", "Sprites/MiniGames/cdIcon",
                                          "Sprites/SlotMachine/seven", "Sprites/chest", "Sprites/MiniGames/ccIcon"};
    const auto& parts = GetMiniGameParts();
    const auto screens = parts.screens ? parts.screens() : std::vector<engine::Template>();
    static const Color kTileColours[5] = {Color::FromHex(0xC0392BFF), Color::FromHex(0x2E86C1FF),
                                          Color::FromHex(0x8E44ADFF), Color::FromHex(0x1E8449FF),
                                          Color::FromHex(0xD68910FF)};
    for (int i = 1; i <= 5; ++i) {
        auto* b = MakeButton(strip, "miniGameButton[" + std::to_string(i) + "]", {0, 0}, {300, 420}, "Sprites/button",
                             Call(lm, &LobbyManager::MiniGameButtonAction, i), kTileColours[i - 1]);
        Panel(b->gameObject(), "miniGameIcon", {0, 60}, {150, 150}, kIcons[i - 1], Color::White(), false);
        Label(b->gameObject(), "miniGameText", {0, -70}, {280, 60}, kGames[i - 1], 34)->bold = true;
        const auto& screen = screens[static_cast<size_t>(i - 1)];
        // Decided once, while the tile is built: an empty template gives COMING SOON, any other
        // PLAY. The tile can be pressed in both cases.
        Label(b->gameObject(), "comingSoonText", {0, -140}, {280, 44}, screen ? "PLAY" : "COMING SOON", 26, kGold);
        // The second page's tiles start hidden, since they share the strip with the banners of the
        // first.
        b->gameObject()->SetActive(false);
        lm->lobby2.push_back(b->gameObject()->handle());
        lm->miniGameNames.push_back(kGames[i - 1]);
        // Empty screens are stored too. Skipping one would shift the later entries, and button n
        // would no longer match entry n - 1 here and in miniGameNames.
        lm->miniGamesCanvasList.push_back(screen);
    }
}

// A wide button with a caption and a countdown label under it.
Button* TimedButton(GameObject* parent, const std::string& name, const std::string& labelName, engine::Vec2 pos,
                    const std::string& sprite, const std::string& caption, std::function<void()> onClick,
                    engine::Handle<Text>& label) {
    // Besides returning the button, this writes the countdown label's handle through the last
    // parameter. Callers pass the manager's own field, such as dailyTime, so the label can be
    // refilled later.
    auto* b = MakeButton(parent, name, pos, {300, 110}, sprite, std::move(onClick));
    Label(b->gameObject(), name + "Caption", {0, 14}, {290, 50}, caption, 32)->bold = true;
    label = Label(b->gameObject(), labelName, {0, -28}, {290, 40}, "", 28, kGold)->Self<Text>();
    // Off until the first refresh says otherwise, so nothing is collected twice in the first second.
    b->interactable = false;
    return b;
}

// Centred at y -440 and 170 high, the bar spans -525 to -355 and ends 15 above the canvas's lower
// edge at -540.
void BuildBottomBar(GameObject* canvas, LobbyManager* lm) {
    auto* bar = GameObject::Create("bottomBar", canvas, {0, -440}, {1920, 170});

    auto* chestButton =
        MakeButton(bar, "bonusButton", {-800, 10}, {180, 158}, "Sprites/chest", Call(lm, &LobbyManager::BonusAction));
    lm->bonusButton = chestButton->Self<Button>();
    auto* reward = Label(chestButton->gameObject(), "rewardText", {0, -70}, {260, 44}, "Collect Now", 30, kGold);
    reward->bold = true;
    lm->rewardText = reward->Self<Text>();

    // Made without a handler; the listener is added two lines further down, once the button's
    // object also carries its timer script.
    auto* free = MakeButton(bar, "freeCoins", {-540, 0}, {260, 100}, "Sprites/buttonGold");
    auto* freeTimer = free->gameObject()->AddComponent<ButtonTimerScript>();
    free->onClick.AddListener(Call(lm, &LobbyManager::FreeCoinsAction));
    Label(free->gameObject(), "freeCoinsCaption", {0, 18}, {250, 40}, "FREE COINS", 28)->bold = true;
    freeTimer->chestTimer = Label(free->gameObject(), "chestTimer", {0, -20}, {250, 40}, "WATCH ADS", 26)->Self<Text>();
    lm->freeCoins = free->Self<Button>();

    IconButton(bar, "videoButton", {-330, 0}, "Sprites/iconVideo", "VIDEO", Call(lm, &LobbyManager::VideoAction));
    IconButton(bar, "interstitialButton", {-190, 0}, "Sprites/iconPlus", "CREDITS",
               Call(lm, &LobbyManager::InterstitialAction));
    IconButton(bar, "offerwallButton", {-50, 0}, "Sprites/iconGift", "FREE GEMS",
               Call(lm, &LobbyManager::OfferwallAction));

    auto* daily = TimedButton(bar, "dailyBonusButton", "dailyTime", {200, 0}, "Sprites/buttonBlue", "DAILY BONUS",
                              Call(lm, &LobbyManager::ShowDailyCoins), lm->dailyTime);
    lm->dailyBonusButton = daily->Self<Button>();
    auto* spin = TimedButton(bar, "spinButton", "spinTime", {530, 0}, "Sprites/buttonBlue", "DAILY WHEEL",
                             Call(lm, &LobbyManager::ShowSpinWheel), lm->spinTime);
    lm->spinButton = spin->Self<Button>();

    IconButton(bar, "storeButton[2]", {740, 0}, "Sprites/iconStore", "STORE", Call(lm, &LobbyManager::StoreAction, 2));
    IconButton(bar, "miniLobbyButton", {870, 0}, "Sprites/iconGames", "MINI GAMES",
               Call(lm, &LobbyManager::ShowMiniLobby));
}

// The home of the daily wheels: opened by the daily wheel button, so the wheels
// share its 24-hour gate.
void BuildSpinWheelPanel(GameObject* canvas, LobbyManager* lm) {
    // The cover is the root of the popup, so the manager's spinWheel handle switches the box and
    // the fortune wheel along with it.
    auto* cover = engine::BlockingPanel::Cover(canvas, "spinWheel");
    auto* panel = cover->gameObject();
    lm->spinWheel = panel->handle();
    auto* box = Panel(panel, "spinWheelPanel", {0, 0}, {900, 480}, "Sprites/panelMessage", Color::White());
    Label(box, "spinWheelTitle", {0, 170}, {800, 80}, "DAILY WHEEL", 56, kGold)->bold = true;
    auto* spinner = MakeButton(box, "spinnerButton", {-200, -30}, {340, 220}, "Sprites/buttonGreen",
                               Call(lm, &LobbyManager::ShowSpinner));
    Panel(spinner->gameObject(), "spinnerIcon", {0, 30}, {130, 130}, "Sprites/wheel", Color::White(), false);
    Label(spinner->gameObject(), "spinnerText", {0, -75}, {320, 50}, "SPIN TO WIN", 34)->bold = true;
    cover->closeButton = MakeButton(box, "spinWheelCloseButton", {410, 200}, {90, 94}, "Sprites/iconClose",
                                    Call(lm, &LobbyManager::DisableSpinWheel))
                             ->Self<Button>();
    // The fortune wheel fills the panel when chosen, over the choice of wheels.
    const auto& parts = GetMiniGameParts();
    // The wheel's parent is the whole panel, not the box, so it is not tied to the box's 900x480
    // area. It stays nullptr both when no builder was handed over and when the builder returns
    // none.
    GameObject* wheel = parts.fortuneWheel ? parts.fortuneWheel(panel) : nullptr;
    // The press holds a handle rather than the raw pointer, so it does nothing when there was no
    // wheel or the wheel has since been destroyed.
    auto* fortune = MakeButton(box, "fortuneWheelSlot", {200, -30}, {340, 220}, "Sprites/buttonBlue",
                               [h = wheel ? wheel->handle() : engine::Handle<GameObject>()] {
                                   if (h) h->SetActive(true);
                               });
    Panel(fortune->gameObject(), "fortuneWheelIcon", {0, 30}, {130, 130}, "Sprites/MiniGames/fwIcon", Color::White(),
          false);
    Label(fortune->gameObject(), "fortuneWheelText", {0, -75}, {320, 50}, "FORTUNE WHEEL", 34)->bold = true;
    // Without a wheel the choice stays visible but cannot be pressed.
    if (!wheel) fortune->interactable = false;
    panel->SetActive(false);
}

void BuildQuitPopup(GameObject* canvas, LobbyManager* lm) {
    auto* cover = engine::BlockingPanel::Cover(canvas, "quitPopup");
    lm->quitPopup = cover->gameObject()->handle();
    auto* box = Panel(cover->gameObject(), "quitPanel", {0, 0}, {900, 480}, "Sprites/panelMessage", Color::White());
    Label(box, "quitTitle", {0, 185}, {800, 80}, "QUIT", 52, kGold)->bold = true;
    Label(box, "quitText", {0, 50}, {800, 160}, "Leave Amber Draw?", 44);
    auto* quit = MakeButton(box, "quitButton", {-200, -150}, {320, 112}, "Sprites/buttonRed",
                            Call(lm, &LobbyManager::QuitAction));
    Label(quit->gameObject(), "quitButtonText", {0, 0}, {300, 100}, "QUIT", 40)->bold = true;
    auto* stay = MakeButton(box, "stayButton", {200, -150}, {320, 112}, "Sprites/buttonGreen",
                            Call(lm, &LobbyManager::HideQuitPopup));
    Label(stay->gameObject(), "stayButtonText", {0, 0}, {300, 100}, "STAY", 40)->bold = true;
    // STAY doubles as the cover's close button, so closing the popup that way runs HideQuitPopup
    // and not QuitAction.
    cover->closeButton = stay->Self<Button>();
    cover->gameObject()->SetActive(false);
}
}  // namespace

// Replaces the whole set at once: a part left empty in the new set clears the earlier one. A lobby
// already built keeps what it was built with.
void SetMiniGameParts(MiniGameParts parts) { Parts() = std::move(parts); }
const MiniGameParts& GetMiniGameParts() { return Parts(); }

void BuildLobbyScene() {
    // Services first: their creation runs before the lobby's scene-load step.
    BuildLongLivedServices();

    // The manager sits on the canvas itself and is added before the children, because their
    // handlers and handles refer to it.
    auto* canvas = Canvas("LobbyCanvas");
    auto* lm = canvas->AddComponent<LobbyManager>();
    lm->soundsOn = "Sprites/soundsOn";
    lm->soundsOff = "Sprites/soundsOff";

    Panel(canvas, "lobbyBg", {0, 0}, {1920, 1080}, "Sprites/lobbyBg", Color::White(), false);
    BuildTopBar(canvas, lm);
    BuildStrip(canvas, lm);
    BuildBottomBar(canvas, lm);

    BuildSpinWheelPanel(canvas, lm);
    // The handle is stored before DisableDailyBonus is called on the manager; an earlier call
    // would find the field empty.
    lm->dailyBonus = BuildDailyBonus(canvas)->handle();
    lm->DisableDailyBonus();

    // The prize list and the exit flag are copied from the loaded configuration first, so they are
    // in place when BuildSpinToWin runs.
    auto* manager = GameObject::Create("SpinToWinManager", canvas)->AddComponent<SpinToWinManager>();
    const auto config = SpinToWinManager::LoadConfig("lobby/spin_to_win");
    manager->prizeList = config.prizes;
    manager->showPopupOnExit = config.exit;
    BuildSpinToWin(canvas);
    GameObject::Create("Example", canvas)->AddComponent<Example>();

    lm->coinsSelection = BuildCoinsSelection(canvas)->handle();
    lm->store = BuildStorePanel(canvas)->handle();
    // BuildAlert returns the object, while the manager keeps a handle to the Alert component on
    // it, hence the lookup.
    lm->alertInstance = BuildAlert(canvas, "alertInstance")->GetComponent<Alert>()->Self<Alert>();
    lm->settingsPanel = BuildSettingsPanel(canvas)->handle();
    BuildQuitPopup(canvas, lm);
    canvas->AddComponent<engine::BackKeyHandler>()->onBack.AddListener(Call(lm, &LobbyManager::BackAction));
}

}  // namespace lobby
