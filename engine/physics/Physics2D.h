#pragma once
// 2D rigid-body physics for scene objects, on Box2D (which stays private to
// this module: nothing outside includes a Box2D header).
//
//   Rigidbody2D   a body on its object: dynamic, kinematic or static.
//   Collider2D    a shape on the body's object or on a child of it: box,
//                 circle or polygon; solid or a trigger; in one of 32
//                 collision layers. A collider with no body on its object or
//                 an ancestor gets a static body of its own.
//   Physics2D     the world of the running World: gravity, the layer
//                 matrix, ray casts, the fixed step and its counters.
//
// Time. The world steps in fixed steps of Physics2D::kFixedStep (1/60 s of
// engine time) from a World frame hook after the tweens, as many as the
// frame's scaled time has accumulated (at most kMaxStepsPerFrame, the rest is
// dropped so a slow frame does not snowball). A headless run at 1/60 s a
// frame therefore steps exactly once a frame, and the same inputs give the
// same bodies.
//
// Transforms. Before a step every body whose object was moved by code (its
// world position or rotation differs from what the last step wrote) is
// teleported there; after it, dynamic and kinematic bodies write their pose
// back (x, y and rotation; z is kept). Scale is read when the shapes are
// made: set a collider's or body's scale before it first becomes active.
//
// Contacts. Begin and end events are collected inside the solver and
// delivered after the step, on the main thread, to every component
// implementing ContactListener2D on the collider's object and, when it is a
// different object, on the body's object. Nothing of the solver runs while
// they do, so a listener may move, disable or destroy anything. A body or
// collider that goes inactive ends its contacts (end events are sent).
//
// Regions. A PhysicsRegion2D on an object gives it and everything below it
// a Box2D world of its own: every body lives in the world of the nearest
// enabled region on its object or above (the default world when there is
// none), and bodies of different regions never touch. The regions step in
// parallel on the engine's workers; results and event order do not depend on
// how many there are (events come region by region, in the order the regions
// were made, the default one first). A body whose object is moved under
// another region (GameObject::SetParent) moves with its pose, motion and
// shapes; its contacts end. Queries, the layer matrix, gravity and the stats
// cover every region.
//
// Activation. An inactive object's body is taken out of the world
// (b2Body::SetEnabled(false)): parked pool objects cost the solver nothing.
// setSimulated(false) does the same for an active object.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Handle.h"

namespace eng {

class Collider2D;
class Rigidbody2D;

constexpr int kPhysicsLayers = 32;
constexpr std::uint32_t kAllPhysicsLayers = 0xffffffffu;

enum class BodyType { Static, Kinematic, Dynamic };

// One contact as a listener sees it, from its own side.
struct Collision2D {
    Handle<Collider2D> collider;      // this side's collider
    Handle<Collider2D> otherCollider; // the other side's
    Handle<Rigidbody2D> otherBody;    // empty for a collider with its own static body
    Handle<GameObject> otherObject;   // the other collider's object
    int otherLayer = 0;
    // First contact point and the normal pointing from this side to the
    // other, in world units; zero for triggers.
    Vec2 point{};
    Vec2 normal{};
};

class ContactListener2D {
public:
    virtual ~ContactListener2D() = default;
    virtual void OnCollisionEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnCollisionExit2D(const Collision2D& /*collision*/) {}
    // Either side a trigger: enter and exit instead of collisions.
    virtual void OnTriggerEnter2D(const Collision2D& /*collision*/) {}
    virtual void OnTriggerExit2D(const Collision2D& /*collision*/) {}
};

struct RaycastHit2D {
    Handle<Collider2D> collider; // empty: nothing was hit
    Vec2 point{};
    Vec2 normal{};
    float distance = 0.0f;
    explicit operator bool() const { return static_cast<bool>(collider); }
};

class Physics2D {
public:
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr int kMaxStepsPerFrame = 4;

    static Vec2 gravity();                   // (0, -9.81) until set
    static void setGravity(Vec2 gravity);
    // Layers a and b collide (both ways) unless switched off; all pairs
    // collide at first. Changing the matrix refilters existing shapes.
    static void setLayerCollision(int a, int b, bool collide);
    static bool layersCollide(int a, int b);
    static void resetLayerMatrix();

    // The nearest solid or trigger collider in layerMask hit along the ray
    // from origin in direction (normalised here) within distance.
    static RaycastHit2D raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask = kAllPhysicsLayers);
    // Every collider in layerMask that contains point.
    static std::vector<Handle<Collider2D>> overlapPoint(Vec2 point,
                                                        std::uint32_t layerMask = kAllPhysicsLayers);

    // Sweeping fast dynamic bodies against static ones so they cannot pass
    // through thin walls (on at first). A world whose bodies move far less
    // than their size in a step may switch it off: the sweep is a good part
    // of the step's cost. Bullets are swept only while it is on.
    static void setContinuousCollision(bool on);
    static bool continuousCollision();

    // Runs one fixed step now (tests; the frame hook calls this).
    static void step(float dt = kFixedStep);

