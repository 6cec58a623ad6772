#pragma once

#include "engine/core/Math.h"

namespace eng {

class GameObject;

// Local placement of a GameObject relative to its parent. The world matrix
// and its inverse are kept once computed and dropped when this transform or
// one above it changes, so reading world positions of many objects under one
// parent costs one matrix product each, not a walk up the chain.
class Transform {
public:
    explicit Transform(GameObject& owner) : m_owner(owner) {}

    Vec3 localPosition() const { return m_localPosition; }
    void setLocalPosition(Vec3 p) {
        if (p == m_localPosition) return;
        m_localPosition = p;
        changed();
    }
    float localRotation() const { return m_localRotation; } // degrees about z
    void setLocalRotation(float degrees) {
        if (degrees == m_localRotation) return;
        m_localRotation = degrees;
        changed();
    }
    Vec3 localScale() const { return m_localScale; }
    void setLocalScale(Vec3 s) {
        if (s == m_localScale) return;
        m_localScale = s;
        changed();
    }

    Vec3 position() const;
    void setPosition(Vec3 world);
    float rotation() const;
    void setRotation(float worldDegrees);
    Vec3 lossyScale() const;

    const Affine2D& localToWorld() const;
    const Affine2D& worldToLocal() const;
    Affine2D localMatrix() const {
        return Affine2D::fromTRS(m_localPosition, m_localRotation, m_localScale);
    }

    Transform* parent() const;
    GameObject& gameObject() const { return m_owner; }

    // The object moved to another parent (or none): what was kept is stale.
    void parentChanged() { changed(); }

private:
    // Drops what is kept here and below. A transform whose matrix is stale
    // has stale ones below it too, so the walk stops at the first.
    void changed();

    GameObject& m_owner;
    Vec3 m_localPosition{};
    float m_localRotation = 0.0f;
    Vec3 m_localScale{1.0f, 1.0f, 1.0f};
    mutable Affine2D m_world{};
    mutable Affine2D m_worldInverse{};
    mutable bool m_worldStale = true;
    mutable bool m_inverseStale = true;
};

} // namespace eng
