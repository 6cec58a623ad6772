#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace eng {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// One physics world per World. The frame hook and the bodies own it; the
// table only remembers it weakly, by the World's id, which no later World
// reuses, so a new World starts clean.
struct Entry {
    std::uint64_t world;
    std::weak_ptr<PhysicsWorld> physics;
};
std::vector<Entry>& registry() {
    static std::vector<Entry> table;
    return table;
}

} // namespace

BodyRec::BodyRec(std::shared_ptr<PhysicsWorld> w, GameObject& o, b2BodyType type)
    : world(std::move(w)), object(&o) {
    b2BodyDef def;
    def.type = type;
    const Vec3 p = o.transform().position();
    const float r = o.transform().rotation();
    def.position.Set(p.x, p.y);
    def.angle = r / kDegPerRad;
    def.userData.pointer = reinterpret_cast<std::uintptr_t>(this);
    body = world->b2().CreateBody(&def);
    lastPosition = {p.x, p.y};
    lastRotation = r;
}

BodyRec::~BodyRec() {
    detachColliders();
    world->b2().DestroyBody(body);
}

void BodyRec::detachColliders() {
    // Copied: destroyFixture takes each out of the list.
    const auto list = colliders;
    for (Collider2D::Impl* c : list) {
        c->destroyFixture();
        c->host = nullptr;
    }
    colliders.clear();
}

void BodyRec::teleportToObject() {
    const Vec3 p = object->transform().position();
    const float r = object->transform().rotation();
    body->SetTransform({p.x, p.y}, r / kDegPerRad);
    body->SetAwake(true);
    lastPosition = {p.x, p.y};
    lastRotation = r;
}