    struct Stats {
        int bodies = 0;        // bodies in the world, enabled or not
        int enabledBodies = 0; // bodies the solver sees
        int awakeBodies = 0;
        int contacts = 0;      // touching contacts after the last step
        std::int64_t steps = 0;
    };
    static Stats stats();
};

// Marks a subtree whose bodies never touch anything outside it (no fields).
// Removing it sends the bodies still there to the region above at the next
// step.
class PhysicsRegion2D : public Component {};

class Rigidbody2D : public Component {
public:
    ~Rigidbody2D() override;
    // Scene fields (all optional): "bodyType": "Dynamic" | "Kinematic" |
    // "Static", "gravityScale": 1, "linearDamping": 0, "angularDamping": 0.05,
    // "fixedRotation": false, "bullet": false, "simulated": true,
    // "velocity": [x, y].
    void Deserialize(FieldReader& fields) override;

    BodyType bodyType() const { return m_type; }
    void setBodyType(BodyType type);

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const; // degrees per second
    void setAngularVelocity(float degreesPerSecond);
    void addForce(Vec2 force);
    void addImpulse(Vec2 impulse);
    float gravityScale() const { return m_gravityScale; }
    void setGravityScale(float scale);

    // Off: the body leaves the solver (no motion, no contacts) while its
    // object stays active; on again: it rejoins where its object now is.
    bool simulated() const { return m_simulated; }
    void setSimulated(bool on);

    // Moves the body (and its object) at once, without sweeping.
    void teleport(Vec2 position, float degrees);
    float mass() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

private:
    BodyType m_type = BodyType::Dynamic;
    float m_gravityScale = 1.0f;
    float m_linearDamping = 0.0f;
    float m_angularDamping = 0.05f;
    bool m_fixedRotation = false;
    bool m_bullet = false;
    bool m_simulated = true;
    Vec2 m_initialVelocity{};
    Impl* m_impl = nullptr; // the body; goes with this component
    friend class Collider2D;
    // Made by whichever comes first, this body or a collider of it.
    void ensureBody();
    // In the solver while simulated, active and enabled.
    void updateEnabled();
};

class Collider2D : public Component {
public:
    ~Collider2D() override;
    // Scene fields common to every shape (all optional): "offset": [x, y],
    // "isTrigger": false, "density": 1, "friction": 0.4, "restitution": 0,
    // "layer": 0..31.
    void Deserialize(FieldReader& fields) override;

    Vec2 offset() const { return m_offset; }
    // Rebuilds the shape where it is; contacts continue when it still touches.
    void setOffset(Vec2 offset);
    bool isTrigger() const { return m_isTrigger; }
    void setTrigger(bool trigger);
    int layer() const { return m_layer; }
    void setLayer(int layer);
    float friction() const { return m_friction; }
    void setFriction(float friction);

    // The body this collider belongs to (on its object or an ancestor);
    // nullptr for one with its own static body.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the collider touches any collider in layerMask now.
    bool isTouchingLayers(std::uint32_t layerMask = kAllPhysicsLayers) const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnTransformParentChanged() override;

    struct Impl;
    Impl* impl() const { return m_impl; }

protected:
    // The shape in the collider object's local space (before offset), for
    // the module's shape builder.
    friend struct ShapeBuilder;
    virtual void describeShape(struct ShapeBuilder& out) const = 0;
    void rebuild();

private:
    Vec2 m_offset{};
    bool m_isTrigger = false;
    float m_density = 1.0f;
    float m_friction = 0.4f;
    float m_restitution = 0.0f;
    int m_layer = 0;
    Impl* m_impl = nullptr; // the fixture; goes with this component
    friend class Rigidbody2D;
};

class BoxCollider2D : public Collider2D {
public:
    // "size": [w, h] (1, 1)
    void Deserialize(FieldReader& fields) override;
    Vec2 size() const { return m_size; }
    void setSize(Vec2 size);

protected:
    void describeShape(ShapeBuilder& out) const override;

private:
    Vec2 m_size{1.0f, 1.0f};
};

class CircleCollider2D : public Collider2D {
public:
    // "radius": 0.5
    void Deserialize(FieldReader& fields) override;
    float radius() const { return m_radius; }
    void setRadius(float radius);

protected:
    void describeShape(ShapeBuilder& out) const override;

private:
    float m_radius = 0.5f;
};

class PolygonCollider2D : public Collider2D {
public:
    // "points": [[x, y], ...], 3 to 8 points of a convex outline
    void Deserialize(FieldReader& fields) override;
    const std::vector<Vec2>& points() const { return m_points; }
    void setPoints(std::vector<Vec2> points);

protected:
    void describeShape(ShapeBuilder& out) const override;

private:
    std::vector<Vec2> m_points;
};

// Registers PhysicsRegion2D, Rigidbody2D, BoxCollider2D, CircleCollider2D and
// PolygonCollider2D.
void registerPhysicsComponents();

} // namespace eng
