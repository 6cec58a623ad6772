#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/core/Time.h"
#include "engine/core/Workers.h"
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
    body = world->regionFor(o).b2().CreateBody(&def);
    lastPosition = {p.x, p.y};
    lastRotation = r;
}

BodyRec::~BodyRec() {
    detachColliders();
    body->GetWorld()->DestroyBody(body);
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

void BodyRec::followRegion() {
    PhysicsRegion& to = world->regionFor(*object);
    if (&to.b2() == body->GetWorld()) return;
    b2Body* old = body;
    b2BodyDef def;
    def.type = old->GetType();
    def.position = old->GetPosition();
    def.angle = old->GetAngle();
    def.linearVelocity = old->GetLinearVelocity();
    def.angularVelocity = old->GetAngularVelocity();
    def.linearDamping = old->GetLinearDamping();
    def.angularDamping = old->GetAngularDamping();
    def.allowSleep = old->IsSleepingAllowed();
    def.awake = old->IsAwake();
    def.fixedRotation = old->IsFixedRotation();
    def.bullet = old->IsBullet();
    def.enabled = old->IsEnabled();
    def.gravityScale = old->GetGravityScale();
    def.userData = old->GetUserData();
    body = to.b2().CreateBody(&def);
    // Box2D keeps fixtures newest first: made again oldest first, the new
    // body's list reads as the old one did.
    std::vector<b2Fixture*> fixtures;
    for (b2Fixture* f = old->GetFixtureList(); f; f = f->GetNext()) fixtures.push_back(f);
    for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it) {
        b2Fixture* f = *it;
        b2FixtureDef fd;
        fd.shape = f->GetShape();
        fd.userData = f->GetUserData();
        fd.friction = f->GetFriction();
        fd.restitution = f->GetRestitution();
        fd.restitutionThreshold = f->GetRestitutionThreshold();
        fd.density = f->GetDensity();
        fd.isSensor = f->IsSensor();
        fd.filter = f->GetFilterData();
        b2Fixture* made = body->CreateFixture(&fd);
        colliderOf(f)->fixture = made;
    }
    // Its touching contacts end here, outside a step: the end events queue
    // as for any body destroyed.
    old->GetWorld()->DestroyBody(old);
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

// ---------------------------------------------------------------------------
// Regions
// ---------------------------------------------------------------------------

PhysicsRegion::PhysicsRegion(PhysicsWorld& owner, ComponentId component)
    : m_owner(owner), m_component(component), m_world({owner.gravity().x, owner.gravity().y}) {
    m_world.SetContactListener(this);
    m_world.SetContactFilter(this);
    m_world.SetContinuousPhysics(owner.continuousCollision());
}

PhysicsRegion::~PhysicsRegion() {
    // Dropped only once empty; the last region goes with the physics world,
    // after every body (each is owned by a component holding that world).
    m_world.SetContactListener(nullptr);
    m_world.SetContactFilter(nullptr);
}

void PhysicsRegion::step(float dt) {
    m_stepping = true;
    m_world.Step(dt, kVelocityIterations, kPositionIterations);
    m_stepping = false;
    m_contacts = 0;
    for (b2Contact* c = m_world.GetContactList(); c; c = c->GetNext())
        if (c->IsTouching()) ++m_contacts;
}

PhysicsWorld::PhysicsWorld() {
    m_regions.push_back(std::make_unique<PhysicsRegion>(*this, ComponentId{}));
    resetLayerMatrix();
}

PhysicsWorld::~PhysicsWorld() = default;

PhysicsRegion& PhysicsWorld::regionFor(const GameObject& object) {
    ComponentId id;
    for (const GameObject* o = &object; o && !id; o = o->parent())
        if (auto* r = o->GetComponent<PhysicsRegion2D>(); r && r->enabled() && !r->destroyPending())
            id = r->id();
    for (auto& r : m_regions)
        if (r->component() == id) return *r;
    m_regions.push_back(std::make_unique<PhysicsRegion>(*this, id));
    return *m_regions.back();
}

void PhysicsWorld::dropGoneRegions() {
    // By index, the default region (0) never goes: moving bodies may make
    // regions.
    for (std::size_t i = 1; i < m_regions.size();) {
        PhysicsRegion& r = *m_regions[i];
        // Waiting for destruction is not gone yet: its bodies most likely go
        // with it, and moving them first would be wasted.
        Component* c = lookup(r.component());
        const bool gone = !c || (!c->enabled() && !c->destroyPending());
        if (!gone) {
            ++i;
            continue;
        }
        m_moving.clear();
        for (b2Body* b = r.b2().GetBodyList(); b; b = b->GetNext())
            m_moving.push_back(reinterpret_cast<BodyRec*>(b->GetUserData().pointer));
        for (BodyRec* rec : m_moving) rec->followRegion();
        if (m_regions[i]->b2().GetBodyCount() == 0) m_regions.erase(m_regions.begin() + i);
        else
            ++i;
    }
}

void PhysicsWorld::setGravity(Vec2 gravity) {
    m_gravity = gravity;
    for (auto& r : m_regions) {
        r->b2().SetGravity({gravity.x, gravity.y});
        for (b2Body* b = r->b2().GetBodyList(); b; b = b->GetNext()) b->SetAwake(true);
    }
}

void PhysicsWorld::setContinuousCollision(bool on) {
    m_continuous = on;
    for (auto& r : m_regions) r->b2().SetContinuousPhysics(on);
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
    dropGoneRegions();
    syncIn();
    // The regions never share a body or a contact, and each world is
    // deterministic on its own: how many threads step them changes nothing.
    Workers::parallelFor(static_cast<int>(m_regions.size()),
                         [this, dt](int i) { m_regions[static_cast<std::size_t>(i)]->step(dt); });
    ++m_steps;
    syncOut();
    // In region order, behind what was queued outside the step.
    m_contacts = 0;
    for (auto& r : m_regions) {
        m_contacts += r->contacts();
        auto& events = r->events();
        m_events.insert(m_events.end(), events.begin(), events.end());
        events.clear();
    }
    settleHeld();
    deliver();
}

void PhysicsWorld::syncIn() {
    for (auto& region : m_regions)
        for (b2Body* b = region->b2().GetBodyList(); b; b = b->GetNext()) {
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
    for (auto& region : m_regions)
        for (b2Body* b = region->b2().GetBodyList(); b; b = b->GetNext()) {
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
    for (auto& r : m_regions)
        for (b2Body* b = r->b2().GetBodyList(); b; b = b->GetNext())
            for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) f->Refilter();
}

Physics2D::Stats PhysicsWorld::stats() const {
    Physics2D::Stats s;
    for (auto& r : m_regions) {
        s.bodies += r->b2().GetBodyCount();
        for (const b2Body* b = r->b2().GetBodyList(); b; b = b->GetNext()) {
            if (!b->IsEnabled()) continue;
            ++s.enabledBodies;
            if (b->IsAwake()) ++s.awakeBodies;
        }
    }
    s.contacts = m_contacts;
    s.steps = m_steps;
    return s;
}

// ---------------------------------------------------------------------------
// The static side of the running World's physics
// ---------------------------------------------------------------------------

Vec2 Physics2D::gravity() {
    return PhysicsWorld::current()->gravity();
}

void Physics2D::setContinuousCollision(bool on) {
    PhysicsWorld::current()->setContinuousCollision(on);
}

bool Physics2D::continuousCollision() {
    return PhysicsWorld::current()->continuousCollision();
}

void Physics2D::setGravity(Vec2 gravity) {
    PhysicsWorld::current()->setGravity(gravity);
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
