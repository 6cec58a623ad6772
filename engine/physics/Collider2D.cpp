/*
 * Turns collider components into Box2D fixtures. Deserialize and the setters store values, and
 * rebuild makes the fixture: it picks the host body, works out the matrix from the collider's
 * space to the body's, and has the subclass's describeShape fill a ShapeBuilder. The host is the
 * nearest enabled Rigidbody2D on the object or above it, otherwise a static body the collider
 * owns. The Impl is made by the first rebuild and carries the fixture, the host and the ids that
 * contact events copy. Disabling drops the fixture and the owned body but keeps the Impl for the
 * next enable.
 */
#include <algorithm>
#include <cmath>

#include "engine/core/Assert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace eng {
namespace {

constexpr float kDegPerRad = 57.29577951308232f;

// A disabled or dying body is passed over, so the search goes on to one further up.
Rigidbody2D* nearestBody(const GameObject& from) {
    for (const GameObject* o = &from; o; o = o->parent())
        if (auto* rb = o->GetComponent<Rigidbody2D>(); rb && rb->enabled() && !rb->destroyPending())
            return rb;
    return nullptr;
}

// Twice the signed area of triangle o, a, b, positive when it turns counter-clockwise: (0,0),
// (1,0), (1,1) gives 1.
float cross(Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

} // namespace

// Accepts either winding, but needs strictly convex corners and no more points than a Box2D
// polygon holds.
bool convexOutline(const std::vector<Vec2>& p) {
    const std::size_t n = p.size();
    if (n < 3 || n > static_cast<std::size_t>(b2_maxPolygonVertices)) return false;
    float sign = 0.0f, area = 0.0f;
    for (std::size_t i = 0; i < n; ++i) {
        const float c = cross(p[i], p[(i + 1) % n], p[(i + 2) % n]);
        // Collinear or repeated corners: Box2D would weld them and fail.
        if (std::fabs(c) <= 1e-6f) return false;
        // The first corner fixes the winding that the others must share.
        if (sign == 0.0f) sign = c;
        else if ((c > 0.0f) != (sign > 0.0f)) return false;
        // Shoelace sum, twice the signed area: a unit square gives 2.
        area += p[i].x * p[(i + 1) % n].y - p[(i + 1) % n].x * p[i].y;
    }
    // Same turn at every corner and one lap around, not a star.
    float turns = 0.0f;
    // Sums the signed turning angles. A square makes four turns of pi/2, which is 2 pi; a
    // five-pointed star also turns one way throughout but reaches 4 pi, so the sign test alone
    // would let it pass.
    for (std::size_t i = 0; i < n; ++i) {
        const Vec2 a = p[(i + 1) % n] - p[i], b = p[(i + 2) % n] - p[(i + 1) % n];
        turns += std::atan2(a.x * b.y - a.y * b.x, a.x * b.x + a.y * b.y);
    }
    return std::fabs(area) > 1e-6f && std::fabs(std::fabs(turns) - 2.0f * 3.14159265f) < 1e-3f;
}

// ---------------------------------------------------------------------------
// Shapes, from the collider object's local space into its body's
// ---------------------------------------------------------------------------

namespace {
// The offset is added before the matrix, so it scales and rotates with the collider's object:
// offset (1, 0) under scale 2 lands 2 units out.
b2Vec2 toBodySpace(const ShapeBuilder& s, Vec2 local) {
    const Vec3 p = s.toBody.apply({local.x + s.offset.x, local.y + s.offset.y, 0.0f});
    return {p.x, p.y};
}
} // namespace

void ShapeBuilder::box(Vec2 size) {
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const std::vector<Vec2> corners{{-hx, -hy}, {hx, -hy}, {hx, hy}, {-hx, hy}};
    polygonOf(corners);
}

// A circle cannot become an ellipse, so it grows by the larger axis scale: radius 0.5 under scale
// (2, -3) becomes 1.5.
void ShapeBuilder::circleOf(float radius) {
    kind = Kind::Circle;
    circle.m_p = toBodySpace(*this, {0.0f, 0.0f});
    circle.m_radius = radius * radiusScale;
}

void ShapeBuilder::polygonOf(const std::vector<Vec2>& points) {
    b2Vec2 v[b2_maxPolygonVertices];
    const int n = std::min<int>(static_cast<int>(points.size()), b2_maxPolygonVertices);
    for (int i = 0; i < n; ++i) v[i] = toBodySpace(*this, points[i]);
    kind = Kind::Polygon;
    // Set builds a convex hull from the points, so a mirroring scale that reverses their order
    // does no harm.
    polygon.Set(v, n);
}

// The pointer leads into this builder and lasts only as long as it does; CreateFixture clones the
// shape. Null means nothing was described.
const b2Shape* ShapeBuilder::shape() const {
    switch (kind) {
    case Kind::Circle: return &circle;
    case Kind::Polygon: return &polygon;
    case Kind::None: break;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// Collider2D
// ---------------------------------------------------------------------------

Collider2D::~Collider2D() {
    if (!m_impl) return;
    m_impl->destroyFixture();
    m_impl->ownBody.reset();
    delete m_impl;
}

void Collider2D::Deserialize(FieldReader& fields) {
    fields.read("offset", m_offset);
    fields.read("isTrigger", m_isTrigger);
    fields.read("density", m_density);
    fields.read("friction", m_friction);
    fields.read("restitution", m_restitution);
    // Read into a copy, so a layer out of range leaves m_layer as it was.
    int layer = m_layer;
    if (fields.read("layer", layer)) {
        if (layer < 0 || layer >= kPhysicsLayers) fields.fail("layer", "a layer from 0 to 31");
        else m_layer = layer;
    }
    if (m_density < 0.0f) fields.fail("density", "a number of 0 or more");
    if (m_friction < 0.0f) fields.fail("friction", "a number of 0 or more");
    if (m_restitution < 0.0f) fields.fail("restitution", "a number of 0 or more");
}

void Collider2D::rebuild() {
    // On an inactive object the setters only store their value; OnEnable builds the shape later.
    if (!hasGameObject() || !isActiveAndEnabled() || destroyPending()) return;
    if (!m_impl) {
        m_impl = new Impl;
        m_impl->world = PhysicsWorld::current();
        m_impl->owner = this;
    }
    Impl& im = *m_impl;
    // Must come before the old fixture goes. End events queued during a rebuild are held, and
    // settleHeld cancels each against a new begin of the same pair, so listeners see no exit and
    // enter for a contact that persists. Keep it paired with endRebuild on every path.
    im.world->beginRebuild();
    im.destroyFixture();

    Rigidbody2D* rb = nearestBody(gameObject());
    BodyRec* host = nullptr;
    if (rb) {
        im.ownBody.reset();
        // The collider may be enabled before its Rigidbody2D, so the body is made here if need be.
        rb->ensureBody();
        host = rb->m_impl;
    } else {
        if (!im.ownBody) im.ownBody = std::make_unique<BodyRec>(im.world, gameObject(), b2_staticBody);
        else im.ownBody->teleportToObject();
        host = im.ownBody.get();
    }
    im.host = host;
    // Ids rather than pointers, because makeEvent copies them into events delivered later, when
    // the components may already be gone.
    im.colliderId = id();
    im.objectId = gameObject().id();
    im.bodyId = rb ? rb->id() : ComponentId{};
    im.bodyObjectId = rb ? rb->gameObject().id() : gameObject().id();
    im.layer = m_layer;
    im.trigger = m_isTrigger;

    // Collider object's local space -> world -> body space (the body is
    // where its object is, or will be by the next step).
    ShapeBuilder sb;
    const Transform& bodyT = host->object->transform();
    const Vec3 bp = bodyT.position();
    const float br = bodyT.rotation();
    // Inverse of the body's pose: move by -bp, then turn by -br. With the body at (10, 0) turned
    // 90 degrees, world point (10, 2) becomes (0, 2), then (2, 0). The body object's scale is not
    // undone, since a Box2D body has none; it stays in the vertices.
    const Affine2D worldToBody =
        Affine2D::fromTRS({0, 0, 0}, -br, {1, 1, 1}) * Affine2D::fromTRS({-bp.x, -bp.y, 0}, 0, {1, 1, 1});
    sb.toBody = worldToBody * transform().localToWorld();
    const Vec3 s = transform().lossyScale();
    sb.radiusScale = std::max(std::fabs(s.x), std::fabs(s.y));
    sb.offset = m_offset;
    describeShape(sb);
    // With no shape there is no fixture, yet the host stays set and a later rebuild can add one.
    if (const b2Shape* shape = sb.shape()) {
        b2FixtureDef def;
        def.shape = shape;
        def.density = m_density;
        def.friction = m_friction;
        def.restitution = m_restitution;
        def.isSensor = m_isTrigger;
        // The way back from a Box2D fixture to its collider in contact callbacks and
        // isTouchingLayers.
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(m_impl);
        im.fixture = host->body->CreateFixture(&def);
        host->colliders.push_back(m_impl);
    }
    if (rb) rb->updateEnabled();
    else host->body->SetEnabled(true);
    im.world->endRebuild();
}

void Collider2D::OnEnable() { rebuild(); }

void Collider2D::OnDisable() {
    if (!m_impl) return;
    m_impl->destroyFixture();
    // With the host cleared, attachedRigidbody falls back to searching the ancestors.
    m_impl->host = nullptr;
    m_impl->ownBody.reset();
}

void Collider2D::OnDestroy() { OnDisable(); }

void Collider2D::OnTransformParentChanged() {
    // A shape on a body follows that body; only a static body of its own
    // moves here.
    if (m_impl && m_impl->ownBody) m_impl->ownBody->followRegion();
}

void Collider2D::setOffset(Vec2 offset) {
    m_offset = offset;
    rebuild();
}

void Collider2D::setTrigger(bool trigger) {
    if (trigger == m_isTrigger) return;
    m_isTrigger = trigger;
    // Contacts change kind: end the solid ones, begin as triggers.
    if (m_impl && m_impl->fixture) {
        // Destroyed before rebuild opens its bracket, so the end events are not held and
        // cancelled. The Impl still has the old trigger flag here, so they go out as the old kind.
        m_impl->destroyFixture();
        rebuild();
    }
}

void Collider2D::setLayer(int layer) {
    SW_ASSERT(layer >= 0 && layer < kPhysicsLayers, "physics layers are 0..31");
    m_layer = layer;
    if (m_impl && m_impl->fixture) {
        // ShouldCollide reads the layer from the Impl, so the copy must change too; Refilter then
        // has Box2D check existing contacts again.
        m_impl->layer = layer;
        m_impl->fixture->Refilter();
    }
}

void Collider2D::setFriction(float friction) {
    m_friction = friction;
    // Contacts that already exist keep their mixed friction; the new value counts for later ones.
    if (m_impl && m_impl->fixture) m_impl->fixture->SetFriction(friction);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    if (m_impl && m_impl->host) return m_impl->host->rigidbody;
    return hasGameObject() ? nearestBody(gameObject()) : nullptr;
}

bool Collider2D::isTouchingLayers(std::uint32_t layerMask) const {
    if (!m_impl || !m_impl->fixture) return false;
    // The list covers every fixture on the body, so contacts of sibling colliders are skipped
    // below.
    for (b2ContactEdge* e = m_impl->fixture->GetBody()->GetContactList(); e; e = e->next) {
        b2Contact* c = e->contact;
        // Box2D keeps a contact as soon as the bounding boxes overlap, before the shapes meet.
        if (!c->IsTouching()) continue;
        b2Fixture* other = nullptr;
        if (c->GetFixtureA() == m_impl->fixture) other = c->GetFixtureB();
        else if (c->GetFixtureB() == m_impl->fixture) other = c->GetFixtureA();
        if (!other) continue;
        const Collider2D::Impl* oc = colliderOf(other);
        // Layer n is bit n: layer 3 matches a mask of 8.
        if ((layerMask >> oc->layer) & 1u) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The shapes
// ---------------------------------------------------------------------------

void BoxCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    // Read into a copy, so a rejected size keeps the current one.
    Vec2 size = m_size;
    if (f.read("size", size)) {
        if (size.x > 0.0f && size.y > 0.0f) m_size = size;
        else f.fail("size", "[w, h] both above 0");
    }
}

void BoxCollider2D::setSize(Vec2 size) {
    SW_ASSERT(size.x > 0.0f && size.y > 0.0f, "a box needs a size above 0 both ways");
    m_size = size;
    rebuild();
}

void BoxCollider2D::describeShape(ShapeBuilder& out) const { out.box(m_size); }

void CircleCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    float r = m_radius;
    if (f.read("radius", r)) {
        if (r > 0.0f) m_radius = r;
        else f.fail("radius", "a radius above 0");
    }
}

void CircleCollider2D::setRadius(float radius) {
    SW_ASSERT(radius > 0.0f, "a circle needs a radius above 0");
    m_radius = radius;
    rebuild();
}

void CircleCollider2D::describeShape(ShapeBuilder& out) const { out.circleOf(m_radius); }

void PolygonCollider2D::Deserialize(FieldReader& f) {
    Collider2D::Deserialize(f);
    const nlohmann::json* v = f.take("points");
    if (!v) return;
    constexpr const char* kExpected = "3 to 8 points [[x, y], ...] of a convex outline";
    if (!v->is_array()) return f.fail("points", kExpected);
    std::vector<Vec2> points;
    for (const auto& p : *v) {
        if (!p.is_array() || p.size() != 2 || !p[0].is_number() || !p[1].is_number())
            return f.fail("points", kExpected);
        points.push_back({p[0].get<float>(), p[1].get<float>()});
    }
    // m_points is replaced only after the whole list has passed, so bad input leaves the old
    // outline.
    if (!convexOutline(points)) return f.fail("points", kExpected);
    m_points = std::move(points);
}

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
    // Checked before the move, which empties points.
    SW_ASSERT(convexOutline(points), "a polygon collider takes 3 to 8 points of a convex outline");
    m_points = std::move(points);
    rebuild();
}

void PolygonCollider2D::describeShape(ShapeBuilder& out) const {
    // No points yet (added by code, set later): no shape until they come.
    if (m_points.size() >= 3) out.polygonOf(m_points);
}

// The strings are the type names under which scene files ask for these components.
void registerPhysicsComponents() {
    ComponentRegistry::add<PhysicsRegion2D>("PhysicsRegion2D");
    ComponentRegistry::add<Rigidbody2D>("Rigidbody2D");
    ComponentRegistry::add<BoxCollider2D>("BoxCollider2D");
    ComponentRegistry::add<CircleCollider2D>("CircleCollider2D");
    ComponentRegistry::add<PolygonCollider2D>("PolygonCollider2D");
}

} // namespace eng
