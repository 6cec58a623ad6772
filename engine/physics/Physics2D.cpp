// Placeholder until the Box2D world lands: everything links, nothing moves.
#include "engine/physics/Physics2D.h"

namespace eng {
// Answers the physics API without simulating anything. Settings that have a field in their
// component are stored and read back through the header's getters, while world settings, forces
// and velocities are dropped. Nothing creates a body or a fixture: the enable hooks and rebuild
// are empty, so the setters have no shape to refresh and queries report no hits or contacts.
Vec2 Physics2D::gravity() { return {0.0f, -9.81f}; }
void Physics2D::setGravity(Vec2) {}
void Physics2D::setLayerCollision(int, int, bool) {}
// Stays true for every pair, whatever setLayerCollision was given.
bool Physics2D::layersCollide(int, int) { return true; }
void Physics2D::resetLayerMatrix() {}
// A default hit has an empty collider, so it tests false.
RaycastHit2D Physics2D::raycast(Vec2, Vec2, float, std::uint32_t) { return {}; }
std::vector<Handle<Collider2D>> Physics2D::overlapPoint(Vec2, std::uint32_t) { return {}; }
void Physics2D::step(float) {}
Physics2D::Stats Physics2D::stats() { return {}; }

void Rigidbody2D::Deserialize(FieldReader&) {}
void Rigidbody2D::setBodyType(BodyType type) { m_type = type; }
// Reads zero even right after setVelocity.
Vec2 Rigidbody2D::velocity() const { return {}; }
void Rigidbody2D::setVelocity(Vec2) {}
float Rigidbody2D::angularVelocity() const { return 0.0f; }
void Rigidbody2D::setAngularVelocity(float) {}
void Rigidbody2D::addForce(Vec2) {}
void Rigidbody2D::addImpulse(Vec2) {}
void Rigidbody2D::setGravityScale(float s) { m_gravityScale = s; }
void Rigidbody2D::setSimulated(bool on) { m_simulated = on; }
void Rigidbody2D::teleport(Vec2, float) {}
float Rigidbody2D::mass() const { return 0.0f; }
void Rigidbody2D::OnEnable() {}
void Rigidbody2D::OnDisable() {}
void Rigidbody2D::OnDestroy() {}

// No field is read, so members keep their header defaults, such as friction 0.4.
void Collider2D::Deserialize(FieldReader&) {}
void Collider2D::setOffset(Vec2 o) { m_offset = o; }
void Collider2D::setTrigger(bool t) { m_isTrigger = t; }
void Collider2D::setLayer(int l) { m_layer = l; }
void Collider2D::setFriction(float f) { m_friction = f; }
Rigidbody2D* Collider2D::attachedRigidbody() const { return nullptr; }
bool Collider2D::isTouchingLayers(std::uint32_t) const { return false; }
void Collider2D::OnEnable() {}
void Collider2D::OnDisable() {}
void Collider2D::OnDestroy() {}
void Collider2D::rebuild() {}
void BoxCollider2D::Deserialize(FieldReader& f) { Collider2D::Deserialize(f); }
void BoxCollider2D::setSize(Vec2 s) { m_size = s; }
void BoxCollider2D::describeShape(ShapeBuilder&) const {}
void CircleCollider2D::Deserialize(FieldReader& f) { Collider2D::Deserialize(f); }
void CircleCollider2D::setRadius(float r) { m_radius = r; }
void CircleCollider2D::describeShape(ShapeBuilder&) const {}
void PolygonCollider2D::Deserialize(FieldReader& f) { Collider2D::Deserialize(f); }
// Stored without a check of the count or convexity.
void PolygonCollider2D::setPoints(std::vector<Vec2> p) { m_points = std::move(p); }
void PolygonCollider2D::describeShape(ShapeBuilder&) const {}

void registerPhysicsComponents() {}
} // namespace eng
