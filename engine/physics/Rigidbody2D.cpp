/*
 * Keeps a rigidbody's settings in the component and mirrors them to a Box2D body once one exists.
 * Enabling makes the body if needed, pulls in the colliders at and below the object, then switches
 * it on; disabling only switches it off. Destroying deletes it and lets the remaining colliders
 * rebuild without it. Angles are degrees here and radians in Box2D.
 */
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;

b2BodyType toB2(BodyType t) {
    switch (t) {
    case BodyType::Static: return b2_staticBody;
    case BodyType::Kinematic: return b2_kinematicBody;
    case BodyType::Dynamic: break;
    }
    return b2_dynamicBody;
}

// Colliders on o and below that belong to a body on o (not to one further down).
void collidersOf(GameObject& o, bool top, std::vector<Collider2D*>& out) {
    // A child with its own Rigidbody2D ends the descent, as what lies below belongs to that body;
    // top exempts the starting object. With bodies on A and C in A > B > C > D, starting at A
    // gives the colliders of A and B.
    if (!top && o.GetComponent<Rigidbody2D>()) return;
    for (auto& c : o.components())
        if (auto* col = dynamic_cast<Collider2D*>(c.get())) out.push_back(col);
    for (auto& child : o.children()) collidersOf(*child, false, out);
}

} // namespace

Rigidbody2D::~Rigidbody2D() { delete m_impl; }

void Rigidbody2D::Deserialize(FieldReader& fields) {
    fields.readEnum("bodyType", m_type,
                    {{"Static", BodyType::Static},
                     {"Kinematic", BodyType::Kinematic},
                     {"Dynamic", BodyType::Dynamic}},
                    false);
    fields.read("gravityScale", m_gravityScale);
    fields.read("linearDamping", m_linearDamping);
    fields.read("angularDamping", m_angularDamping);
    fields.read("fixedRotation", m_fixedRotation);
    fields.read("bullet", m_bullet);
    fields.read("simulated", m_simulated);
    fields.read("velocity", m_initialVelocity);
    if (m_linearDamping < 0.0f) fields.fail("linearDamping", "a number of 0 or more");
    if (m_angularDamping < 0.0f) fields.fail("angularDamping", "a number of 0 or more");
}

void Rigidbody2D::ensureBody() {
    if (m_impl) return;
    m_impl = new Impl(PhysicsWorld::current(), gameObject(), toB2(m_type));
    m_impl->rigidbody = this;
    b2Body* b = m_impl->body;
    b->SetGravityScale(m_gravityScale);
    b->SetLinearDamping(m_linearDamping);
    b->SetAngularDamping(m_angularDamping);
    b->SetFixedRotation(m_fixedRotation);
    b->SetBullet(m_bullet);
    b->SetLinearVelocity({m_initialVelocity.x, m_initialVelocity.y});
    b->SetEnabled(false); // OnEnable decides
}

void Rigidbody2D::updateEnabled() {
    if (!m_impl) return;
    const bool on = m_simulated && isActiveAndEnabled() && !destroyPending();
    if (on == m_impl->body->IsEnabled()) return;
    // syncIn skips disabled bodies, so the object may have moved meanwhile. Placed before
    // enabling, the body enters collision detection at the new pose, not the old one.
    if (on) m_impl->teleportToObject();
    m_impl->body->SetEnabled(on);
}

void Rigidbody2D::OnEnable() {
    ensureBody();
    // Colliders that came first sit on static bodies of their own (or on
    // none): they join this body now.
    std::vector<Collider2D*> colliders;
    collidersOf(gameObject(), true, colliders);
    // Colliders already hosted by this body are left alone, so enabling again does not rebuild
    // them.
    for (Collider2D* c : colliders)
        if (c->isActiveAndEnabled() && !c->destroyPending() &&
            (!c->m_impl || c->m_impl->host != m_impl))
            c->rebuild();
    updateEnabled();
}

void Rigidbody2D::OnDisable() {
    if (m_impl && m_impl->body->IsEnabled()) m_impl->body->SetEnabled(false);
}

void Rigidbody2D::OnDestroy() {
    if (!m_impl) return;
    // Copied because deleting m_impl runs detachColliders, which empties the list. The collider
    // Impls themselves outlive it, with host and fixture cleared.
    std::vector<Collider2D::Impl*> orphans = m_impl->colliders;
    delete m_impl;
    m_impl = nullptr;
    // Colliders that stay get static bodies of their own.
    for (Collider2D::Impl* c : orphans) {
        Collider2D* col = c->owner;
        if (col->isActiveAndEnabled() && !col->destroyPending()) col->rebuild();
    }
}

void Rigidbody2D::OnTransformParentChanged() {
    if (m_impl) m_impl->followRegion();
}

void Rigidbody2D::setBodyType(BodyType type) {
    m_type = type;
    if (m_impl) m_impl->body->SetType(toB2(type));
}

Vec2 Rigidbody2D::velocity() const {
    if (!m_impl) return m_initialVelocity;
    const b2Vec2 v = m_impl->body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 v) {
    // Kept even with no body yet: ensureBody starts the body with it.
    m_initialVelocity = v;
    if (m_impl) m_impl->body->SetLinearVelocity({v.x, v.y});
}

float Rigidbody2D::angularVelocity() const {
    return m_impl ? m_impl->body->GetAngularVelocity() * kDegPerRad : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float degreesPerSecond) {
    if (m_impl) m_impl->body->SetAngularVelocity(degreesPerSecond / kDegPerRad);
}

void Rigidbody2D::addForce(Vec2 force) {
    // true wakes a sleeping body. Box2D clears forces after each step, so a lasting push has to be
    // added again for every step.
    if (m_impl) m_impl->body->ApplyForceToCenter({force.x, force.y}, true);
}

void Rigidbody2D::addImpulse(Vec2 impulse) {
    if (m_impl) m_impl->body->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
}

void Rigidbody2D::setGravityScale(float scale) {
    m_gravityScale = scale;
    if (m_impl) {
        m_impl->body->SetGravityScale(scale);
        // A sleeping body is not integrated, so without this one at rest would ignore the new
        // scale.
        m_impl->body->SetAwake(true);
    }
}

void Rigidbody2D::setSimulated(bool on) {
    m_simulated = on;
    updateEnabled();
}

void Rigidbody2D::teleport(Vec2 position, float degrees) {
    Transform& t = transform();
    t.setPosition({position.x, position.y, t.position().z});
    t.setRotation(degrees);
    // Moves the body now instead of at the next syncIn, and records the pose so that syncIn sees
    // no further change. Velocity is kept.
    if (m_impl) m_impl->teleportToObject();
}

float Rigidbody2D::mass() const { return m_impl ? m_impl->body->GetMass() : 0.0f; }

} // namespace eng
