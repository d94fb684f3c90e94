/*
 * Tests the small screen helpers one at a time: the safe-area panel, the sprite animator, the
 * hold-to-autoplay button, the confetti window and the message box. Each test builds its own
 * object, advances virtual time with Frames, and reads the resulting fields, events or log. Where
 * timing matters, the second argument of Frames sets the length of a frame, so that steps and
 * thresholds fall on known frames. The screen's size and safe area are global, so the fixture
 * saves and restores them around each test.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/CoreTestSupport.h"
#include "platform/Widgets.h"
#include "shell/Alert.h"
#include "shell/ImageAnimator.h"
#include "shell/MyButton.h"
#include "shell/SafeArea.h"
#include "shell/Window_Confetti.h"

using engine::GameObject;
using engine::Screen;

namespace {
class HelpersTest : public GameTest {
protected:
    int savedW = 0, savedH = 0;
    engine::Rect savedArea;
    void SetUp() override {
        GameTest::SetUp();
        savedW = Screen::width;
        savedH = Screen::height;
        savedArea = Screen::safeArea;
    }
    void TearDown() override {
        Screen::width = savedW;
        Screen::height = savedH;
        Screen::safeArea = savedArea;
        GameTest::TearDown();
    }
};
}  // namespace

TEST_F(HelpersTest, SafeAreaFitsThePanelOnTallScreensOnlyAndOnlyWhenTheAreaChanges) {
    Screen::width = 1080;
    Screen::height = 2340;
    // The screen's ratio is 2340 / 1080 = 2.17, which is tall enough. The anchors are fractions of
    // the screen: the bottom is 66 / 2340 = 0.028205 and the top is (66 + 2208) / 2340 = 0.971795.
    Screen::safeArea = {0, 66, 1080, 2208};
    auto* panel = GameObject::Create("panel");
    panel->AddComponent<SafeArea>();
    Frames(1);
    EXPECT_NEAR(panel->transform.anchorMin.x, 0, 1e-6);
    EXPECT_NEAR(panel->transform.anchorMin.y, 0.028205f, 1e-6);
    EXPECT_NEAR(panel->transform.anchorMax.x, 1, 1e-6);
    EXPECT_NEAR(panel->transform.anchorMax.y, 0.971795f, 1e-6);
    EXPECT_EQ(LogTexts(),
              (std::vector<std::string>{
                  "New safe area applied to panel: x=0, y=66, w=1080, h=2208 on full extents w=1080, h=2340"}));
    // The area is the same as in the frame before, so it is not applied or logged again.
    Frames(1);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);

    Screen::width = 1080;
    Screen::height = 1920;  // 1.7778: not tall enough
    // The area does change here, so only the screen's ratio can keep the panel as it was.
    Screen::safeArea = {0, 100, 1080, 1700};
    const auto before = panel->transform.anchorMin;
    Frames(1);
    EXPECT_EQ(panel->transform.anchorMin, before);
    EXPECT_EQ(engine::Log::Captured().size(), 1u);
}

TEST_F(HelpersTest, ANonLoopingAnimationStopsOnItsLastFrameAndRaisesBothEventsOnce) {
    auto* go = GameObject::Create("anim");
    auto* image = go->AddComponent<engine::Image>();
    auto* anim = go->AddComponent<ImageAnimator>();
    int first = 0, every = 0;
    // The address of each counter serves as the key of its subscription.
    anim->OnAnimationLoopedFirstTime.Register(&first, [&](ImageAnimator* sender) {
        EXPECT_EQ(sender, anim);
        ++first;
    });
    anim->OnAnimationLooped.Register(&every, [&](ImageAnimator*) { ++every; });
    anim->PlayAnimation({"f0", "f1", "f2", "f3"}, 0.1f, true);  // the argument does not make it loop
    // Holds the sprite set by PlayAnimation itself, before any frame has passed; six frames then
    // bring the list to seven entries.
    std::vector<std::string> shown{image->sprite};
    for (int i = 0; i < 6; ++i) {
        Frames(1, 0.1);
        shown.push_back(image->sprite);
    }
    // The fourth step would wrap to f0. Without looping the animator raises its events there,
    // stops, and keeps f3 on screen.
    EXPECT_EQ(shown, (std::vector<std::string>{"f0", "f1", "f2", "f3", "f3", "f3", "f3"}));
    EXPECT_FALSE(anim->isPlaying);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(every, 1);
}

TEST_F(HelpersTest, ALoopingAnimationRaisesTheFirstLoopOnceAndEveryLoopEachTime) {
    auto* go = GameObject::Create("anim");
    go->AddComponent<engine::Image>();
    auto* anim = go->AddComponent<ImageAnimator>();
    anim->loop = true;
    int first = 0, every = 0;
    anim->OnAnimationLoopedFirstTime.Register(&first, [&](ImageAnimator*) { ++first; });
    anim->OnAnimationLooped.Register(&every, [&](ImageAnimator*) { ++every; });
    anim->PlayAnimation({"a", "b"}, 0.1f, false);
    // Seven steps over two sprites wrap three times, and the seventh step ends in the middle of a
    // lap.
    Frames(7, 0.1);  // wraps after frames 2, 4, 6
    EXPECT_EQ(first, 1);
    EXPECT_EQ(every, 3);
    EXPECT_EQ(anim->loopCounter, 3);
    EXPECT_TRUE(anim->isPlaying);
    anim->StopPlaying();
    // Had it gone on playing, steps 8 and 10 would have wrapped and raised the event again.
    Frames(3, 0.1);
    EXPECT_EQ(every, 3);
}

TEST_F(HelpersTest, AnAnimatorWithoutFramesDoesNotStart) {
    // The object has no Image either, so the frames below must pass without a sprite list or a
    // picture to show it on.
    auto* anim = GameObject::Create("anim")->AddComponent<ImageAnimator>();
    EXPECT_FALSE(anim->isPlaying);
    Frames(5, 0.1);
}

TEST_F(HelpersTest, HoldingTheDealButtonFor125SecondsStartsAutoPlay) {
    const struct {
        double holdSeconds;
        bool starts;
    } cases[] = {{1.0, false}, {1.25, true}, {2.0, true}};
    for (const auto& c : cases) {
        // Clears the previous case's objects, so the calls recorded by the table belong to this
        // hold alone.
        Fresh();
        auto* table = GameObject::Create("table")->AddComponent<TableStandIn>();
        auto* start = GameObject::Create("startButton", nullptr, {0, 0}, {200, 200});
        auto* button = start->AddComponent<MyButton>();
        const engine::Vec2 centre = start->WorldRect().Center();
        engine::Engine::PointerDown(centre);
        EXPECT_TRUE(button->buttonPressed);
        // Converts the hold into frames of 0.01 s, rounded to the nearest: 1.25 s gives 125
        // frames, so the button is still down when the check at 1.25 s runs.
        const int frames = static_cast<int>(c.holdSeconds * 100 + 0.5);
        Frames(frames, 0.01);
        engine::Engine::PointerUp(centre);
        // Runs well past 1.25 s, so that the check has also come and gone for the 1.0 s hold,
        // which was released before it.
        Frames(200, 0.01);
        EXPECT_EQ(table->Called("StartAutoSpin"), c.starts) << c.holdSeconds;
        EXPECT_TRUE(table->Called("UpdateAutoSpin"));
        EXPECT_FALSE(button->buttonPressed);
    }
}

TEST_F(HelpersTest, AnEarlierPressesCheckSeesALaterPress) {
    auto* table = GameObject::Create("table")->AddComponent<TableStandIn>();
    auto* start = GameObject::Create("startButton", nullptr, {0, 0}, {200, 200});
    start->AddComponent<MyButton>();
    const engine::Vec2 centre = start->WorldRect().Center();
    engine::Engine::PointerDown(centre);
    Frames(50, 0.01);
    engine::Engine::PointerUp(centre);
    Frames(50, 0.01);
    engine::Engine::PointerDown(centre);  // held again when the first check runs at 1.25 s
    // 50 + 50 + 30 frames reach 1.3 s. The second press is only 0.3 s old by then, so the first
    // press's check is the one that starts auto play.
    Frames(30, 0.01);
    EXPECT_TRUE(table->Called("StartAutoSpin"));
}

TEST_F(HelpersTest, ConfettiBurstsAndFalls) {
    // Awake runs when the batch ends. Without the batch it would run inside AddComponent, before
    // colorArray is filled.
    engine::Engine::BeginBatch();  // as a scene load: the fields are set before Awake
    auto* window = GameObject::Create("confettiObject", nullptr, {0, 0}, {800, 600});
    auto* confetti = window->AddComponent<Window_Confetti>();
    confetti->colorArray = {engine::Color{1, 0, 0, 1}, engine::Color{0, 1, 0, 1}};
    engine::Engine::EndBatch();
    ASSERT_EQ(confetti->confettiList.size(), 1u);  // the one piece of the scene load
    // One very short frame triggers the first burst while the pieces stay close to their starting
    // height.
    Frames(1, 0.001);
    const size_t burst = confetti->confettiList.size() - 1;
    EXPECT_GE(burst, 10u);
    EXPECT_LE(burst, 39u);
    std::set<std::pair<float, float>> colours;
    for (auto& p : confetti->confettiList) {
        // Pieces fall, so the vertical speed is negative: 150 to 250 px a second downwards. The
        // spin may go either way, hence the absolute value below.
        EXPECT_GE(-p.moveAmount.y, 150);
        EXPECT_LE(-p.moveAmount.y, 250);
        EXPECT_EQ(p.moveAmount.x, 0);
        EXPECT_GE(std::abs(p.eulerSpeed), 100);
        EXPECT_LE(std::abs(p.eulerSpeed), 200);
        EXPECT_EQ(p.pieceObject->transform.anchoredPosition.y, p.anchoredPosition.y);
        // Limits come from the 800 by 600 window centred on zero: 400 to either side, from 300 at
        // the top down to -300, where a piece ends.
        EXPECT_LE(std::abs(p.anchoredPosition.x), 400);
        EXPECT_FLOAT_EQ(p.minimumY, -300);
        const auto c = p.pieceObject->GetComponent<engine::Image>()->color;
        colours.insert({c.r, c.g});
    }
    EXPECT_EQ(colours.size(), 2u);
    // The first piece existed before the frame and has moved for 0.001 s; the last one was added
    // during the frame and is still at the top edge.
    const auto& moved = confetti->confettiList.front();
    EXPECT_FLOAT_EQ(moved.anchoredPosition.y, 300 + moved.moveAmount.y * 0.001f);
    EXPECT_FLOAT_EQ(confetti->confettiList.back().anchoredPosition.y, 300);

    // New bursts must stop first, or the list would fill again while the old pieces fall.
    confetti->DisableConfetti();
    Frames(300, 0.02);  // 6 s: every piece has fallen 900 px or more
    EXPECT_TRUE(confetti->confettiList.empty());
    // The pieces' objects have to go as well as their list entries, or they would pile up under
    // the window.
    EXPECT_EQ(window->childCount(), 0);
}

TEST_F(HelpersTest, TheMessageBoxShowsItsTextAndHidesOnDismiss) {
    auto* box = BuildAlert(nullptr, "alert");
    EXPECT_FALSE(box->activeSelf());
    // The text is set while the box is still hidden, and has to be there once it is shown.
    box->GetComponent<Alert>()->Updatetext("Rewarded 10 Credits.");
    box->SetActive(true);
    EXPECT_EQ(box->Find("alerttext")->GetComponent<engine::Text>()->text, "Rewarded 10 Credits.");
    auto* dismiss = box->Find("dismissButton");
    const engine::Vec2 centre = dismiss->WorldRect().Center();
    // Down and up at the same point make one click on the button.
    engine::Engine::PointerDown(centre);
    engine::Engine::PointerUp(centre);
    EXPECT_FALSE(box->activeSelf());
}

TEST_F(HelpersTest, TheBuiltConfettiWindowWaitsForAWin) {
    auto* window = BuildConfetti(nullptr);
    auto* confetti = window->GetComponent<Window_Confetti>();
    // Ten frames are 0.17 s, several times the longest wait between bursts, so the empty list is
    // due to canSpawn being off.
    Frames(10);
    EXPECT_TRUE(confetti->confettiList.empty());
    confetti->canSpawn = true;
    Frames(3);  // the next burst is at most 0.033 s away
    EXPECT_FALSE(confetti->confettiList.empty());
}
