// The contact filter by layer, and the begin / end events from the solver
// to the listeners after the step.

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace eng {

bool PhysicsRegion::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    return m_owner.layersCollide(colliderOf(a)->layer, colliderOf(b)->layer);
}

void PhysicsRegion::BeginContact(b2Contact* contact) {
    if (m_stepping)
        m_events.push_back(makeEvent(contact, true));
    else
        m_owner.queue(makeEvent(contact, true));
}

void PhysicsRegion::EndContact(b2Contact* contact) {
    if (m_stepping)
        m_events.push_back(makeEvent(contact, false));
    else
        m_owner.queue(makeEvent(contact, false));
}

ContactEvent makeEvent(b2Contact* contact, bool begin) {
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
    return e;
}

void PhysicsWorld::queue(const ContactEvent& e) {
    (!e.begin && m_rebuilding > 0 ? m_held : m_events).push_back(e);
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

// listeners: scratch space, reused so a busy step allocates nothing per event.
void sendTo(const ContactEvent& e, const ContactEvent::Side& self, const ContactEvent::Side& other,
            Vec2 normal, std::vector<ComponentId>& listeners) {
    listeners.clear();
    collectListeners(self.object, listeners);
    if (self.bodyObject && !(self.bodyObject == self.object))
        collectListeners(self.bodyObject, listeners);
    if (listeners.empty()) return; // most sides are belts and walls
    Collision2D collision;
    collision.collider = Handle<Collider2D>(static_cast<Collider2D*>(lookupLive(self.collider)));
    collision.otherCollider =
        Handle<Collider2D>(static_cast<Collider2D*>(lookupLive(other.collider)));
    collision.otherBody = Handle<Rigidbody2D>(static_cast<Rigidbody2D*>(lookupLive(other.body)));
    collision.otherObject = Handle<GameObject>(lookupLive(other.object));
    collision.otherLayer = other.layer;
    collision.point = e.point;
    collision.normal = normal;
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
    std::vector<ComponentId> listeners;
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        const ContactEvent e = m_events[i];
        sendTo(e, e.a, e.b, e.normal, listeners);
        sendTo(e, e.b, e.a, e.normal * -1.0f, listeners);
    }
    m_events.clear();
    m_delivering = false;
}

} // namespace eng
