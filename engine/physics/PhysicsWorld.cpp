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

Collider2D::Impl* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D::Impl*>(f->GetUserData().pointer);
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
    if (steps == Physics2D::kMaxStepsPerFrame && m_accumulator >= Physics2D::kFixedStep)
        m_accumulator = 0.0f;
    if (m_accumulator < 0.0f) m_accumulator = 0.0f;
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

bool PhysicsWorld::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return layersCollide(colliderOf(a)->layer, colliderOf(b)->layer);
}

void PhysicsWorld::BeginContact(b2Contact* contact) { queue(contact, true); }
void PhysicsWorld::EndContact(b2Contact* contact) { queue(contact, false); }

void PhysicsWorld::queue(b2Contact* contact, bool begin) {
    const Collider2D::Impl* a = colliderOf(contact->GetFixtureA());
    const Collider2D::Impl* b = colliderOf(contact->GetFixtureB());
    ContactEvent e;
    e.begin = begin;
    e.trigger = a->trigger || b->trigger;
    e.a = {a->colliderId, a->objectId, a->bodyId, a->bodyObjectId, a->layer};
    e.b = {b->colliderId, b->objectId, b->bodyId, b->bodyObjectId, b->layer};
    if (begin && !e.trigger) {
        b2WorldManifold m;
        contact->GetWorldManifold(&m);
        if (contact->GetManifold()->pointCount > 0) e.point = {m.points[0].x, m.points[0].y};
        e.normal = {m.normal.x, m.normal.y};
    }
    (!begin && m_rebuilding > 0 ? m_held : m_events).push_back(e);
}

void PhysicsWorld::settleHeld() {
    if (m_held.empty()) return;
    auto samePair = [](const ContactEvent& x, const ContactEvent& y) {
        return (x.a.collider == y.a.collider && x.b.collider == y.b.collider) ||
               (x.a.collider == y.b.collider && x.b.collider == y.a.collider);
    };
    for (auto held = m_held.begin(); held != m_held.end();) {
        auto again = std::find_if(m_events.begin(), m_events.end(), [&](const ContactEvent& e) {
            return e.begin && samePair(e, *held);
        });
        if (again != m_events.end()) {
            m_events.erase(again);
            held = m_held.erase(held);
        } else {
            ++held;
        }
    }
    // What did not touch again ended before anything this step began.
    m_events.insert(m_events.begin(), m_held.begin(), m_held.end());
    m_held.clear();
}

namespace {

// The ContactListener2D components on an object, by id: a listener may add
// or destroy components while the others are called.
void collectListeners(ObjectId objectId, std::vector<ComponentId>& out) {
    GameObject* o = lookupLive(objectId);
    if (!o) return;
    for (auto& c : o->components())
        if (dynamic_cast<ContactListener2D*>(c.get())) out.push_back(c->id());
}

void sendTo(const ContactEvent& e, const ContactEvent::Side& self, const ContactEvent::Side& other,
            Vec2 normal) {
    Collision2D collision;
    collision.collider = Handle<Collider2D>(static_cast<Collider2D*>(lookupLive(self.collider)));
    collision.otherCollider =
        Handle<Collider2D>(static_cast<Collider2D*>(lookupLive(other.collider)));
    collision.otherBody = Handle<Rigidbody2D>(static_cast<Rigidbody2D*>(lookupLive(other.body)));
    collision.otherObject = Handle<GameObject>(lookupLive(other.object));
    collision.otherLayer = other.layer;
    collision.point = e.point;
    collision.normal = normal;

    std::vector<ComponentId> listeners;
    collectListeners(self.object, listeners);
    if (self.bodyObject && !(self.bodyObject == self.object))
        collectListeners(self.bodyObject, listeners);
    for (ComponentId id : listeners) {
        Component* c = lookupLive(id);
        if (!c) continue;
        auto* l = dynamic_cast<ContactListener2D*>(c);
        if (e.trigger)
            e.begin ? l->OnTriggerEnter2D(collision) : l->OnTriggerExit2D(collision);
        else
            e.begin ? l->OnCollisionEnter2D(collision) : l->OnCollisionExit2D(collision);
    }
}

} // namespace

void PhysicsWorld::deliver() {
    if (m_delivering) return;
    m_delivering = true;
    // By index: what the listeners end (disabling, destroying) is queued
    // behind and delivered in this same pass.
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const ContactEvent e = m_events[i];
        sendTo(e, e.a, e.b, e.normal);
        sendTo(e, e.b, e.a, e.normal * -1.0f);
    }
    m_events.clear();
    m_delivering = false;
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

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (len <= 0.0f || !(distance > 0.0f)) return {};
    const b2Vec2 from{origin.x, origin.y};
    const b2Vec2 to{origin.x + direction.x / len * distance, origin.y + direction.y / len * distance};

    struct Nearest : b2RayCastCallback {
        std::uint32_t mask;
        const Collider2D::Impl* hit = nullptr;
        b2Vec2 point{}, normal{};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            const Collider2D::Impl* c = colliderOf(f);
            if (!((mask >> c->layer) & 1u)) return -1.0f; // not there: go on as before
            hit = c;
            point = p;
            normal = n;
            fraction = frac;
            return frac; // only nearer ones from now on
        }
    } cb;
    cb.mask = layerMask;
    PhysicsWorld::current()->b2().RayCast(&cb, from, to);
    if (!cb.hit) return {};
    RaycastHit2D out;
    out.collider = cb.hit->owner;
    out.point = {cb.point.x, cb.point.y};
    out.normal = {cb.normal.x, cb.normal.y};
    out.distance = cb.fraction * distance;
    return out;
}

std::vector<Handle<Collider2D>> Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) {
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::uint32_t mask;
        std::vector<Handle<Collider2D>> out;
        bool ReportFixture(b2Fixture* f) override {
            const Collider2D::Impl* c = colliderOf(f);
            if (((mask >> c->layer) & 1u) && f->TestPoint(p)) out.emplace_back(c->owner);
            return true;
        }
    } q;
    q.p = {point.x, point.y};
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2{1e-4f, 1e-4f};
    box.upperBound = q.p + b2Vec2{1e-4f, 1e-4f};
    PhysicsWorld::current()->b2().QueryAABB(&q, box);
    return std::move(q.out);
}

void Physics2D::step(float dt) { PhysicsWorld::current()->step(dt); }

Physics2D::Stats Physics2D::stats() { return PhysicsWorld::current()->stats(); }

} // namespace eng