void Collider2D::Impl::destroyFixture() {
    if (!fixture) return;
    b2Body* b = fixture->GetBody();
    b->DestroyFixture(fixture);
    fixture = nullptr;
    if (host) {
        auto& list = host->colliders;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
}

PhysicsWorld::PhysicsWorld() : m_world({0.0f, -9.81f}) {
    m_world.SetContactListener(this);
    m_world.SetContactFilter(this);
    resetLayerMatrix();
}

PhysicsWorld::~PhysicsWorld() {
    // Every body is owned by a component, and each holds this world, so
    // none is left by now.
    m_world.SetContactListener(nullptr);
    m_world.SetContactFilter(nullptr);
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::of(World& world) {
    auto& table = registry();
    table.erase(std::remove_if(table.begin(), table.end(),
                               [](const Entry& e) { return e.physics.expired(); }),
                table.end());
    for (auto& e : table)
        if (e.world == world.id())
            if (auto p = e.physics.lock()) return p;
    auto physics = std::make_shared<PhysicsWorld>();
    world.addFrameHook([physics] { physics->frame(Time::deltaTime()); }, World::kHookPhysics);
    table.push_back({world.id(), physics});
    return physics;
}

std::shared_ptr<PhysicsWorld> PhysicsWorld::current() {
    World* w = World::current();
    SW_ASSERT(w != nullptr, "physics is used with no World running: make an eng::World first");
    return of(*w);
}

void PhysicsWorld::frame(float dt) {
    m_accumulator += dt;
    // A hair of slack: a frame of exactly kFixedStep must not miss its step
    // to rounding in the clock.
    constexpr float kSlack = 1e-6f;
    int steps = 0;
    while (m_accumulator >= Physics2D::kFixedStep - kSlack && steps < Physics2D::kMaxStepsPerFrame) {
        step(Physics2D::kFixedStep);
        m_accumulator -= Physics2D::kFixedStep;
        ++steps;
    }
    // A hitch is not made up for: what the cap left is dropped, as is the
    // slack a step took.
    if (steps == Physics2D::kMaxStepsPerFrame || m_accumulator < 0.0f) m_accumulator = 0.0f;
}

void PhysicsWorld::step(float dt) {
    SW_ASSERT(!m_delivering, "Physics2D::step was called from a contact listener; move, "
                             "disable or destroy there, and let the frame step");
    syncIn();
    m_world.Step(dt, kVelocityIterations, kPositionIterations);
    ++m_steps;
    syncOut();
    m_contacts = 0;
    for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++m_contacts;
    settleHeld();
    deliver();
}

void PhysicsWorld::syncIn() {
    for (b2Body* b = m_world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        auto* rec = reinterpret_cast<BodyRec*>(b->GetUserData().pointer);
        const Transform& t = rec->object->transform();
        const Vec3 p = t.position();
        const float r = t.rotation();
        if (p.x != rec->lastPosition.x || p.y != rec->lastPosition.y || r != rec->lastRotation)
            rec->teleportToObject();
    }
}

void PhysicsWorld::syncOut() {
    for (b2Body* b = m_world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled() || !b->IsAwake() || b->GetType() == b2_staticBody) continue;
        auto* rec = reinterpret_cast<BodyRec*>(b->GetUserData().pointer);
        Transform& t = rec->object->transform();
        const b2Vec2 p = b->GetPosition();
        t.setPosition({p.x, p.y, t.position().z});
        t.setRotation(b->GetAngle() * kDegPerRad);
        // What the transform holds after the round trip through the parent
        // chain, so that rounding there does not read as a move by code.
        const Vec3 back = t.position();
        rec->lastPosition = {back.x, back.y};
        rec->lastRotation = t.rotation();
    }
}

void PhysicsWorld::setLayerCollision(int a, int b, bool collide) {
    SW_ASSERT(a >= 0 && a < kPhysicsLayers && b >= 0 && b < kPhysicsLayers,
              "physics layers are 0..31");
    if (collide) {
        m_matrix[a] |= 1u << b;
        m_matrix[b] |= 1u << a;
    } else {
        m_matrix[a] &= ~(1u << b);
        m_matrix[b] &= ~(1u << a);
    }
    refilterAll();
}

void PhysicsWorld::resetLayerMatrix() {
    m_matrix.fill(kAllPhysicsLayers);
    refilterAll();
}

void PhysicsWorld::refilterAll() {
    for (b2Body* b = m_world.GetBodyList(); b; b = b->GetNext())
        for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

Physics2D::Stats PhysicsWorld::stats() const {
    Physics2D::Stats s;
    s.bodies = m_world.GetBodyCount();
    for (const b2Body* b = m_world.GetBodyList(); b; b = b->GetNext()) {
        if (!b->IsEnabled()) continue;
        ++s.enabledBodies;
        if (b->IsAwake()) ++s.awakeBodies;
    }
    s.contacts = m_contacts;
    s.steps = m_steps;
    return s;
}

// ---------------------------------------------------------------------------
// The static side of the running World's physics
// ---------------------------------------------------------------------------

Vec2 Physics2D::gravity() {
    const b2Vec2 g = PhysicsWorld::current()->b2().GetGravity();
    return {g.x, g.y};
}

void Physics2D::setContinuousCollision(bool on) {
    PhysicsWorld::current()->b2().SetContinuousPhysics(on);
}

bool Physics2D::continuousCollision() {
    return PhysicsWorld::current()->b2().GetContinuousPhysics();
}

void Physics2D::setGravity(Vec2 gravity) {
    auto w = PhysicsWorld::current();
    w->b2().SetGravity({gravity.x, gravity.y});
    for (b2Body* b = w->b2().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
}

void Physics2D::setLayerCollision(int a, int b, bool collide) {
    PhysicsWorld::current()->setLayerCollision(a, b, collide);
}

bool Physics2D::layersCollide(int a, int b) {
    SW_ASSERT(a >= 0 && a < kPhysicsLayers && b >= 0 && b < kPhysicsLayers,
              "physics layers are 0..31");
    return PhysicsWorld::current()->layersCollide(a, b);
}

void Physics2D::resetLayerMatrix() { PhysicsWorld::current()->resetLayerMatrix(); }

void Physics2D::step(float dt) { PhysicsWorld::current()->step(dt); }

Physics2D::Stats Physics2D::stats() { return PhysicsWorld::current()->stats(); }

} // namespace eng
