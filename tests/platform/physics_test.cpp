/*
 * Steps the engine's 2D world frame by frame and checks where objects end up and which contact
 * calls they receive. A dynamic body drives its object's transform, while a kinematic or
 * collider-only one follows it. ContactLog gathers the calls of the objects that carry it into one
 * shared list, which the fixture empties along with the engine reset. Tests step 0.02 s where a
 * frame should be one fixed step, and 1/60 s elsewhere.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Random.h"

using namespace engine;

namespace {

// Writes every trigger and collision call it receives as "<self> <call> <other>:<tag>".
class ContactLog : public Component {
public:
    // One list for all logs, so the order between objects shows. Engine::Reset does not touch it,
    // hence the clear in SetUp.
    static inline std::vector<std::string> lines;
    std::function<void(Collider2D*)> onEnter;
    void OnTriggerEnter2D(Collider2D* o) override {
        Note("enter", o);
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay2D(Collider2D* o) override {
        // Counted instead of written: a line for each step of overlap would swamp the enter and
        // exit lines.
        ++stays;
        (void)o;
    }
    void OnTriggerExit2D(Collider2D* o) override { Note("exit", o); }
    void OnCollisionEnter2D(Collider2D* o) override { Note("hit", o); }
    int stays = 0;

private:
    void Note(const char* what, Collider2D* o) {
        lines.push_back(gameObject()->name + " " + what + " " + o->gameObject()->name + ":" + o->gameObject()->tag);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Reset();
        ContactLog::lines.clear();
    }
    void TearDown() override { Engine::Reset(); }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Step(1.0 / 60);
    }
    static GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, bool trigger) {
        auto* g = GameObject::Create(name, parent, pos, size);
        g->AddComponent<Collider2D>()->isTrigger = trigger;
        return g;
    }
    static Rigidbody2D* Ball(const std::string& name, Vec2 pos, float r) {
        auto* g = GameObject::Create(name, nullptr, pos, {2 * r, 2 * r});
        auto* rb = g->AddComponent<Rigidbody2D>();
        auto* c = g->AddComponent<Collider2D>();
        c->shape = Collider2D::Shape::Circle;
        c->bounciness = 0.3f;
        return rb;
    }
};

// A seeded pile of balls and boxes in a bin: the same seed must give the same
// world, bit for bit, on every run and build.
std::uint64_t RunPile(std::uint64_t seed, int steps) {
    Engine::Reset();
    Random::Seed(seed);
    auto* floor = GameObject::Create("floor", nullptr, {0, -500}, {1800, 40});
    floor->AddComponent<Collider2D>();
    for (float x : {-900.0f, 900.0f})
        GameObject::Create("wall", nullptr, {x, 0}, {40, 1080})->AddComponent<Collider2D>();
    for (int i = 0; i < 60; ++i) {
        // Braces fix the order of evaluation, x before y. As arguments of a plain call the draws
        // could swap between compilers, and the stored hash would not hold.
        const Vec2 p{Random::Range(-800.0f, 800.0f), Random::Range(-200.0f, 500.0f)};
        auto* g = GameObject::Create("item" + std::to_string(i), nullptr, p, {50, 50});
        g->AddComponent<Rigidbody2D>();
        auto* c = g->AddComponent<Collider2D>();
        if (i % 2) c->shape = Collider2D::Shape::Circle;
        c->bounciness = 0.2f;
    }
    for (int i = 0; i < steps; ++i) Engine::Step(0.02);
    return Physics2D::StateHash();
}

TEST_F(PhysicsTest, SeededPileRepeatsExactly) {
    const std::uint64_t first = RunPile(42, 400);
    EXPECT_EQ(first, RunPile(42, 400));
    // Shows that the hash depends on the world; one that ignored it would pass the line above.
    EXPECT_NE(first, RunPile(43, 400));
    // The stored value: a change here means the world no longer replays old runs.
    EXPECT_EQ(first, 3592816353026226083u) << "hash " << first;
}

TEST_F(PhysicsTest, DynamicBodyFallsOntoTheFloorAndDrivesItsObject) {
    GameObject::Create("floor", nullptr, {0, -300}, {1000, 40})
        ->AddComponent<Collider2D>()
        ->gameObject()
        ->AddComponent<ContactLog>();
    auto* rb = Ball("ball", {0, 200}, 30);
    // Both sides carry a log because one contact is reported to both, here to the floor first.
    rb->gameObject()->AddComponent<ContactLog>();
    Frames(180);
    // Resting on the floor's top face (-280), within the solver's slop.
    EXPECT_NEAR(rb->gameObject()->transform.anchoredPosition.y, -250, 2);
    ASSERT_FALSE(ContactLog::lines.empty());
    EXPECT_EQ(ContactLog::lines[0], "floor hit ball:Untagged");
    EXPECT_EQ(ContactLog::lines[1], "ball hit floor:Untagged");
}

TEST_F(PhysicsTest, KinematicBodySwitchedToDynamicStartsAtRestThenFalls) {
    auto* rb = Ball("coin", {0, 300}, 40);
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    Frames(2);
    // Moved by code at speed: a kinematic body follows and stays where it is put.
    for (int i = 0; i < 30; ++i) {
        // 10 units a frame are 600 a second, a speed the body must not keep when it becomes
        // dynamic below.
        rb->gameObject()->transform.anchoredPosition.x += 10;
        Frames(1);
    }
    EXPECT_NEAR(rb->gameObject()->transform.anchoredPosition.x, 300, 0.01);
    EXPECT_NEAR(rb->gameObject()->transform.anchoredPosition.y, 300, 0.01);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    Frames(30);
    EXPECT_NEAR(rb->gameObject()->transform.anchoredPosition.x, 300, 0.5);  // no sideways throw from the slide
    EXPECT_LT(rb->gameObject()->transform.anchoredPosition.y, 200);
}

TEST_F(PhysicsTest, ZeroGravityScaleFloats) {
    auto* rb = Ball("balloon", {0, 0}, 20);
    rb->SetGravityScale(0);
    Frames(60);
    EXPECT_NEAR(rb->gameObject()->transform.anchoredPosition.y, 0, 0.01);
}

TEST_F(PhysicsTest, PinsOnATurningParentEnterAndLeaveTheStopperOncePerPassage) {
    auto* wheel = GameObject::Create("wheel", nullptr, {0, 0}, {800, 800});
    for (int i = 0; i < 4; ++i) {
        auto* piece = GameObject::Create("Piece " + std::to_string(i + 1), wheel, {0, 0}, {800, 800});
        piece->transform.rotation = 90.0f * static_cast<float>(i);
        auto* pin = Box("pinPoint", piece, {0, 380}, {40, 40}, true);
        pin->tag = "PinPoint";
    }
    auto* stopper = Box("stopper", nullptr, {0, 400}, {30, 60}, true);
    auto* log = stopper->AddComponent<ContactLog>();
    Frames(4);
    ASSERT_EQ(ContactLog::lines, (std::vector<std::string>{"stopper enter pinPoint:PinPoint"}));
    EXPECT_GT(log->stays, 0);
    // One full turn at 6 degrees a step: each of the four pins passes once.
    ContactLog::lines.clear();
    for (int i = 0; i < 60; ++i) {
        // A step moves a pin about 380 * 0.105 = 40 units. Pin and stopper overlap over a stretch
        // of 40 + 30 = 70, so a pin cannot jump across between steps.
        wheel->transform.rotation -= 6;
        Engine::Step(0.02);
    }
    int enters = 0, exits = 0;
    for (auto& l : ContactLog::lines) (l.find(" enter ") != std::string::npos ? enters : exits)++;
    // Pin 1 starts inside the stopper. It leaves first, the other three enter and leave, and pin 1
    // is back at 360 degrees, which makes 4 enters and 4 exits.
    EXPECT_EQ(enters, 4);
    EXPECT_EQ(exits, 4);
}

TEST_F(PhysicsTest, ContactsArriveAfterTheStepSoHandlersMayBuildAndDestroyBodies) {
    auto* knife = Box("knife", nullptr, {0, -200}, {20, 120}, true);
    auto* target = Box("target", nullptr, {0, 200}, {200, 200}, false);
    auto* log = knife->AddComponent<ContactLog>();
    log->onEnter = [&](Collider2D* other) {
        // Stick: become a child of what was hit, keeping the place on the canvas.
        const Vec2 at = knife->WorldPosition();
        // SetParent keeps the local position, so the canvas position is taken before it and set
        // again after it.
        knife->SetParent(other->gameObject());
        knife->SetWorldPosition(at);
        Box("debris", nullptr, {500, 0}, {10, 10}, false);
        Destroy(other->gameObject()->FindChild("nothing"));
    };
    // The gap from the knife's tip at -140 to the target's edge at 100 takes 6 moves of 40. The
    // loop must stop on contact, as further moves would then be relative to the target; 20 only
    // bounds a miss.
    for (int i = 0; i < 20 && knife->parent() == nullptr; ++i) {
        knife->transform.anchoredPosition.y += 40;
        Frames(1);
    }
    ASSERT_EQ(knife->parent(), target);
    const Vec2 stuck = knife->WorldPosition();
    // The stuck knife turns with its new parent; its collider follows it there.
    target->transform.rotation = 180;
    Frames(2);
    // Half a turn mirrors the knife through the target's centre, so its y becomes 2 * centre - y.
    EXPECT_NEAR(knife->WorldPosition().y, 2 * target->WorldPosition().y - stuck.y, 0.1);
    bool found = false;
    // Looks for the collider itself, not the object: the mean of an outline's corners is its
    // centre, and among these boxes only the knife is a trigger.
    for (auto& o : Physics2D::ColliderOutlines()) {
        float cy = 0;
        for (auto p : o.points) cy += p.y / static_cast<float>(o.points.size());
        if (o.trigger && std::abs(cy - knife->WorldPosition().y) < 1) found = true;
    }
    EXPECT_TRUE(found);
    EXPECT_EQ(ContactLog::lines.front(), "knife enter target:Untagged");
}

TEST_F(PhysicsTest, DisablingATriggerEndsItsContactAndDestroyingItForgetsIt) {
    auto* area = Box("area", nullptr, {0, 0}, {100, 100}, true);
    area->AddComponent<ContactLog>();
    auto* thing = Box("thing", nullptr, {0, 0}, {20, 20}, false);
    thing->tag = "Slot01";
    Frames(2);
    thing->SetActive(false);
    Frames(2);
    EXPECT_EQ(ContactLog::lines, (std::vector<std::string>{"area enter thing:Slot01", "area exit thing:Slot01"}));
    thing->SetActive(true);
    Frames(2);
    Destroy(thing);
    Frames(3);
    // Enter, exit and the second enter. Destroying a touching object adds no exit line, unlike
    // switching it off.
    EXPECT_EQ(ContactLog::lines.size(), 3u);
    EXPECT_EQ(Physics2D::BodyCount(), 1);
}

}  // namespace

namespace {
TEST_F(PhysicsTest, AnImpulseGivenBeforeTheBodyExistsMovesItByItsMass) {
    auto* rb = Ball("toss", {0, 0}, 40);
    rb->SetGravityScale(0);
    // No step has run, so there is no body to push yet; the impulse has to be held until the body
    // is made.
    rb->AddImpulse({100, 0});
    // One step without gravity leaves impulse / mass as the whole velocity.
    Engine::Step(0.02);
    ASSERT_GT(rb->mass(), 0);
    EXPECT_NEAR(rb->velocity().x, 100 / rb->mass(), 0.01);
}
}  // namespace
