/*
 * Builds small object trees, moves the engine on by hand in frames of a chosen length, and
 * compares the calls, counters or values that come out. Engine state is global, so the fixture
 * resets Context before and after a case, and tests that walk a table start afresh for each row.
 * Objects belong to the engine: a destroyed one lives until the end of its frame, after which only
 * a Handle may be asked about it. Scenes are builder functions registered by name, run at once by
 * LoadSceneNow or in a later frame after LoadScene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/Context.h"
#include "platform/Coroutine.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Services.h"
#include "platform/Settings.h"
#include "platform/Tween.h"
#include "platform/Widgets.h"

using namespace engine;

namespace {

// Shared by the recorders in call order, so it shows the order between objects too.
std::vector<std::string> gCalls;

// Records every lifecycle call as "<object>.<call>".
class Recorder : public Component {
public:
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        // Runs after the note, so whatever the hook sets off is logged behind this Update. An
        // empty std::function would throw if called.
        if (onUpdate) onUpdate();
    }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }
    std::function<void()> onUpdate;

private:
    // Nothing tells two recorders on one object apart: both write the same line, which the "a
    // component added" row below relies on.
    void Note(const char* what) { gCalls.push_back(gameObject()->name + "." + what); }
};

class EngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        gCalls.clear();
    }
    void TearDown() override {
        // Needed after the body as well: objects left in the tree may hold callbacks with
        // references to its dead locals, and tests without this fixture do not run SetUp.
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
    }
    static void Frames(int n, double dt = 1.0 / 60) {
        for (int i = 0; i < n; ++i) Engine::Step(dt);
    }
};

TEST_F(EngineTest, SceneLoadCallsAwakeForAllThenEnableForAllThenStartBeforeFirstUpdate) {
    SceneManager::Register("s", [] {
        auto* a = GameObject::Create("A");
        a->AddComponent<Recorder>();
        auto* b = GameObject::Create("B", a);
        b->AddComponent<Recorder>();
        auto* hidden = GameObject::Create("H");
        hidden->AddComponent<Recorder>();
        // Switched off inside the builder, after its component was added. H.Awake is missing from
        // the expected list, so Awake waits until the builder has returned and skips what is
        // inactive by then.
        hidden->SetActive(false);
    });
    Engine::LoadSceneNow("s");
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Awake", "B.Awake", "A.OnEnable", "B.OnEnable"}));
    gCalls.clear();
    Frames(1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Start", "B.Start", "A.Update", "B.Update"}));

    // An inactive object wakes only when first activated.
    gCalls.clear();
    Engine::Find("H")->SetActive(true);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"H.Awake", "H.OnEnable"}));
}

TEST_F(EngineTest, DestroyingASiblingDuringUpdateIsDeferredToTheEndOfTheFrame) {
    SceneManager::Register("s", [] {
        auto* root = GameObject::Create("root");
        for (const char* n : {"A", "B", "C"}) GameObject::Create(n, root)->AddComponent<Recorder>();
    });
    Engine::LoadSceneNow("s");
    Frames(1);
    Handle<GameObject> b = Engine::Find("B")->handle();
    Handle<GameObject> c = Engine::Find("C")->handle();
    // A comes first in tree order, so B and C are destroyed while their own updates are still
    // ahead.
    Engine::Find("A")->GetComponent<Recorder>()->onUpdate = [&] {
        Destroy(b.get());
        Destroy(c.get());
    };
    gCalls.clear();
    Frames(1);
    // Both siblings still got this frame's update; they were torn down after it.
    EXPECT_EQ(gCalls, (std::vector<std::string>{"A.Update", "B.Update", "C.Update", "B.OnDisable", "B.OnDestroy",
                                                "C.OnDisable", "C.OnDestroy"}));
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);
    EXPECT_EQ(Engine::Find("root")->childCount(), 1);
}

// The frame keeps its list of active components between frames; every change of the tree's
// shape made between two frames shows in the next frame's calls, in tree order.
TEST_F(EngineTest, EveryChangeOfTheTreeShowsInTheNextFramesUpdates) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::vector<std::string> updates;
    };
    // The table is filled before a row's tree exists, so objects are looked up by name when the
    // change runs.
    auto find = [](const char* n) { return Engine::Find(n); };
    // Each row starts from root R with children A, B, C, then root X: A, B, C, X. In the last row
    // R moves behind X, because kept roots are updated after the scene's own.
    const std::vector<Case> cases = {
        {"reorder", [&] { find("C")->SetAsFirstSibling(); }, {"C", "A", "B", "X"}},
        {"deactivate", [&] { find("B")->SetActive(false); }, {"A", "C", "X"}},
        {"deactivated and activated again",
         [&] {
             find("B")->SetActive(false);
             // This frame runs with B off, so the kept list is made without it and turning B on
             // has to put it back in the middle.
             Frames(1);
             find("B")->SetActive(true);
         },
         {"A", "B", "C", "X"}},
        {"activated after a change made while it was off",
         [&] {
             find("B")->SetActive(false);
             find("C")->SetAsFirstSibling();
             Frames(1);
             find("B")->SetActive(true);
         },
         {"C", "A", "B", "X"}},
        {"two off when the list was made, turned on the other way round",
         [&] {
             find("A")->SetActive(false);
             find("B")->SetActive(false);
             // C is last already, so the order stays A, B, C. Turning B on before A must not leave
             // B in front.
             find("C")->SetAsLastSibling();
             Frames(1);
             find("B")->SetActive(true);
             find("A")->SetActive(true);
         },
         {"A", "B", "C", "X"}},
        {"the last root off when the list was made, turned on",
         [&] {
             find("X")->SetActive(false);
             find("C")->SetAsFirstSibling();
             Frames(1);
             find("X")->SetActive(true);
         },
         {"C", "A", "B", "X"}},
        {"a child turned on, then its parent, both off when the list was made",
         [&] {
             auto* h = GameObject::Create("H", find("R"));
             h->AddComponent<Recorder>();
             GameObject::Create("K", h)->AddComponent<Recorder>();
             h->SetActive(false);
             // K is now off in its own right as well as through H, so it needs both activations
             // below.
             find("K")->SetActive(false);
             Frames(1);
             find("K")->SetActive(true);
             h->SetActive(true);
         },
         {"A", "B", "C", "H", "K", "X"}},
        {"activated while its parent is off, then the parent",
         [&] {
             find("B")->SetActive(false);
             find("C")->SetAsFirstSibling();
             Frames(1);
             find("R")->SetActive(false);
             // R is off, so this leaves B without updates for now; turning R on then brings back
             // C, A and B together.
             find("B")->SetActive(true);
             Frames(1);
             find("R")->SetActive(true);
         },
         {"C", "A", "B", "X"}},
        {"reparent under an inactive object",
         [&] {
             auto* holder = GameObject::Create("H");
             holder->SetActive(false);
             find("A")->SetParent(holder);
         },
         {"B", "C", "X"}},
        {"a root becomes a child", [&] { find("X")->SetParent(find("R"), 0); }, {"X", "A", "B", "C"}},
        {"a component added", [&] { find("B")->AddComponent<Recorder>(); }, {"A", "B", "B", "C", "X"}},
        {"an object made",
         [&] { GameObject::Create("D", find("R"))->AddComponent<Recorder>(); },
         {"A", "B", "C", "D", "X"}},
        {"an object destroyed", [&] { Destroy(find("A")); }, {"B", "C", "X"}},
        {"a root kept across scenes", [&] { DontDestroyOnLoad(find("R")); }, {"X", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        SceneManager::Register("s", [] {
            auto* root = GameObject::Create("R");
            for (const char* n : {"A", "B", "C"}) GameObject::Create(n, root)->AddComponent<Recorder>();
            GameObject::Create("X")->AddComponent<Recorder>();
        });
        Engine::LoadSceneNow("s");
        Frames(2);
        c.change();
        Frames(1);  // a destroyed object still has this frame
        // Drops what the change itself caused, such as Awake, OnEnable and the last update of a
        // destroyed object.
        gCalls.clear();
        Frames(1);
        std::vector<std::string> updates;
        // Keeps updates and cuts the suffix of 7 characters: "A.Update" has 8, ends in ".Update"
        // and gives "A", while "B.OnEnable" is dropped.
        for (const std::string& call : gCalls)
            if (call.size() > 7 && call.compare(call.size() - 7, 7, ".Update") == 0)
                updates.push_back(call.substr(0, call.size() - 7));
        EXPECT_EQ(updates, c.updates);
    }
}

TEST_F(EngineTest, WeakReferencesReadEmptyOnceTheTargetIsGone) {
    auto* g = GameObject::Create("g");
    auto* rec = g->AddComponent<Recorder>();
    Handle<GameObject> hg = g->handle();
    Handle<Recorder> hc = rec->Self<Recorder>();
    // Marks the object at once but frees it only at the end of the frame, so `g` may still be read
    // until Frames runs.
    Destroy(g);
    EXPECT_TRUE(hg) << "still there until the end of the frame";
    EXPECT_TRUE(g->destroyed());
    Frames(1);
    EXPECT_FALSE(hg);
    EXPECT_FALSE(hc);
    EXPECT_EQ(hc.get(), nullptr);
    EXPECT_EQ(Engine::Find("g"), nullptr);
}

// Has no end of its own and stops only when the scheduler drops it. `counter` is a raw pointer and
// must outlive the run. At 1/60 s a frame, a wait of 0.1 s takes 6 frames.
Coroutine Tick(int* counter) {
    for (;;) {
        co_await WaitForSeconds(0.1);
        ++*counter;
    }
}

class Owner : public Component {};

TEST_F(EngineTest, SequencesAndDelayedCallsEndWithTheirOwner) {
    auto* g = GameObject::Create("g");
    auto* o = g->AddComponent<Owner>();
    int ticks = 0, calls = 0;
    StartCoroutine(o, Tick(&ticks));
    o->InvokeRepeating(
        "count", [&] { ++calls; }, 0.1, 0.1);
    // Due long after the owner is gone. Adding 100 makes a stray call stand out from the repeating
    // ones.
    o->Invoke(
        "late", [&] { calls += 100; }, 5.0);
    Frames(60);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(calls, 10);
    Destroy(g);
    Frames(600);
    EXPECT_EQ(ticks, 10);
    EXPECT_EQ(calls, 10);
}

TEST_F(EngineTest, SequencesOfAReplacedSceneNeverRunAgainWhilePersistentOnesGoOn) {
    // Static because the scene builders capture nothing. They keep their values between runs in
    // one process, so they are zeroed by hand.
    static int sceneTicks, keptTicks;
    sceneTicks = keptTicks = 0;
    SceneManager::Register("one", [] {
        auto* o = GameObject::Create("scene")->AddComponent<Owner>();
        StartCoroutine(o, Tick(&sceneTicks));
        auto* k = GameObject::Create("kept");
        DontDestroyOnLoad(k);
        StartCoroutine(k->AddComponent<Owner>(), Tick(&keptTicks));
    });
    SceneManager::Register("two", [] { GameObject::Create("other"); });
    Engine::LoadSceneNow("one");
    Frames(30);
    SceneManager::LoadScene("two");
    Frames(1);
    const int atSwitch = sceneTicks;
    Frames(60);
    EXPECT_EQ(SceneManager::GetActiveScene().name, "two");
    EXPECT_EQ(sceneTicks, atSwitch);
    // Both sequences started together, so the kept one stood near `atSwitch`; 60 frames add about
    // 10 ticks, and 9 leaves room for where the switch fell between two.
    EXPECT_GE(keptTicks, atSwitch + 9);
    EXPECT_NE(Engine::Find("kept"), nullptr);
    EXPECT_EQ(Engine::Find("scene"), nullptr);
}

Coroutine Inner(std::vector<double>* at) {
    co_await WaitForSeconds(0.5);
    at->push_back(Time::time);
}
Coroutine Outer(std::vector<double>* at) {
    // Outer goes on in the frame in which Inner ends. Only NextFrame costs a frame, giving 0.5 +
    // 0.05 = 0.55; a handover that took one too would give 0.6.
    co_await Inner(at);
    co_await NextFrame();
    at->push_back(Time::time);
}

TEST_F(EngineTest, NestedSequencesResumeAtTheirVirtualTimes) {
    auto* o = GameObject::Create("g")->AddComponent<Owner>();
    std::vector<double> at;
    StartCoroutine(o, Outer(&at));
    Frames(40, 0.05);
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[0], 0.5, 1e-9);
    EXPECT_NEAR(at[1], 0.55, 1e-9);
}

class FixedCounter : public Component {
public:
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
};

TEST_F(EngineTest, FixedStepRunsFiftyTimesASecondWhateverTheFrameRate) {
    for (double dt : {1.0 / 60, 1.0 / 30, 0.1}) {
        // Starts fixed time afresh, so a remainder from one frame rate does not count towards the
        // next.
        Engine::Reset();
        auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
        // One second of frames. 1.0 / dt may come out just below a whole number, and a plain cast
        // would then lose a frame.
        Frames(static_cast<int>(std::lround(1.0 / dt)), dt);
        EXPECT_NEAR(f->fixed, 50, 1) << "dt " << dt;
    }
}

// A stalled frame catches up a bounded stretch of fixed steps and leaves no backlog.
TEST_F(EngineTest, ALongFrameCatchesUpAtMostMaximumDeltaTimeOfFixedSteps) {
    // With steps of 0.02 s, a frame of 0.3 s gives 15. A 10 s frame is cut to the maximum: 16
    // steps by default, 500 when 10 s are allowed. A maximum below one step still lets one run.
    struct Case {
        double maximum, frame;
        int firstFrame;
    };
    for (Case c : {Case{Time::kDefaultMaximumDeltaTime, 10.0, 16},
                   {Time::kDefaultMaximumDeltaTime, 0.3, 15},
                   {10.0, 10.0, 500},
                   {0.001, 0.1, 1}}) {
        engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
        Time::maximumDeltaTime = c.maximum;
        auto* f = GameObject::Create("f")->AddComponent<FixedCounter>();
        Frames(1, c.frame);
        EXPECT_EQ(f->fixed, c.firstFrame) << "frame " << c.frame << " s, maximum " << c.maximum;
        // Worth exactly one fixed step; a backlog from the long frame would add more.
        Frames(1, 0.02);
        EXPECT_EQ(f->fixed, c.firstFrame + 1) << "frame " << c.frame << " s, maximum " << c.maximum;
    }
    engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
    EXPECT_EQ(Time::maximumDeltaTime, Time::kDefaultMaximumDeltaTime);
}

class Sequencer : public Component {
public:
    int steps = 0;
    // Works on the component through `this`, so it must not be resumed after the component is
    // gone.
    Coroutine Run() {
        for (;;) {
            co_await WaitForSeconds(0.1);
            ++steps;
        }
    }
};

// Everything a case can leave behind is gone after the one reset.
TEST(Context, OneResetClearsTheTreeSchedulersStoreClockGeneratorAndStandIns) {
    engine::Context::Reset({.clock = 1000.0, .seed = 5, .captureLog = true});
    // Drawn straight after seeding, as is the one compared with it below; an earlier draw on
    // either side would shift the sequence.
    const int firstDraw = Random::Range(0, 1'000'000);
    auto* g = GameObject::Create("g");
    g->AddComponent<Image>();
    auto* seq = g->AddComponent<Sequencer>();
    const CoroutineId sequence = StartCoroutine(seq, seq->Run());
    Tween::Fade(g, 0, 10);
    Settings::SetInt("left", 1);
    StandInControls::Get().iapInitOk = false;
    Log::Info("before");
    Clock::Advance(50);
    for (int i = 0; i < 3; ++i) Engine::Step(1.0 / 60);
    // Guards the test itself: without a running tween here, the count of 0 below would prove
    // nothing.
    ASSERT_EQ(Tween::ActiveCount(), 1);

    engine::Context::Reset({.clock = 1000.0, .seed = 5, .captureLog = true});
    EXPECT_TRUE(Engine::SceneRoots().empty());
    EXPECT_EQ(Tween::ActiveCount(), 0);
    EXPECT_EQ(Time::frameCount, 0);
    EXPECT_FALSE(Settings::HasKey("left"));
    EXPECT_TRUE(StandInControls::Get().iapInitOk);
    EXPECT_FALSE(Log::Contains("before"));
    EXPECT_EQ(Clock::UnixSeconds(), 1000);
    EXPECT_EQ(Random::Range(0, 1'000'000), firstDraw);
    EXPECT_FALSE(IsCoroutineRunning(sequence));
    engine::Context::Reset({.clock = std::nullopt, .seed = std::nullopt, .captureLog = false});
}

TEST(Ease, BounceOutFollowsTheStandardCurve) {
    struct Case {
        float t, v;
    };
    // The inner points fall on different arcs of the curve, which change at 1/2.75, 2/2.75 and
    // 2.5/2.75. For t = 0.2 the first arc gives 7.5625 * 0.04 = 0.3025.
    for (Case c : {Case{0, 0}, {0.2f, 0.3025f}, {0.5f, 0.765625f}, {0.8f, 0.94f}, {1, 1}})
        EXPECT_NEAR(Evaluate(Ease::OutBounce, c.t), c.v, 1e-5) << "t=" << c.t;
    EXPECT_NEAR(Evaluate(Ease::OutQuad, 0.5f), 0.75f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::SmoothStep, 0.25f), 0.15625f, 1e-6);
    EXPECT_NEAR(Evaluate(Ease::Linear, 0.3f), 0.3f, 1e-6);
}

TEST_F(EngineTest, TweensReachTheirEndValuesAfterDelayAndCallBackOnce) {
    auto* g = GameObject::Create("g");
    g->AddComponent<Image>()->color = Color::White();
    int started = 0, completed = 0;
    // Ends at 0.5 + 1.0 = 1.5 s, which is frame 90; the 95 frames run below go past it.
    Tween::MoveAnchored(g, {100, 50}, 1.0f)->SetDelay(0.5f)->OnStart([&] { ++started; })->OnComplete([&] {
        ++completed;
    });
    // Linear, so the angle is half of 90 after 15 frames, or 0.25 s.
    Tween::Rotate(g, 90, 0.5f)->SetEase(Ease::Linear);
    Tween::Fade(g, 0.25f, 0.5f);
    Frames(15);  // 0.25 s: the move has not started
    EXPECT_EQ(started, 0);
    EXPECT_EQ(g->transform.anchoredPosition, (Vec2{0, 0}));
    EXPECT_NEAR(g->transform.rotation, 45, 0.01);
    Frames(80);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(completed, 1);
    EXPECT_FLOAT_EQ(g->transform.anchoredPosition.x, 100);
    EXPECT_FLOAT_EQ(g->transform.anchoredPosition.y, 50);
    EXPECT_FLOAT_EQ(g->transform.rotation, 90);
    EXPECT_FLOAT_EQ(g->GetComponent<Image>()->color.a, 0.25f);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

TEST_F(EngineTest, ATweenDiesWithItsTarget) {
    auto* g = GameObject::Create("g");
    int completed = 0;
    Tween::Scale(g, 2.0f, 1.0f)->OnComplete([&] { ++completed; });
    Frames(10);
    Destroy(g);
    Frames(120);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(Tween::ActiveCount(), 0);
}

// A long-lived service as the game writes them: the first becomes the instance
// and survives loads, a later copy destroys itself.
class Service : public Component {
public:
    // Static and so shared by tests, but a handle, so it reads empty by itself once the service it
    // named is destroyed.
    static Handle<Service> _instance;
    int generation = 0;
    void Awake() override {
        if (_instance && _instance.get() != this) {
            Destroy(gameObject());
            // Destroy takes effect only at the end of the frame; going on would make this copy the
            // instance and keep it across loads.
            return;
        }
        _instance = Self<Service>();
        DontDestroyOnLoad(gameObject());
    }
};
Handle<Service> Service::_instance;

TEST_F(EngineTest, ADuplicateServiceDestroysItselfAcrossASceneLoad) {
    static int built;
    built = 0;
    // Set once AddComponent has returned: scene "one" makes generation 1 and scene "two" makes 2,
    // so the number tells which survived.
    auto scene = [] { GameObject::Create("Service")->AddComponent<Service>()->generation = ++built; };
    SceneManager::Register("one", scene);
    SceneManager::Register("two", scene);
    Engine::LoadSceneNow("one");
    Frames(1);
    SceneManager::LoadScene("two");
    Frames(2);
    ASSERT_TRUE(Service::_instance);
    EXPECT_EQ(Service::_instance->generation, 1);
    int services = 0;
    for (auto* r : Engine::AllRoots()) services += static_cast<int>(r->GetComponentsInChildren<Service>().size());
    EXPECT_EQ(services, 1);
    Engine::Reset();
    EXPECT_FALSE(Service::_instance) << "the instance reads empty once its object is gone";
}

// Pointer routing: the topmost receiver takes the press; a button clicks on
// release over itself while interactable.
class PointerTest : public EngineTest {
protected:
    // Covers 100 units to either side of `pos` and 50 above and below. Buttons made later lie on
    // top. The listener keeps the raw `clicks`, which must outlive presses on the button.
    Button* MakeButton(const std::string& name, Vec2 pos, int* clicks) {
        auto* g = GameObject::Create(name, nullptr, pos, {200, 100});
        g->AddComponent<Image>();
        auto* b = g->AddComponent<Button>();
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
    // Objects are placed from the centre of a 1920 x 1080 canvas, while pointer positions count
    // from its corner: {-700, 0} becomes {260, 540}.
    static Vec2 Canvas(Vec2 fromCentre) { return Vec2{960, 540} + fromCentre; }
};

TEST_F(PointerTest, ButtonStateTable) {
    struct Case {
        const char* what;
        bool interactable;
        Vec2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {"press and release inside", true, {0, 0}, {10, 10}, 1},
        {"dragged off before release", true, {0, 0}, {300, 0}, 0},
        {"not interactable", false, {0, 0}, {0, 0}, 0},
        {"pressed outside, released inside", true, {300, 0}, {0, 0}, 0},
    };
    for (const auto& c : cases) {
        // Removes the earlier row's button, which would lie at the same spot and hold a pointer to
        // a counter that is gone.
        Engine::Reset();
        int clicks = 0;
        MakeButton("b", {0, 0}, &clicks)->interactable = c.interactable;
        Engine::PointerDown(Canvas(c.down));
        Engine::PointerUp(Canvas(c.up));
        EXPECT_EQ(clicks, c.clicks) << c.what;
    }
}

TEST_F(PointerTest, ACoveredButtonIsNotReachedAndTheTopmostOneIs) {
    int under = 0, over = 0;
    MakeButton("under", {0, 0}, &under);
    auto* blocker = GameObject::Create("blocker", nullptr, {0, 0}, {1920, 1080});
    // An Image without a handler still takes the press, even at half opacity.
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    MakeButton("over", {400, 0}, &over);
    EXPECT_EQ(Engine::Raycast(Canvas({0, 0})), nullptr) << "the blocker takes the press but handles nothing";
    Engine::PointerDown(Canvas({0, 0}));
    Engine::PointerUp(Canvas({0, 0}));
    Engine::PointerDown(Canvas({400, 0}));
    Engine::PointerUp(Canvas({400, 0}));
    EXPECT_EQ(under, 0);
    EXPECT_EQ(over, 1);
    blocker->SetActive(false);
    Engine::PointerDown(Canvas({0, 0}));
    Engine::PointerUp(Canvas({0, 0}));
    EXPECT_EQ(under, 1);
}

TEST_F(PointerTest, ABlockingPanelTakesPressesOnTheWholeScreenButLetsItsOwnAndLaterOnesThrough) {
    int under = 0, inside = 0, later = 0;
    MakeButton("under", {-700, 0}, &under);
    // A small panel, far from the button under it: it still blocks.
    auto* popup = GameObject::Create("popup", nullptr, {300, 0}, {400, 300});
    auto* panel = popup->AddComponent<BlockingPanel>();
    Button* close = MakeButton("close", {0, 0}, &inside);
    // Keeps the position relative to the parent: {0, 0} now means the popup's centre, {300, 0} on
    // the canvas, where the second press lands.
    close->gameObject()->SetParent(popup);
    MakeButton("later", {700, 300}, &later);
    for (Vec2 p : {Vec2{-700, 0}, Vec2{300, 0}, Vec2{700, 300}}) {
        Engine::PointerDown(Canvas(p));
        Engine::PointerUp(Canvas(p));
    }
    EXPECT_EQ(under, 0);
    EXPECT_EQ(inside, 1);
    EXPECT_EQ(later, 1);
    // RaycastTop names what took the press, here far outside the popup, which spans x from 100 to
    // 500.
    EXPECT_EQ(Engine::RaycastTop(Canvas({-700, 0})), popup);
    panel->SetEnabled(false);
    EXPECT_EQ(Engine::Raycast(Canvas({-700, 0})), Engine::Find("under"));
}

TEST_F(PointerTest, TheBackKeyClosesTheTopmostPanelThenCallsTheScenesHandler) {
    int backs = 0, lowerClosed = 0, upperClosed = 0;
    GameObject::Create("scene")->AddComponent<BackKeyHandler>()->onBack.AddListener([&] { ++backs; });
    EXPECT_TRUE(Engine::Back());
    EXPECT_EQ(backs, 1);
    // Each panel made covers the ones before it. Its close button both counts and hides the panel,
    // so the next Back finds the one below.
    auto panel = [this](const std::string& name, int* closed) {
        auto* g = GameObject::Create(name, nullptr, {0, 0}, {400, 300});
        auto* p = g->AddComponent<BlockingPanel>();
        Button* b = MakeButton(name + "Close", {0, 0}, closed);
        b->gameObject()->SetParent(g);
        b->onClick.AddListener([g] { g->SetActive(false); });
        p->closeButton = b->Self<Button>();
        return p;
    };
    panel("lower", &lowerClosed);
    auto* upper = panel("upper", &upperClosed);
    Engine::Back();
    EXPECT_EQ(upperClosed, 1);
    EXPECT_EQ(lowerClosed, 0);
    Engine::Back();
    EXPECT_EQ(lowerClosed, 1);
    EXPECT_EQ(backs, 1);
    // A panel whose close control is off (a purchase being asked) keeps the key.
    upper->gameObject()->SetActive(true);
    upper->closeButton->interactable = false;
    // Back reports the key as used although nothing was clicked or passed on to the scene.
    EXPECT_TRUE(Engine::Back());
    EXPECT_EQ(upperClosed, 1);
    EXPECT_EQ(backs, 1);
    upper->gameObject()->SetActive(false);
    Engine::Back();
    EXPECT_EQ(backs, 2);
}

TEST_F(EngineTest, RectsFollowAnchorsPivotAndParentScale) {
    auto* parent = GameObject::Create("p", nullptr, {0, 0}, {400, 200});
    parent->transform.localScale = {2, 2};
    auto* child = GameObject::Create("c", parent);
    // Stretched along the parent's bottom edge: sizeDelta.x of 0 keeps the full width, and the
    // height of 50 becomes 100 at scale 2.
    child->transform.anchorMin = {0, 0};
    child->transform.anchorMax = {1, 0};
    child->transform.pivot = {0.5f, 0};
    child->transform.sizeDelta = {0, 50};
    const Rect r = child->WorldRect();
    // Parent spans 560..1360 x 340..740 at scale 2; the child is its bottom strip.
    EXPECT_NEAR(r.x, 560, 1e-3);
    EXPECT_NEAR(r.w, 800, 1e-3);
    EXPECT_NEAR(r.y, 340, 1e-3);
    EXPECT_NEAR(r.h, 100, 1e-3);
    // Places the pivot 260 above the parent's bottom at 340; divided by the scale of 2 that is an
    // anchored y of 130.
    child->SetWorldPosition({960, 600});
    EXPECT_NEAR(child->WorldPosition().y, 600, 1e-3);
    EXPECT_NEAR(child->transform.anchoredPosition.y, 130, 1e-3);
}

}  // namespace
