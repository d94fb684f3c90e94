/*
 * Runs a Box2D world beneath the game objects and reports touches to their components. Each step
 * brings bodies and fixtures into line with the objects, advances the world, writes dynamic bodies
 * back to their objects, and only then delivers trigger and contact calls. One static World holds
 * the b2World, weak lists of the components and the trigger pairs of the last step. Components
 * keep raw pointers to Box2D bodies and fixtures, so whatever frees one must also clear those
 * pointers, as OnDisable, OnDestroy and Reset do.
 */
#include "platform/Physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <utility>

#include "platform/EngineInternal.h"
#include "platform/Log.h"

namespace engine {

// A developer's switch: AMBER_DRAW_COLLIDERS=1 outlines every collider on rendered frames.
bool Physics2D::drawColliders = std::getenv("AMBER_DRAW_COLLIDERS") != nullptr;

namespace {

// Canvas units to one Box2D metre. Positions, velocities and impulses are divided by it on the way
// in, and results multiplied on the way out.
constexpr float kScale = Physics2D::kPixelsPerMetre;
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kRadToDeg = 180.0f / 3.14159265358979f;
// A followed object that jumps further than this in one step is put in place
// rather than swept there, so a reset never flings what lies on the way.
constexpr float kTeleportMetres = 1.5f;
// About 69 degrees.
constexpr float kTeleportRadians = 1.2f;

b2Vec2 ToWorld(Vec2 p) { return {p.x / kScale, p.y / kScale}; }
Vec2 ToCanvas(b2Vec2 p) { return {p.x * kScale, p.y * kScale}; }

// Finds the short way round: a body at 350 degrees that follows an object to 10 gets a difference
// of -340, which becomes 20.
float WrapRadians(float a) {
    while (a > b2_pi) a -= 2 * b2_pi;
    while (a < -b2_pi) a += 2 * b2_pi;
    return a;
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic: return b2_dynamicBody;
        case RigidbodyType2D::Kinematic: return b2_kinematicBody;
        case RigidbodyType2D::Static: return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Step stores the Collider2D pointer in the fixture's user data; the cast here must name that same
// type.
Collider2D* ColliderOf(b2Fixture* f) { return reinterpret_cast<Collider2D*>(f->GetUserData().pointer); }

// Solid contacts that began during a step, delivered once the step is over.
class ContactRecorder : public b2ContactListener {
public:
    std::vector<std::pair<std::weak_ptr<Component>, std::weak_ptr<Component>>> begun;
    // Box2D calls this while the world is locked, when bodies can't be created or destroyed, so
    // pairs are only noted. Weak pointers allow for a collider that is gone by the time of
    // delivery.
    void BeginContact(b2Contact* c) override {
        b2Fixture* a = c->GetFixtureA();
        b2Fixture* b = c->GetFixtureB();
        // Sensors are handled by the overlap query in Step instead.
        if (a->IsSensor() || b->IsSensor()) return;
        Collider2D* ca = ColliderOf(a);
        Collider2D* cb = ColliderOf(b);
        if (ca && cb) begun.emplace_back(ca->weak_from_this(), cb->weak_from_this());
    }
};

struct TriggerPair {
    std::weak_ptr<Component> a, b;
};

// The b2World keeps a pointer to the recorder, so a World must stay at its address once Get has
// run.
struct World {
    std::unique_ptr<b2World> world;
    ContactRecorder recorder;
    Vec2 gravity{0, -9.81f * kScale};
    std::vector<std::weak_ptr<Component>> bodies;     // Rigidbody2D, in creation order
    std::vector<std::weak_ptr<Component>> colliders;  // Collider2D, in creation order
    // The trigger pairs that overlapped in the last step, keyed with the smaller id first.
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> touching;
    // Starts at 1 because an id_ of 0 marks a rigidbody that is not registered yet.
    std::uint64_t nextId = 1;

    // Creates the world on first use, with whatever gravity was set before.
    b2World& Get() {
        if (!world) {
            world = std::make_unique<b2World>(ToWorld(gravity));
            world->SetContactListener(&recorder);
        }
        return *world;
    }
};

World& W() {
    static World w;
    return w;
}

// Drops the expired entries from the list and returns owning pointers, so a component can't be
// freed while the caller walks the result. The unchecked cast needs a list that holds only T.
template <class T>
std::vector<std::shared_ptr<T>> Live(std::vector<std::weak_ptr<Component>>& list) {
    std::vector<std::shared_ptr<T>> out;
    out.reserve(list.size());
    list.erase(std::remove_if(list.begin(), list.end(), [](auto& w) { return w.expired(); }), list.end());
    for (auto& w : list)
        if (auto c = w.lock()) out.push_back(std::static_pointer_cast<T>(c));
    return out;
}

b2Body* AsBody(void* p) { return static_cast<b2Body*>(p); }

// The object's pose as the world sees it: the pivot and the summed rotation.
void PoseOf(const GameObject* g, b2Vec2& pos, float& angle) {
    pos = ToWorld(g->WorldPosition());
    angle = g->WorldRotation() * kDegToRad;
}

// Moves a body that follows its object: swept by velocity so that it pushes
// dynamic bodies, or put in place after a jump.
void Follow(b2Body* body, const GameObject* g, float dt) {
    b2Vec2 pos;
    float angle;
    PoseOf(g, pos, angle);
    const b2Vec2 d = pos - body->GetPosition();
    const float da = WrapRadians(angle - body->GetAngle());
    // Static bodies do not move by velocity, and a dt of 0 can't be divided by, so both are put in
    // place like a jump.
    if (body->GetType() == b2_staticBody || d.Length() > kTeleportMetres || std::fabs(da) > kTeleportRadians ||
        dt <= 0) {
        // Adding the difference keeps full turns in the body's angle. A body already in place is
        // not touched.
        if (d.LengthSquared() > 0 || da != 0) body->SetTransform(pos, body->GetAngle() + da);
        body->SetLinearVelocity({0, 0});
        body->SetAngularVelocity(0);
        return;
    }
    // The speed that covers the whole distance in one step: 0.1 m with a dt of 0.02 gives 5 m/s.
    body->SetLinearVelocity({d.x / dt, d.y / dt});
    body->SetAngularVelocity(da / dt);
}

}  // namespace

// ---- Rigidbody2D -------------------------------------------------------------

void Rigidbody2D::SetBodyType(RigidbodyType2D type) {
    const RigidbodyType2D old = type_;
    type_ = type;
    if (auto* b = AsBody(body_)) {
        b->SetType(ToB2(type));
        // The velocity left from following the object would fling the body once it is dynamic.
        // Noting the pose afresh keeps the next Step from taking earlier movement for a new one.
        if (old != RigidbodyType2D::Dynamic && type == RigidbodyType2D::Dynamic) {
            b->SetLinearVelocity({0, 0});
            b->SetAngularVelocity(0);
            writtenPos_ = gameObject()->WorldPosition();
            writtenAngle_ = gameObject()->WorldRotation();
        }
        b->SetAwake(true);
    }
}

void Rigidbody2D::SetGravityScale(float s) {
    gravityScale_ = s;
    if (auto* b = AsBody(body_)) b->SetGravityScale(s);
}

// Before the first Step has made the body, this returns the value waiting to be applied.
Vec2 Rigidbody2D::velocity() const {
    if (auto* b = AsBody(body_)) return ToCanvas(b->GetLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody2D::SetVelocity(Vec2 v) {
    if (auto* b = AsBody(body_)) {
        b->SetLinearVelocity(ToWorld(v));
        return;
    }
    // Kept until Step creates the body; a later call replaces it.
    pendingVelocity_ = v;
    hasPendingVelocity_ = true;
}

float Rigidbody2D::angularVelocity() const {
    if (auto* b = AsBody(body_)) return b->GetAngularVelocity() * kRadToDeg;
    return pendingAngular_;
}

void Rigidbody2D::SetAngularVelocity(float d) {
    if (auto* b = AsBody(body_)) {
        b->SetAngularVelocity(d * kDegToRad);
        return;
    }
    pendingAngular_ = d;
    hasPendingAngular_ = true;
}

void Rigidbody2D::AddImpulse(Vec2 impulse) {
    if (auto* b = AsBody(body_)) {
        b->ApplyLinearImpulseToCenter(ToWorld(impulse), true);
        return;
    }
    // Impulses add up, unlike velocities, and wait until the fixtures have given the body its
    // mass.
    pendingImpulse_ = pendingImpulse_ + impulse;
}

// Reads 0 until Step has created the body.
float Rigidbody2D::mass() const {
    if (auto* b = AsBody(body_)) return b->GetMass();
    return 0;
}

bool Rigidbody2D::IsAwake() const {
    if (auto* b = AsBody(body_)) return b->IsAwake();
    return false;
}

void Rigidbody2D::OnEnable() {
    // Registers once, so enabling again does not list the component twice.
    if (id_ == 0) {
        id_ = W().nextId++;
        W().bodies.push_back(weak_from_this());
    }
    // A body that was only disabled is used again. Its object may have moved meanwhile, so the
    // pose is taken from there and noted as already written.
    if (auto* b = AsBody(body_)) {
        b2Vec2 pos;
        float angle;
        PoseOf(gameObject(), pos, angle);
        b->SetTransform(pos, angle);
        b->SetEnabled(true);
        writtenPos_ = gameObject()->WorldPosition();
        writtenAngle_ = gameObject()->WorldRotation();
    }
}

// The body is kept for the next OnEnable. Colliders built on it find their rigidbody inactive in
// the next Step and move to bodies of their own.
void Rigidbody2D::OnDisable() {
    if (auto* b = AsBody(body_)) b->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    auto* b = AsBody(body_);
    if (!b) return;
    // The body's fixtures go with it: the colliders built on it must know.
    for (auto& c : Live<Collider2D>(W().colliders))
        if (c->builtOn_ == this) {
            c->fixture_ = nullptr;
            c->builtOn_ = nullptr;
            // Makes the next Step build the collider again on whatever body it then belongs to.
            c->dirty_ = true;
        }
    W().Get().DestroyBody(b);
    body_ = nullptr;
}

// ---- Collider2D --------------------------------------------------------------

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject()->GetComponent<Rigidbody2D>(); }

void Collider2D::Awake() {
    id_ = W().nextId++;
    W().colliders.push_back(weak_from_this());
}

// OnDisable threw the fixture away, so it has to be built again.
void Collider2D::OnEnable() { dirty_ = true; }

// Destroying an own body takes its fixture along; on a rigidbody's body only the fixture is
// removed. Step also uses this to clear a collider before a rebuild, and since the pointers are
// cleared, a second call finds nothing to free.
void Collider2D::OnDisable() {
    if (ownBody_) {
        W().Get().DestroyBody(AsBody(ownBody_));
    } else if (fixture_ && builtOn_ && builtOn_->body_) {
        AsBody(builtOn_->body_)->DestroyFixture(static_cast<b2Fixture*>(fixture_));
    }
    fixture_ = nullptr;
    ownBody_ = nullptr;
    builtOn_ = nullptr;
}

void Collider2D::OnDestroy() { OnDisable(); }

// ---- the world ---------------------------------------------------------------

void Physics2D::SetGravity(Vec2 g) {
    W().gravity = g;
    if (W().world) W().world->SetGravity(ToWorld(g));
}

Vec2 Physics2D::gravity() { return W().gravity; }

void Physics2D::Step(float dt) {
    World& w = W();
    // With no components registered, no world is created.
    if (w.bodies.empty() && w.colliders.empty()) return;
    b2World& world = w.Get();
    auto bodies = Live<Rigidbody2D>(w.bodies);
    auto colliders = Live<Collider2D>(w.colliders);

    // Bodies first, so that colliders find the body they belong to.
    for (auto& rb : bodies) {
        if (!rb->isActiveAndEnabled()) continue;
        GameObject* g = rb->gameObject();
        b2Body* b = AsBody(rb->body_);
        if (!b) {
            b2BodyDef def;
            PoseOf(g, def.position, def.angle);
            def.type = ToB2(rb->type_);
            def.gravityScale = rb->gravityScale_;
            def.fixedRotation = rb->fixedRotation;
            def.linearDamping = rb->linearDamping;
            def.angularDamping = rb->angularDamping;
            def.bullet = rb->bullet;
            b = world.CreateBody(&def);
            rb->body_ = b;
            // Velocities set before the body existed are applied now, converted from canvas units
            // and degrees.
            if (rb->hasPendingVelocity_) b->SetLinearVelocity(ToWorld(rb->pendingVelocity_));
            if (rb->hasPendingAngular_) b->SetAngularVelocity(rb->pendingAngular_ * kDegToRad);
            rb->writtenPos_ = g->WorldPosition();
            rb->writtenAngle_ = g->WorldRotation();
            rb->hasPendingVelocity_ = rb->hasPendingAngular_ = false;
        }
        // These are plain fields that game code may change at any time, so they are copied in each
        // step.
        b->SetFixedRotation(rb->fixedRotation);
        b->SetLinearDamping(rb->linearDamping);
        b->SetAngularDamping(rb->angularDamping);
        b->SetBullet(rb->bullet);
        if (rb->type_ == RigidbodyType2D::Dynamic) {
            const Vec2 p = g->WorldPosition();
            const float a = g->WorldRotation();
            const Vec2 moved = p - rb->writtenPos_;
            // A dynamic body drives its object, unless something else moved the object since the
            // last write. If x was written as 100 and now reads 150, the body is moved to 150 and
            // woken. Differences up to 0.01 pass as rounding.
            if (std::fabs(moved.x) > 0.01f || std::fabs(moved.y) > 0.01f || std::fabs(a - rb->writtenAngle_) > 0.01f) {
                b->SetTransform(ToWorld(p), a * kDegToRad);
                b->SetAwake(true);
            }
        } else {
            Follow(b, g, dt);
        }
    }

    for (auto& c : colliders) {
        if (!c->isActiveAndEnabled()) continue;
        GameObject* g = c->gameObject();
        const Vec2 ws = g->WorldScale();
        // A mirrored object has a negative scale, but shapes need positive sizes.
        const Vec2 scale{std::fabs(ws.x), std::fabs(ws.y)};
        Rigidbody2D* rb = c->attachedRigidbody();
        // An inactive rigidbody counts as none, which gives the collider a body of its own.
        if (rb && !rb->isActiveAndEnabled()) rb = nullptr;
        // Box2D shapes cannot be rescaled, so a changed scale or body means a new fixture. Changes
        // to size, radius or points are not looked for here. The fixture_ test keeps a collider
        // that got no shape from being rebuilt at every step.
        const bool rebuild = c->dirty_ || std::fabs(scale.x - c->builtScale_.x) > 1e-4f ||
                             std::fabs(scale.y - c->builtScale_.y) > 1e-4f || (c->fixture_ && c->builtOn_ != rb);
        if (rebuild) {
            c->OnDisable();
            // Cleared before the shape is made, so a polygon with a wrong number of points is
            // reported once and not at every step.
            c->dirty_ = false;
            c->builtScale_ = scale;
            b2Body* body = nullptr;
            if (rb && rb->body_) {
                body = AsBody(rb->body_);
            } else {
                b2BodyDef def;
                PoseOf(g, def.position, def.angle);
                // Kinematic rather than static, so that Follow can sweep it and push dynamic
                // bodies.
                def.type = b2_kinematicBody;
                body = world.CreateBody(&def);
                c->ownBody_ = body;
            }
            const Vec2 rect = g->RectSize();
            const b2Vec2 off{c->offset.x * scale.x / kScale, c->offset.y * scale.y / kScale};
            b2PolygonShape poly;
            b2CircleShape circle;
            b2Shape* shape = nullptr;
            switch (c->shape) {
                case Collider2D::Shape::Box: {
                    // Unless both sides are positive, the object's own rect is used.
                    const Vec2 s = (c->size.x > 0 && c->size.y > 0) ? c->size : rect;
                    // SetAsBox takes half sizes: 200 units at a scale of 0.5 become 50 / kScale.
                    // The lower limit keeps a flat object from making a degenerate shape.
                    const float hx = std::max(0.005f, s.x * scale.x / kScale / 2);
                    const float hy = std::max(0.005f, s.y * scale.y / kScale / 2);
                    poly.SetAsBox(hx, hy, off, 0);
                    shape = &poly;
                    break;
                }
                case Collider2D::Shape::Circle: {
                    // Without a radius the circle fits the shorter side: a rect of 80 by 60 gives
                    // 30. As it can't become an ellipse, it grows by the larger of the two scales.
                    const float r = c->radius > 0 ? c->radius : std::min(rect.x, rect.y) / 2;
                    circle.m_radius = std::max(0.005f, r * std::max(scale.x, scale.y) / kScale);
                    circle.m_p = off;
                    shape = &circle;
                    break;
                }
                case Collider2D::Shape::Polygon: {
                    const size_t n = c->points.size();
                    if (n < 3 || n > b2_maxPolygonVertices) {
                        Log::Error("Collider of \"" + g->name + "\" needs 3 to " +
                                   std::to_string(b2_maxPolygonVertices) + " points; it has " + std::to_string(n) +
                                   " and stays out of the world");
                        break;
                    }
                    b2Vec2 pts[b2_maxPolygonVertices];
                    for (size_t i = 0; i < n; ++i)
                        pts[i] = {(c->points[i].x + c->offset.x) * scale.x / kScale,
                                  (c->points[i].y + c->offset.y) * scale.y / kScale};
                    // Set builds the convex hull, so a dent in the outline is filled.
                    poly.Set(pts, static_cast<int32>(n));
                    shape = &poly;
                    break;
                }
            }
            if (shape) {
                b2FixtureDef fd;
                fd.shape = shape;
                fd.isSensor = c->isTrigger;
                fd.density = c->density;
                fd.friction = c->friction;
                fd.restitution = c->bounciness;
                fd.userData.pointer = reinterpret_cast<uintptr_t>(c.get());
                c->fixture_ = body->CreateFixture(&fd);
                // Null for an own body, to match the null rb that the rebuild test compares it
                // with.
                c->builtOn_ = c->ownBody_ ? nullptr : rb;
            }
        }
        // After a rebuild the pose already matches, and the body simply gets a velocity of 0.
        if (c->ownBody_) Follow(AsBody(c->ownBody_), g, dt);
    }

    // Impulses given before the body existed, now that its shapes give it its mass.
    for (auto& rb : bodies)
        if (auto* b = AsBody(rb->body_); b && (rb->pendingImpulse_.x != 0 || rb->pendingImpulse_.y != 0)) {
            b->ApplyLinearImpulseToCenter(ToWorld(rb->pendingImpulse_), true);
            rb->pendingImpulse_ = {};
        }

    // Leaves only the contacts of the step that follows.
    w.recorder.begun.clear();
    // 8 velocity and 3 position iterations of the solver.
    world.Step(dt, 8, 3);

    // Dynamic bodies drive their objects.
    for (auto& rb : bodies) {
        b2Body* b = AsBody(rb->body_);
        if (!b || rb->type_ != RigidbodyType2D::Dynamic || !rb->isActiveAndEnabled()) continue;
        GameObject* g = rb->gameObject();
        g->SetWorldPosition(ToCanvas(b->GetPosition()));
        // The body's angle is absolute, while the object stores its turn relative to the parent: a
        // body at 90 degrees under a parent at 30 gives 60.
        const float parentRot = g->parent() ? g->parent()->WorldRotation() : 0.0f;
        g->transform.rotation = b->GetAngle() * kRadToDeg - parentRot;
        // Read back from the object instead of copied from the body, so that rounding in the
        // conversion does not look like a move in the next step.
        rb->writtenPos_ = g->WorldPosition();
        rb->writtenAngle_ = g->WorldRotation();
    }

    // Trigger areas: exact overlaps of every trigger with whatever its box
    // meets, whatever the kinds of the two bodies.
    std::map<std::pair<std::uint64_t, std::uint64_t>, TriggerPair> now;
    struct Query : b2QueryCallback {
        b2Fixture* self = nullptr;
        std::vector<b2Fixture*> hits;
        bool ReportFixture(b2Fixture* f) override {
            // Fixtures on the trigger's own body are left out, and returning true lets the query
            // go on.
            if (f != self && f->GetBody() != self->GetBody()) hits.push_back(f);
            return true;
        }
    } q;
    for (auto& c : colliders) {
        auto* f = static_cast<b2Fixture*>(c->fixture_);
        if (!f || !c->isTrigger || !c->isActiveAndEnabled()) continue;
        q.self = f;
        q.hits.clear();
        world.QueryAABB(&q, f->GetAABB(0));
        for (b2Fixture* o : q.hits) {
            Collider2D* other = ColliderOf(o);
            if (!other || other->gameObject() == c->gameObject()) continue;
            // The query compares only boxes. Two circles set diagonally can share box area without
            // touching, so the shapes themselves decide.
            if (!b2TestOverlap(f->GetShape(), 0, o->GetShape(), 0, f->GetBody()->GetTransform(),
                               o->GetBody()->GetTransform()))
                continue;
            // Ids 7 and 3 give the key (3, 7) from either side, so two triggers that find each
            // other make one pair.
            const bool first = c->id_ < other->id_;
            const auto key = first ? std::make_pair(c->id_, other->id_) : std::make_pair(other->id_, c->id_);
            if (now.count(key)) continue;
            now[key] = first ? TriggerPair{c->weak_from_this(), other->weak_from_this()}
                             : TriggerPair{other->weak_from_this(), c->weak_from_this()};
        }
    }
    // Comparing both sets gives the events. With pairs 1-2 and 2-3 before and 2-3 and 3-4 now, 1-2
    // exits, 3-4 enters and 2-3 stays. The loops below use local sets, so a callback that resets
    // the world does not disturb them.
    auto previous = std::move(w.touching);
    w.touching = now;
    auto deliver = [](const TriggerPair& p, void (Component::*call)(Collider2D*)) {
        auto a = std::static_pointer_cast<Collider2D>(p.a.lock());
        auto b = std::static_pointer_cast<Collider2D>(p.b.lock());
        // If either collider has been freed, the call is dropped for both sides, exits included.
        if (!a || !b) return;
        for (auto [self, other] : {std::pair{a.get(), b.get()}, std::pair{b.get(), a.get()}}) {
            // The active components of both objects are called, not just the colliders. The copy
            // is needed because a callback may add components to the object.
            std::vector<std::shared_ptr<Component>> comps(self->gameObject()->components());
            for (auto& comp : comps)
                if (comp->isActiveAndEnabled()) (comp.get()->*call)(other);
        }
    };
    // Exits first, so that leaving one area and entering the next reads in that order.
    for (auto& [key, pair] : previous)
        if (!now.count(key)) deliver(pair, &Component::OnTriggerExit2D);
    for (auto& [key, pair] : now)
        if (!previous.count(key)) deliver(pair, &Component::OnTriggerEnter2D);
    for (auto& [key, pair] : now)
        if (previous.count(key)) deliver(pair, &Component::OnTriggerStay2D);

    // Moved out so that callbacks can't change the list during the walk.
    auto begun = std::move(w.recorder.begun);
    w.recorder.begun.clear();
    for (auto& [wa, wb] : begun) deliver(TriggerPair{wa, wb}, &Component::OnCollisionEnter2D);
}

void Physics2D::Reset() {
    World& w = W();
    // Releasing the world frees its bodies and fixtures in one go. The components must forget them
    // first, or a later OnDisable would free them a second time.
    for (auto& rb : Live<Rigidbody2D>(w.bodies)) rb->body_ = nullptr;
    for (auto& c : Live<Collider2D>(w.colliders)) {
        c->fixture_ = nullptr;
        c->ownBody_ = nullptr;
        c->builtOn_ = nullptr;
        c->dirty_ = true;
    }
    w.bodies.clear();
    w.colliders.clear();
    w.touching.clear();
    w.recorder.begun.clear();
    w.world.reset();
    w.gravity = {0, -9.81f * kScale};
    w.nextId = 1;
}

namespace {
// Mixes in the raw bytes of position, angle and velocities, so a difference in a single bit
// counts.
void HashBody(std::uint64_t& h, const b2Body* b) {
    const float v[6] = {b->GetPosition().x,       b->GetPosition().y,       b->GetAngle(),
                        b->GetLinearVelocity().x, b->GetLinearVelocity().y, b->GetAngularVelocity()};
    unsigned char bytes[sizeof v];
    std::memcpy(bytes, v, sizeof v);
    for (unsigned char byte : bytes) {
        h ^= byte;
        h *= 1099511628211ull;
    }
}
}  // namespace

// Bodies are visited in creation order, so two runs agree only if they also created them in the
// same order. Colliders on a rigidbody are covered by its body, and shapes are not hashed.
std::uint64_t Physics2D::StateHash() {
    World& w = W();
    std::uint64_t h = 1469598103934665603ull;
    for (auto& rb : Live<Rigidbody2D>(w.bodies))
        if (rb->body_) HashBody(h, AsBody(rb->body_));
    for (auto& c : Live<Collider2D>(w.colliders))
        if (c->ownBody_) HashBody(h, AsBody(c->ownBody_));
    return h;
}

// Includes the bodies that colliders made for themselves.
int Physics2D::BodyCount() { return W().world ? W().world->GetBodyCount() : 0; }

std::vector<Physics2D::Outline> Physics2D::ColliderOutlines() {
    std::vector<Outline> out;
    for (auto& c : Live<Collider2D>(W().colliders)) {
        auto* f = static_cast<b2Fixture*>(c->fixture_);
        // Leaves out fixtures whose rigidbody is switched off.
        if (!f || !f->GetBody()->IsEnabled()) continue;
        const b2Transform& xf = f->GetBody()->GetTransform();
        Outline o;
        o.trigger = f->IsSensor();
        if (f->GetType() == b2Shape::e_circle) {
            auto* s = static_cast<b2CircleShape*>(f->GetShape());
            for (int i = 0; i < 16; ++i) {
                // A circle becomes 16 points, 22.5 degrees apart, that turn with the body.
                const float a = static_cast<float>(i) * 2 * b2_pi / 16;
                o.points.push_back(
                    ToCanvas(b2Mul(xf, s->m_p + b2Vec2(s->m_radius * std::cos(a), s->m_radius * std::sin(a)))));
            }
        } else if (f->GetType() == b2Shape::e_polygon) {
            auto* s = static_cast<b2PolygonShape*>(f->GetShape());
            for (int i = 0; i < s->m_count; ++i) o.points.push_back(ToCanvas(b2Mul(xf, s->m_vertices[i])));
        }
        out.push_back(std::move(o));
    }
    return out;
}

namespace detail {
void PhysicsStep(double dt) { Physics2D::Step(static_cast<float>(dt)); }
void PhysicsClear() { Physics2D::Reset(); }
}  // namespace detail

}  // namespace engine
