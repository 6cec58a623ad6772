// Ray casts and point queries against the running World's colliders.

#include "engine/physics/PhysicsWorld.h"

#include <cmath>

#include "engine/scene/GameObject.h"

namespace eng {

RaycastHit2D Physics2D::raycast(Vec2 origin, Vec2 direction, float distance,
                                std::uint32_t layerMask) {
    const float len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // A zero direction, or a distance that is zero, negative or NaN, gives an empty hit; the
    // negated test is what catches NaN.
    if (len <= 0.0f || !(distance > 0.0f)) return {};
    const b2Vec2 from{origin.x, origin.y};
    // Dividing by len makes only the heading of direction count: (3, 4) with distance 10 has len
    // 5, so the ray ends at origin + (6, 8).
    const b2Vec2 to{origin.x + direction.x / len * distance, origin.y + direction.y / len * distance};

    struct Nearest : b2RayCastCallback {
        std::uint32_t mask;
        const Collider2D::Impl* hit = nullptr;
        b2Vec2 point{}, normal{};
        float fraction = 1.0f;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
            const Collider2D::Impl* c = colliderOf(f);
            if (!((mask >> c->layer) & 1u)) return -1.0f; // not there: go on as before
            hit = c;
            point = p;
            normal = n;
            fraction = frac;
            return frac; // only nearer ones from now on
        }
    } cb;
    cb.mask = layerMask;
    // Nearest over every region; a tie keeps the earlier region's.
    const Collider2D::Impl* best = nullptr;
    b2Vec2 bestPoint(0.0f, 0.0f), bestNormal(0.0f, 0.0f);
    float bestFraction = 1.0f;
    for (auto& region : PhysicsWorld::current()->regions()) {
        // Resetting hit is enough: fraction, point and normal are read only after a hit has
        // overwritten them. Each region's cast starts at full length again, so its hit still has
        // to beat bestFraction.
        cb.hit = nullptr;
        region->b2().RayCast(&cb, from, to);
        if (cb.hit && (!best || cb.fraction < bestFraction)) {
            best = cb.hit;
            bestPoint = cb.point;
            bestNormal = cb.normal;
            bestFraction = cb.fraction;
        }
    }
    if (!best) return {};
    RaycastHit2D out;
    out.collider = best->owner;
    out.point = {bestPoint.x, bestPoint.y};
    out.normal = {bestNormal.x, bestNormal.y};
    // The fraction is a share of from..to, which is distance long: 0.25 of a ray of 10 gives 2.5.
    out.distance = bestFraction * distance;
    return out;
}

std::vector<Handle<Collider2D>> Physics2D::overlapPoint(Vec2 point, std::uint32_t layerMask) {
    struct Query : b2QueryCallback {
        b2Vec2 p;
        std::uint32_t mask;
        std::vector<Handle<Collider2D>> out;
        bool ReportFixture(b2Fixture* f) override {
            const Collider2D::Impl* c = colliderOf(f);
            // QueryAABB reports fixtures whose padded boxes meet the query box; TestPoint then
            // decides on the exact shape.
            if (((mask >> c->layer) & 1u) && f->TestPoint(p)) out.emplace_back(c->owner);
            return true;
        }
    } q;
    q.p = {point.x, point.y};
    q.mask = layerMask;
    b2AABB box;
    box.lowerBound = q.p - b2Vec2{1e-4f, 1e-4f};
    box.upperBound = q.p + b2Vec2{1e-4f, 1e-4f};
    for (auto& region : PhysicsWorld::current()->regions()) region->b2().QueryAABB(&q, box);
    // out is a member of q, so without the move it would be copied.
    return std::move(q.out);
}

} // namespace eng
