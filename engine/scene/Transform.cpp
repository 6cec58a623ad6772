/*
 * Converts between local and world placement by climbing the parent chain. Matrices are computed
 * on first read and kept until changed() marks them stale, while rotation and scale are folded
 * from the local values at each call.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

void Transform::changed() {
    // Stopping here is sound because localToWorld() refreshes the parent before the child, so
    // nothing below a stale transform can be fresh.
    if (m_worldStale) return;
    m_worldStale = true;
    m_inverseStale = true;
    for (auto& child : m_owner.children())
        child->transform().changed();
}

const Affine2D& Transform::localToWorld() const {
    if (m_worldStale) {
        const Transform* p = parent();
        m_world = p ? p->localToWorld() * localMatrix() : localMatrix();
        m_worldStale = false;
        m_inverseStale = true;
    }
    return m_world;
}

const Affine2D& Transform::worldToLocal() const {
    const Affine2D& world = localToWorld();
    if (m_inverseStale) {
        m_worldInverse = world.inverse();
        m_inverseStale = false;
    }
    return m_worldInverse;
}

Vec3 Transform::position() const {
    // Only the parent's matrix is needed, so this object's own may stay stale.
    Transform* p = parent();
    return p ? p->localToWorld().apply(m_localPosition) : m_localPosition;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    setLocalPosition(p ? p->worldToLocal().apply(world) : world);
}

// The sum is not wrapped: 270 under a parent at 180 gives 450.
float Transform::rotation() const {
    float r = m_localRotation;
    for (Transform* p = parent(); p; p = p->parent())
        r += p->m_localRotation;
    return r;
}

void Transform::setRotation(float worldDegrees) {
    Transform* p = parent();
    // For a world angle of 90 under a parent at 30, 60 is stored.
    setLocalRotation(worldDegrees - (p ? p->rotation() : 0.0f));
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = parent(); p; p = p->parent()) {
        // Multiplies axis by axis and ignores rotations in between, so under a rotated, unevenly
        // scaled parent it can differ from the scale in localToWorld().
        s.x *= p->m_localScale.x;
        s.y *= p->m_localScale.y;
        s.z *= p->m_localScale.z;
    }
    return s;
}

} // namespace eng
