/*
 * Pins down how event channels call, add and drop their listeners. Handlers write into a shared
 * list or count their calls, and the tests compare that with what is expected. Local Channel
 * objects show the rules for order, nesting and removal, while components on the EventManager
 * channels show what enabling, disabling, destroying and scene changes do to a registration.
 * Register pairs with a Remove by owner, Listen ties the registration to the component's enabled
 * state, and Connect hands back a Connection that cuts one registration.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTestSupport.h"
#include "core/EventManager.h"

namespace {
// Shared by handlers of several tests, so SetUp empties it, and a test that compares it twice
// clears it in between.
std::vector<std::string> gHeard;

// Follows the listener rule: registers when enabled, removes when disabled.
class Listener : public engine::Component {
public:
    void OnEnable() override {
        EventManager::Credits::OnBetPlaced.Register(this, &Listener::OnBetPlaced);
        EventManager::Game::OnGameStart.Register(this, &Listener::OnGameStart);
    }
    void OnDisable() override {
        EventManager::Credits::OnBetPlaced.Remove(this, &Listener::OnBetPlaced);
        EventManager::Game::OnGameStart.Remove(this, &Listener::OnGameStart);
    }
    void OnBetPlaced(std::int64_t o, std::int64_t n) {
        gHeard.push_back(name() + ":" + std::to_string(o) + ">" + std::to_string(n));
    }
    void OnGameStart() { gHeard.push_back(name() + ":start"); }
};

class EventBusTest : public GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        gHeard.clear();
    }
};
}  // namespace

TEST_F(EventBusTest, RaiseWithoutListenersDoesNothing) {
    EventManager::Input::OnDealButtonPressed.Raise();
    EventManager::Credits::OnBetPlaced.Raise(1, 2);
    EXPECT_FALSE(EventManager::Input::OnDealButtonPressed.HasSubscribers());
}

TEST_F(EventBusTest, HandlersRunInRegistrationOrderOnTheListAsItWasWhenTheRaiseBegan) {
    // The addresses of the ints below serve as owner keys; their values are not read.
    Channel<int> ch;
    int a = 0, b = 0, c = 0, late = 0;
    ch.Register(&a, [&](int v) {
        gHeard.push_back("a" + std::to_string(v));
        ch.Register(&late, [&](int) { gHeard.push_back("late"); });  // joins from the next raise
        ch.Remove(&c);                                               // still called in this raise
    });
    ch.Register(&b, [&](int v) { gHeard.push_back("b" + std::to_string(v)); });
    ch.Register(&c, [&](int v) { gHeard.push_back("c" + std::to_string(v)); });
    ch.Raise(1);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"a1", "b1", "c1"}));
    gHeard.clear();
    // Without this, a would run again in the second raise and register late a second time. Since c
    // went during the first raise, b and late remain.
    ch.Remove(&a);
    ch.Raise(2);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"b2", "late"}));
}

TEST_F(EventBusTest, ANestedRaiseFinishesBeforeTheOuterContinues) {
    Channel<> outer, inner;
    int o1 = 0, o2 = 0, i1 = 0;
    outer.Register(&o1, [&] {
        gHeard.push_back("o1");
        inner.Raise();
    });
    outer.Register(&o2, [&] { gHeard.push_back("o2"); });
    inner.Register(&i1, [&] { gHeard.push_back("i1"); });
    // A queued inner raise would give o1, o2, i1 instead.
    outer.Raise();
    EXPECT_EQ(gHeard, (std::vector<std::string>{"o1", "i1", "o2"}));
}

TEST_F(EventBusTest, RemoveTakesOutTheLastMatchingRegistrationOnly) {
    Channel<> ch;
    int x = 0, y = 0;
    ch.Register(&x, [&] { gHeard.push_back("x1"); });
    ch.Register(&y, [&] { gHeard.push_back("y"); });
    ch.Register(&x, [&] { gHeard.push_back("x2"); });
    // The list is x1, y, x2. The last entry owned by x is x2, so x1 keeps its place.
    ch.Remove(&x);
    ch.Raise();
    EXPECT_EQ(gHeard, (std::vector<std::string>{"x1", "y"}));
}

TEST_F(EventBusTest, AComponentEnabledDisabledAndEnabledAgainIsCalledOncePerRaise) {
    auto* go = engine::GameObject::Create("L");
    go->AddComponent<Listener>();
    // OnEnable has run once by now; if OnDisable left its registration behind, switching back on
    // would make two entries.
    go->SetActive(false);
    go->SetActive(true);
    EventManager::Credits::OnBetPlaced.Raise(1000, 900);
    EXPECT_EQ(gHeard, (std::vector<std::string>{"L:1000>900"}));
    EXPECT_EQ(EventManager::Credits::OnBetPlaced.Count(), 1);
}

TEST_F(EventBusTest, AfterASceneChangeOnlyTheNewSceneIsReached) {
    LoadScene("one", [] { engine::GameObject::Create("old")->AddComponent<Listener>(); });
    // Loading the second scene takes down the first, and the old listener's OnDisable removes its
    // registrations.
    LoadScene("two", [] { engine::GameObject::Create("new")->AddComponent<Listener>(); });
    EventManager::Game::OnGameStart.Raise();
    EXPECT_EQ(gHeard, (std::vector<std::string>{"new:start"}));
}

namespace {
// Forgets to remove its registration.
class Forgetful : public engine::Component {
public:
    int calls = 0;
    void OnEnable() override { EventManager::Game::OnGameEnd.Register(this, &Forgetful::Heard); }
    void Heard() { ++calls; }
};
}  // namespace

TEST_F(EventBusTest, AForgottenRegistrationOfADestroyedComponentIsSkipped) {
    auto* go = engine::GameObject::Create("F");
    go->AddComponent<Forgetful>();
    engine::Destroy(go);
    // The frame lets the destroy take effect.
    Frames(1);
    EventManager::Game::OnGameEnd.Raise();  // would reach freed memory if it were called
    // The dead entry is gone although nothing called Remove.
    EXPECT_EQ(EventManager::Game::OnGameEnd.Count(), 0);
}

// A context reset leaves the channels as a fresh process has them, whoever registered.
TEST(EventBusReset, AContextResetEmptiesTheChannels) {
    int token = 0;
    EventManager::Game::OnGameStart.Register(&token, [] {});
    EventManager::Credits::OnBetPlaced.Register(&token, [](std::int64_t, std::int64_t) {});
    // This test has no fixture and the owner is a plain int, so the reset alone has to empty the
    // channels.
    engine::Context::Reset();
    EXPECT_FALSE(EventManager::Game::OnGameStart.HasSubscribers());
    EXPECT_FALSE(EventManager::Credits::OnBetPlaced.HasSubscribers());
}

namespace {
// Registers when enabled and leaves the rest to its connections.
class Connected : public engine::Component {
public:
    int calls = 0;
    // Runs again at each enable, so the cut at disable has to happen or the component would be
    // called twice.
    void OnEnable() override { EventManager::Game::OnGameEnd.Listen(this, &Connected::Heard); }
    void Heard() { ++calls; }
};
}  // namespace

TEST_F(EventBusTest, AListeningComponentIsCutWhenDisabledOrDestroyedAndJoinsOnceWhenEnabledAgain) {
    auto* go = engine::GameObject::Create("C");
    auto* c = go->AddComponent<Connected>();
    auto& channel = EventManager::Game::OnGameEnd;
    struct Step {
        const char* what;
        std::function<void()> act;
        // count is the registrations left after the act; calls is the running total, so enabled,
        // object on and component on expect 1, 2 and 3.
        int count, calls;
    };
    const Step steps[] = {
        {"enabled", [] {}, 1, 1},
        {"object off", [go] { go->SetActive(false); }, 0, 1},
        {"object on", [go] { go->SetActive(true); }, 1, 2},
        {"component off", [c] { c->SetEnabled(false); }, 0, 2},
        {"component on", [c] { c->SetEnabled(true); }, 1, 3},
        {"destroyed",
         [go] {
             engine::Destroy(go);
             Frames(1);
         },
         0, 3},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(channel.Count(), s.count);
        // With no registration there is nothing to raise, and after the destroy c no longer points
        // to a live component, so its calls must not be read.
        if (s.count) {
            channel.Raise();
            EXPECT_EQ(c->calls, s.calls);
        }
    }
}

namespace {
struct Counter {
    int calls = 0;
    void Heard() { ++calls; }
};
}  // namespace

TEST_F(EventBusTest, AConnectionCutsOnlyItsOwnRegistrationAndOutlivesItsChannelSafely) {
    Counter f;
    // Held by pointer so that the channel can be destroyed before the connection to it.
    auto channel = std::make_unique<Channel<>>();
    engine::Connection first = channel->Connect(&f, &Counter::Heard);
    channel->Register(&f, &Counter::Heard);
    // Both entries have the same owner and method. Remove would take the later one; Cut takes the
    // one that Connect made, here the earlier.
    first.Cut();
    channel->Raise();
    EXPECT_EQ(f.calls, 1);
    EXPECT_EQ(channel->Count(), 1);
    engine::Connection late = channel->Connect(&f, &Counter::Heard);
    channel.reset();
    late.Cut();  // the channel is gone: nothing to cut, nothing touched
    EXPECT_FALSE(late.connected());
}
