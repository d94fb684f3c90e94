#pragma once
#include <cstdint>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Math.h"

// 2D physics on the canvas. Positions, sizes and velocities are in canvas
// units (y up) and angles in degrees; the world itself runs in metres at a
// fixed scale. The world steps once per fixed step, after the components'
// FixedUpdate, and is never touched from inside its own step: bodies are built
// and removed between steps, and contacts are delivered after the step.
//
// A collider hangs on an object. With a Rigidbody2D on the same object the
// collider is a shape of that body; otherwise it gets a body of its own that
// follows its object wherever the object or any parent moves, turns or is
// reparented to (moved by velocity, so it pushes what it meets, and jumps on
// a teleport). A dynamic body drives its object instead; moving such an object
// from code teleports the body.
namespace engine {

enum class RigidbodyType2D { Dynamic, Kinematic, Static };

class Rigidbody2D : public Component {
public:
    RigidbodyType2D bodyType() const { return type_; }
    // Switching a kinematic body to dynamic starts it at rest, whatever the
    // speed its object was moved at.
    void SetBodyType(RigidbodyType2D type);
    float gravityScale() const { return gravityScale_; }
    void SetGravityScale(float s);
    bool fixedRotation = false;
    float linearDamping = 0;
    float angularDamping = 0.05f;
    bool bullet = false;  // continuous collision against other moving bodies

    Vec2 velocity() const;  // canvas units per second
    void SetVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second
    void SetAngularVelocity(float degreesPerSecond);
    // Impulse in kg x canvas units per second, at the body's centre.
    void AddImpulse(Vec2 impulse);
    float mass() const;
    bool IsAwake() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class Collider2D;
    RigidbodyType2D type_ = RigidbodyType2D::Dynamic;
    float gravityScale_ = 1;
    void* body_ = nullptr;  // b2Body, kept out of the header
    Vec2 pendingVelocity_{};
    float pendingAngular_ = 0;
    Vec2 pendingImpulse_{};
    bool hasPendingVelocity_ = false, hasPendingAngular_ = false;
    Vec2 writtenPos_{};
    float writtenAngle_ = 0;
    std::uint64_t id_ = 0;
};

class Collider2D : public Component {
public:
    enum class Shape { Box, Circle, Polygon };
    Shape shape = Shape::Box;
    Vec2 size{0, 0};           // box; zero takes the object's rect size
    float radius = 0;          // circle; zero takes half the shorter side of the rect
    std::vector<Vec2> points;  // polygon, convex, counter-clockwise, 3 to 8 points
    Vec2 offset{0, 0};         // in the object's local space, from its pivot
    bool isTrigger = false;
    float density = 1;  // kg per square metre
    float friction = 0.4f;
    float bounciness = 0;

    // Rebuilds the shape after its fields change at run time.
    void Refresh() { dirty_ = true; }
    Rigidbody2D* attachedRigidbody() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Physics2D;
    friend class Rigidbody2D;
    void* fixture_ = nullptr;  // b2Fixture
    void* ownBody_ = nullptr;  // b2Body of a collider without a Rigidbody2D
    Rigidbody2D* builtOn_ = nullptr;
    Vec2 builtScale_{1, 1};
    bool dirty_ = true;
    std::uint64_t id_ = 0;
};

class Physics2D {
public:
    static constexpr float kPixelsPerMetre = 100;
    // Canvas units per second squared; 9.81 m/s^2 downwards unless set.
    static void SetGravity(Vec2 g);
    static Vec2 gravity();
    // Draws the colliders' outlines when the canvas is rendered (a developer aid).
    static bool drawColliders;

    // The world's step, called by the engine once per fixed step.
    static void Step(float dt);
    // Clears the world and every registration; the headless start state.
    static void Reset();

    // A hash of every body's position, angle and velocities, in creation order,
    // to check that seeded runs repeat exactly.
    static std::uint64_t StateHash();
    static int BodyCount();
    // Outlines of the enabled colliders on the canvas, for drawing.
    struct Outline {
        std::vector<Vec2> points;  // closed polygon (circles as 16 points)
        bool trigger = false;
    };
    static std::vector<Outline> ColliderOutlines();
};

}  // namespace engine
