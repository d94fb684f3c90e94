#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "lobby/SpinToWinManager.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Widgets.h"

// The lobby's daily spin-to-win wheel: deals prizes onto eight slots, picks a
// slot by weight, turns in slowing 45-degree steps onto it and pays the prize.
class SpinToWin : public engine::Component {
public:
    static engine::Handle<SpinToWin> instance;
    std::vector<PrizeElement> prizeList;
    std::vector<PrizeElement> tempPrizeList;
    std::vector<PrizeElement> finalPrizeList;
    std::vector<float> weightedPrizeList;
    float finalPrizeAngle = 0;
    engine::Handle<engine::Image> spinToWinBG;
    engine::Handle<engine::Text> spinToWinTitle;
    std::vector<engine::Handle<engine::Text>> spinnerTexts;
    engine::Handle<engine::Image> cross;
    engine::Handle<engine::GameObject> spinner;
    engine::Handle<engine::GameObject> spinnerPanel;
    engine::Handle<engine::GameObject> collectPanelRect;
    engine::Handle<engine::Text> wonPrizeText;
    engine::Handle<engine::GameObject> tapToSpinButton;
    std::int32_t limitRotateCount = 0;
    std::int32_t rotateCounts = 0;
    float spinDur = 0.05f;
    bool spinned = false;
    bool claimed = false;
    engine::Handle<engine::GameObject> confirmExitPopup;
    engine::Handle<engine::Button> closePopupButton;
    engine::Handle<engine::Text> claimButtonText;
    engine::Handle<engine::Button> claimPopupButton;
    std::array<float, 8> finalAngles{22.5f, 67.5f, 112.5f, 157.5f, 202.5f, 247.5f, 292.5f, 337.5f};
    static inline Channel<> OnSpinnerSpin;
    static inline Channel<> OnSpinnerSpinned;
    static inline Channel<std::string> OnPrizeClaimed;
    static inline Channel<std::int32_t> OnPrizeClaimedIndex;
    static inline Channel<> OnSpinnerClosedBeforeSpin;
    static inline Channel<> OnSpinnerClosedAfterSpin;
    std::int32_t spinnerPrizeIndex = -1;
    engine::Vec2 startPos;

    static void Show();
    static void Hide();
    void Spin();
    void Collect(bool doubleRewards);
    void HidePanel();
    void CloseSpinToWinPanel();
    void PopulatPrizes();
    void Rotate();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // The disc's angle as the wheel compares it: degrees in [0, 360).
    static float NormalizedAngle(float degrees);

private:
    void ShowPanel();
    void ClosingSequence();
    void ShowExitConfirmation();
    bool closing_ = false;
};

// The wheel's screen ("spinToWin", holding the hidden backdrop spinToWinBG and all
// the DESIGN names under it) with its component. The disc starts on slot 0.
engine::GameObject* BuildSpinToWin(engine::GameObject* parent);
