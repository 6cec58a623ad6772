#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// Local placement of a GameObject relative to its parent. World values are
// computed through the parent chain on demand; the tree is shallow.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) { m_localPosition = p; }
    float localRotation() const { return m_localRotation; } // degrees about z
    void setLocalRotation(float degrees) { m_localRotation = degrees; }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) { m_localScale = s; }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;

    Affine2D localToWorld() const;
    Affine2D localMatrix() const {
        return Affine2D::fromTRS(m_localPosition, m_localRotation, m_localScale);
    }

    Transform* parent() const;
    GameObject& gameObject() const { return m_owner; }

private:
    GameObject& m_owner;
    Vec3 m_localPosition{};
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
};

} // namespace eng
