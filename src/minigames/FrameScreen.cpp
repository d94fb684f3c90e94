/*
 * Builds the screen furniture that the minigames share around their own mechanics. BuildFrame
 * creates the objects on a root, connects the buttons to the controller's actions, stores in the
 * controller the labels and panels it updates later, and returns the remaining parts for the game
 * to fill. The controller's counters must be listed before the call, because the profile bar is
 * made from them. The order of creation matters too: the play area comes before the popup, and the
 * confetti comes last. The small helpers make pieces that a game adds itself, such as a cost plate
 * or a popup line.
 */
#include "minigames/FrameScreen.h"

#include <algorithm>

#include "platform/Widgets.h"
#include "shell/Window_Confetti.h"

namespace minigames {

using engine::Color;
using engine::GameObject;
using namespace engine::ui;

namespace {}

std::string IconOf(Category c) {
    switch (c) {
        case Category::Cash: return "Sprites/coin";
        case Category::Gems: return "Sprites/gem";
        case Category::None: return "";
        // The path is put together from the category's name, so a new category needs a picture
        // under exactly that name or a case of its own above.
        default: return std::string("Sprites/MiniGames/icon") + CategoryName(c);
    }
}

GameObject* ScreenRoot(GameObject* parent, const std::string& name) {
    auto* root = Canvas(name);
    if (parent) root->SetParent(parent);
    return root;
}

engine::Text* ClosedNotice(GameObject* area, engine::Vec2 pos, engine::Vec2 size, const std::string& text,
                           int fontSize) {
    return Label(area, "unavailableText", pos, size, text, fontSize, Color{1, 0.6f, 0.6f, 1});
}

// The amount label starts empty and is the one part returned, so the game has to write the cost
// into it.
engine::Text* CostPlate(GameObject* area, engine::Vec2 pos, const std::string& textName, const std::string& icon) {
    auto* cost = Panel(area, "costPlate", pos, {300, 70}, "Sprites/MiniGames/counterPlate", Color::White(), false);
    Label(cost, "costCaption", {-60, 0}, {140, 56}, "COST", 30, kGold)->bold = true;
    Panel(cost, "costIcon", {30, 0}, {56, 56}, icon, Color::White(), false);
    return Label(cost, textName, {95, 0}, {90, 56}, "", 34);
}

FrameParts BuildFrame(GameObject* root, MiniGameController* c, const FrameLook& look) {
    FrameParts parts;
    Panel(root, "background", {0, 0}, {1920, 1080},
          look.background.empty() ? "Sprites/MiniGames/bgFrame" : look.background, Color::White(), true);
    parts.playArea = GameObject::Create("playArea", root, {0, 0}, {1920, 1080});

    // Without the wallet bar the controller's cashText and gemstext are not set here and no back
    // key handler is added; a game that turns it off has to do without them.
    if (look.walletBar) {
        auto* bar = Panel(root, "topBar", {0, 465}, {1920, 150}, "Sprites/lobbyTopBar", Color::White(), false);
        MakeButton(bar, "homeButton", {-880, 0}, {110, 115}, "Sprites/iconHome",
                   Call(c, &MiniGameController::HomeButtonAction));
        // The back key leaves the game as Home does, not the lobby page under it.
        root->AddComponent<engine::BackKeyHandler>()->onBack.AddListener(
            Call(c, &MiniGameController::HomeButtonAction));
        auto* cash = Panel(bar, "cashPill", {-520, 0}, {400, 84}, "Sprites/hudPill", Color::White(), false);
        Panel(cash, "cashIcon", {-190, 0}, {84, 84}, "Sprites/coin", Color::White(), false);
        c->cashText = Label(cash, "cashText", {20, 0}, {320, 70}, "", 32)->Self<engine::Text>();
        auto* gems = Panel(bar, "gemsPill", {480, 0}, {400, 84}, "Sprites/hudPill", Color::White(), false);
        Panel(gems, "gemsIcon", {-190, 0}, {84, 84}, "Sprites/gem", Color::White(), false);
        c->gemstext = Label(gems, "gemstext", {20, 0}, {320, 70}, "", 32)->Self<engine::Text>();
        MakeButton(bar, "storeButton", {720, 0}, {70, 73}, "Sprites/iconPlus",
                   Call(c, &MiniGameController::StoreAction));
        auto* title = Label(bar, "titleText", {-20, 0}, {560, 90}, look.title, 50, kGold);
        title->bold = true;
    }

    // The profile bar: a column of counter plates down the left side.
    auto* profileBar = GameObject::Create("profileBar", root, {-800, 0}, {260, 700});
    parts.profile = profileBar->AddComponent<UIProfileController>();
    // With no top bar to clear, the column starts 30 units higher.
    const float top = look.walletBar ? 300 : 330;
    // The profile controller gets the same starting height as the plates below, so both work from
    // one position.
    parts.profile->top_ = top;
    for (size_t i = 0; i < c->counters.size(); ++i) {
        auto& slot = c->counters[i];
        // Plates are 70 high and 84 apart, which leaves a gap of 14. With the wallet bar, the
        // plate at index 2 sits at 300 - 168 = 132.
        auto* plate =
            Panel(profileBar, "UIProfileElements[" + std::to_string(i) + "]", {0, top - 84.0f * static_cast<float>(i)},
                  {250, 70}, "Sprites/MiniGames/counterPlate", Color::White(), false);
        Panel(plate, "icon", {-95, 0}, {64, 64}, IconOf(slot.category), Color::White(), false);
        const bool own =
            std::find(look.ownDisplays.begin(), look.ownDisplays.end(), slot.category) != look.ownDisplays.end();
        // For a counter in ownDisplays the plate is still made but gets no number, and
        // slot.display is left for the game to set.
        if (!own) slot.display = Label(plate, slot.key + "Text", {30, 0}, {170, 60}, "0", 32)->Self<engine::Text>();
        plate->SetActive(false);
        // Hidden plates are listed too, in the order of the counters, so the profile controller
        // can show them by category later.
        parts.profile->UIProfileElements.push_back({slot.category, plate->handle()});
    }

    // The reward popup over everything but the confetti.
    auto* popup = Panel(root, "popupPanel", {0, 0}, {1920, 1080}, "", Color{0, 0, 0, 0.72f}, true);
    // The controller reaches the popup through this handle to open and close it; code that waits
    // for a prize watches whether this object is active.
    c->popupPanel = popup->handle();
    auto* box = Panel(popup, "popupBox", {0, 0}, {900, 620}, "Sprites/MiniGames/popupPanel", Color::White(), true);
    Panel(box, "popupRays", {0, 60}, {520, 520}, "Sprites/MiniGames/rays", Color{1, 1, 1, 0.85f}, false);
    auto* won = Label(box, "popupTitle", {0, 240}, {800, 90}, "YOU WON!", 64, kGold);
    won->bold = true;
    // The picture and the amount below are blank on purpose: they are handed back in parts, and
    // the game fills them for each prize.
    auto* icon = Panel(box, "rewardImagePopup", {0, 70}, {210, 210}, "", Color::White(), false);
    parts.rewardImagePopup = icon->GetComponent<engine::Image>();
    auto* amount = Label(box, "rewardTextPopup", {0, -80}, {700, 90}, "", 72, Color::White());
    amount->bold = true;
    parts.rewardTextPopup = amount;
    // The row is 840 wide. Lines from AddPopupLine are 180 wide with 24 between them, so four take
    // 4 * 180 + 3 * 24 = 792 and fit, while five would need 996.
    auto* lines = GameObject::Create("popupParent", box, {0, 20}, {840, 260});
    auto* layout = lines->AddComponent<engine::HorizontalLayoutGroup>();
    layout->spacing = 24;
    parts.popupParent = lines;
    // The odds measurement looks this button up by the name "claimButton" under the popup, so
    // renaming it would make that code fall back to calling ClaimReward directly.
    auto* claim = MakeButton(box, "claimButton", {-190, -225}, {320, 112}, "Sprites/buttonGreen",
                             Call(c, &MiniGameController::ClaimReward));
    Label(claim->gameObject(), "claimText", {0, 4}, {300, 80}, "CLAIM", 44)->bold = true;
    // Covers the screen; the back key claims, so it never throws a prize away.
    popup->AddComponent<engine::BlockingPanel>()->closeButton = claim->Self<engine::Button>();
    auto* dbl = MakeButton(box, "doubleButton", {190, -225}, {320, 112}, "Sprites/buttonGold",
                           Call(c, &MiniGameController::CallRewardedAd));
    Panel(dbl->gameObject(), "doubleIcon", {-105, 4}, {70, 73}, "Sprites/iconVideo", Color::White(), false);
    Label(dbl->gameObject(), "doubleText", {35, 4}, {220, 80}, "x2", 48)->bold = true;
    // Hidden once its contents are complete; it must start closed, since an active popup is read
    // as a prize waiting to be claimed.
    popup->SetActive(false);

    c->confetiEffect = BuildConfetti(root, "confetiEffect")->handle();
    return parts;
}

// The index serves only to give the object a distinct name. The position stays at zero because the
// layout group on the frame's popupParent spaces the lines.
GameObject* AddPopupLine(GameObject* popupParent, int index, const std::string& icon, const std::string& amount) {
    auto* line = GameObject::Create("popupRewardItem[" + std::to_string(index) + "]", popupParent, {0, 0}, {180, 240});
    Panel(line, "rewardIcon", {0, 40}, {150, 150}, icon, Color::White(), false);
    Label(line, "rewardAmount", {0, -85}, {180, 70}, amount, 52)->bold = true;
    return line;
}

}  // namespace minigames
