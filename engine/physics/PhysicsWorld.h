#pragma once
// The module's private side: the Box2D world of one World, the bodies and
// fixtures behind the components, and the contact queue. Only this
// module's sources include it.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Physics2D.h"

namespace eng {

class World;
class PhysicsWorld;

// A Box2D body and what the transform sync needs: either a Rigidbody2D's or
// the static body of a collider that has none. The body's b2World is the
// one of its region (body->GetWorld()), which changes when it moves.
struct BodyRec {
    std::shared_ptr<PhysicsWorld> world;
    b2Body* body = nullptr;
    Rigidbody2D* rigidbody = nullptr; // nullptr: a collider's own static body
    GameObject* object = nullptr;     // lives as long as the component owning this
    std::vector<Collider2D::Impl*> colliders;
    // The pose the last sync wrote or read; a transform that differs was
    // moved by code and the body is teleported.
    Vec2 lastPosition{};
    float lastRotation = 0.0f;

    BodyRec(std::shared_ptr<PhysicsWorld> w, GameObject& o, b2BodyType type);
    ~BodyRec();
    BodyRec(const BodyRec&) = delete;
    BodyRec& operator=(const BodyRec&) = delete;
    // Puts the body where its object is now.
    void teleportToObject();
    void detachColliders();
    // Moves the body to the region its object belongs to now, when that is
    // another one: same pose, motion, settings and shapes; its contacts end.
    void followRegion();
};

struct Rigidbody2D::Impl : BodyRec {
    using BodyRec::BodyRec;
};

struct Collider2D::Impl {
    std::shared_ptr<PhysicsWorld> world;
    Collider2D* owner = nullptr;
    BodyRec* host = nullptr;
    b2Fixture* fixture = nullptr;
    std::unique_ptr<BodyRec> ownBody;
    // Copied when built, so the contact callbacks never reach into objects
    // (they also run while objects are being torn down).
    ComponentId colliderId;
    ObjectId objectId;
    ComponentId bodyId;
    ObjectId bodyObjectId;
    int layer = 0;
    bool trigger = false;

    void destroyFixture();
};

inline Collider2D::Impl* colliderOf(b2Fixture* f) {
    return reinterpret_cast<Collider2D::Impl*>(f->GetUserData().pointer);
}

// The outline a collider describes, taken to its body's space.
struct ShapeBuilder {
    // Collider object's local space -> body space.
    Affine2D toBody;
    float radiusScale = 1.0f;
    Vec2 offset{};
    enum class Kind { None, Circle, Polygon } kind = Kind::None;
    b2CircleShape circle;
    b2PolygonShape polygon;

    void box(Vec2 size);
    void circleOf(float radius);
    void polygonOf(const std::vector<Vec2>& points);
    const b2Shape* shape() const;
};

// Whether points make a convex outline Box2D takes (3..8, no collinear
// corners, non-zero area), in either winding.
bool convexOutline(const std::vector<Vec2>& points);

struct ContactEvent {
    bool begin = false;
    bool trigger = false;
    struct Side {
        ComponentId collider;
        ObjectId object;
        ComponentId body;
        ObjectId bodyObject;
        int layer = 0;
    } a, b;
    Vec2 point{};
    Vec2 normal{}; // from a to b
};

// One Box2D world: the default region, or the one of a PhysicsRegion2D.
// Its callbacks run on whichever thread steps it; while it steps they write
// only its own event list and read only what nothing writes then (the layer
// matrix, the fixtures' Impl). Outside a step (a body destroyed, a shape
// rebuilt, a body moved) they queue to the owner as before.
class PhysicsRegion : public b2ContactListener, public b2ContactFilter {
public:
    PhysicsRegion(PhysicsWorld& owner, ComponentId component);
    ~PhysicsRegion() override;
    PhysicsRegion(const PhysicsRegion&) = delete;
    PhysicsRegion& operator=(const PhysicsRegion&) = delete;

    b2World& b2() { return m_world; }
    const b2World& b2() const { return m_world; }
    // Empty for the default region.
    ComponentId component() const { return m_component; }

    // On a worker: the step, and the count of touching contacts after it.
    void step(float dt);
    std::vector<ContactEvent>& events() { return m_events; }
    int contacts() const { return m_contacts; }

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;

private:
    PhysicsWorld& m_owner;
    ComponentId m_component;
    b2World m_world;
    std::vector<ContactEvent> m_events;
    int m_contacts = 0;
    bool m_stepping = false;
};

ContactEvent makeEvent(b2Contact* contact, bool begin);

class PhysicsWorld {
public:
    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static std::shared_ptr<PhysicsWorld> of(World& world);
    static std::shared_ptr<PhysicsWorld> current();

    // The region a body on this object belongs in: the nearest enabled
    // PhysicsRegion2D on it or above, else the default one. Made when first
    // asked for.
    PhysicsRegion& regionFor(const GameObject& object);
    // In creation order, the default one first.
    const std::vector<std::unique_ptr<PhysicsRegion>>& regions() const { return m_regions; }

    Vec2 gravity() const { return m_gravity; }
    void setGravity(Vec2 gravity);
    bool continuousCollision() const { return m_continuous; }
    void setContinuousCollision(bool on);

    void frame(float dt);
    void step(float dt);
    // Sends the queued events to the listeners.
    void deliver();

    void setLayerCollision(int a, int b, bool collide);
    bool layersCollide(int a, int b) const { return (m_matrix[a] >> b) & 1u; }
    void resetLayerMatrix();
    void refilterAll();

    // Ends that a rebuild of a shape caused are held until the next step:
    // a begin of the same pair then cancels them, so the contact reads as
    // continuing.
    void beginRebuild() { ++m_rebuilding; }
    void endRebuild() { --m_rebuilding; }

    Physics2D::Stats stats() const;

    // An event raised outside a step, on the main thread.
    void queue(const ContactEvent& e);

private:
    void syncIn();
    void syncOut();
    void settleHeld();
    // Regions whose PhysicsRegion2D is gone send their bodies where they
    // belong now, and go once empty.
    void dropGoneRegions();

    std::vector<std::unique_ptr<PhysicsRegion>> m_regions;
    Vec2 m_gravity{0.0f, -9.81f};
    bool m_continuous = true;
    std::array<std::uint32_t, kPhysicsLayers> m_matrix{};
    std::vector<ContactEvent> m_events;
    std::vector<ContactEvent> m_held;
    int m_rebuilding = 0;
    bool m_delivering = false;
    float m_accumulator = 0.0f;
    int m_contacts = 0;
    std::int64_t m_steps = 0;
    std::vector<BodyRec*> m_moving; // scratch of dropGoneRegions
};

} // namespace eng
