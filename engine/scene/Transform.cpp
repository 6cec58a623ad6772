#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"

namespace eng {

Transform* Transform::parent() const {
    GameObject* p = m_owner.parent();
    return p ? &p->transform() : nullptr;
}

Affine2D Transform::localToWorld() const {
    Affine2D m = localMatrix();
    for (Transform* p = parent(); p; p = p->parent()) m = p->localMatrix() * m;
    return m;
}

Vec3 Transform::position() const {
    Transform* p = parent();
    return p ? p->localToWorld().apply(m_localPosition) : m_localPosition;
}

void Transform::setPosition(Vec3 world) {
    Transform* p = parent();
    m_localPosition = p ? p->localToWorld().inverse().apply(world) : world;
}

float Transform::rotation() const {
    float r = m_localRotation;
    for (Transform* p = parent(); p; p = p->parent()) r += p->m_localRotation;
    return r;
}

void Transform::setRotation(float worldDegrees) {
    Transform* p = parent();
    m_localRotation = worldDegrees - (p ? p->rotation() : 0.0f);
}

Vec3 Transform::lossyScale() const {
    Vec3 s = m_localScale;
    for (Transform* p = parent(); p; p = p->parent()) {
        s.x *= p->m_localScale.x;
        s.y *= p->m_localScale.y;
        s.z *= p->m_localScale.z;
    }
    return s;
}

} // namespace eng
