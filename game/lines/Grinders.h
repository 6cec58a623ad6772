#pragma once
// The grinders at the end of the input belt. Each turns a material item into
// three pieces on the output belt and sends the item back to its pool:
//   GearGrinder        two counter-rotating gears (children "GearLeft",
//                      "GearRight"); cuts what touches its trigger.
//   GearGrinderSingle  one gear ("GearLeft"); cuts what touches its trigger
//                      and spreads the pieces towards itself.
//   GearGrinderBlock   two crushing blocks ("huang_GearLeft/nianya_R" and
//                      "huang_GearRight/nianya_L" mark their inner faces);
//                      crushes what lies between them when they meet.
// Pest items are never cut. The first item a line ever cuts ends its
// warm-up with the line manager.
//
// The collider the grinder listens on is the first Collider2D of its own
// object (a trigger). GearGrinderBlock also has a child "Floor" whose solid
// collider holds items between the blocks; pieces do not collide with the
// grinder's layer, so the pieces of a crush fall through it to the output
// belt while the next item stays on it.

#include "engine/physics/Physics2D.h"
#include "engine/scene/Handle.h"
#include "game/framework/AnimationHelpers.h"
#include "game/lines/Mechanism.h"

#include <vector>

// What the three grinders share: speed, slow-down and the removal of items.
class GrinderBase : public Mechanism, public eng::ContactListener2D {
public:
    void Start() override;

    void removeItem(Mechanism& item) override;
    void accelerateSpeed(float num) override;
    void changeState(int /*state*/) override {}
    using Mechanism::setPreVelocity;
    void setPreVelocity() override { preVelocity = velocity; }
    void setPreVelocity(float v) override { preVelocity = v; }
    void startSlowDownTween() override;

    static constexpr float kSlowDownSeconds = 1.72f;

protected:
    // Its line; found on first use when a contact comes before Start.
    Engine* ownLine();
    // Whether a body that touched the grinder is an item it may cut now.
    Mechanism* cuttable(const eng::Collision2D& c) const;
    // The gear grinders only turn faster; the blocks also crush faster.
    virtual bool accelerateSetsVelocity() const { return false; }
};

class GearGrinder : public GrinderBase {
public:
    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Drive() override;
    using Mechanism::setVelocity;
    void setVelocity(float v) override;

    void OnTriggerEnter2D(const eng::Collision2D& c) override { smash(c); }
    void OnCollisionEnter2D(const eng::Collision2D& c) override { smash(c); }

    // Collider height for a gear turn rate in degrees per second.
    static float colliderHeight(float angular);

    float angular = 0.0f;
    float radius = 0.74f;
    eng::Handle<eng::GameObject> gearLelf;
    eng::Handle<eng::GameObject> gearRight;
    eng::Handle<eng::GameObject> speedSp;
    eng::Handle<eng::Collider2D> gearCollider;
    float offsetY = 0.0f;

    // Pieces start this far above the grinder's origin: its working point.
    static constexpr float kPiecesAbove = 1.15f;

protected:
    virtual void smash(const eng::Collision2D& c);
    virtual float heightFor(float a) const { return colliderHeight(a); }
};

class GearGrinderSingle : public GearGrinder {
public:
    void Drive() override;
    static float colliderHeight(float angular);

    eng::Handle<eng::GameObject> gearCollider1;
    std::vector<eng::Handle<Mechanism>> tmplst;
    int tmpLen = 0;

protected:
    void smash(const eng::Collision2D& c) override;
    float heightFor(float a) const override { return colliderHeight(a); }
};

class GearGrinderBlock : public GrinderBase {
public:
    void Awake() override;
    void Start() override;
    void Drive() override;
    using Mechanism::setVelocity;
    void setVelocity(float v) override;
    void removeItem(Mechanism& item) override;

    void OnTriggerEnter2D(const eng::Collision2D& c) override;

    // Distance of the blocks' inner faces, in the grinder's own coordinates.
    float blockDistance() const;

    eng::Handle<eng::GameObject> gearLelf;
    eng::Handle<eng::GameObject> gearRight;
    eng::Handle<eng::GameObject> speedSp;
    eng::Handle<eng::Collider2D> gearCollider;
    eng::Handle<CommonWorkFlow::ControlAnimation> controlAnimation;
    float preDistanceX = 0.0f;
    float curDistanceX = 0.0f;
    float rectMinX = 2.0f;
    float rectMaxX = 2.84f;
    float rectMinY = -2.0f;
    float rectMaxY = -0.995f;
    float minSmashDistanceX = 0.2f;
    float speedOffset = 0.2f;
    std::vector<eng::Handle<Mechanism>> itemLst;
    eng::Handle<eng::GameObject> tmpTR;
    int tmpLen = 0;

    // The state of its animation controller that works the blocks.
    static constexpr const char* kCrushState = "crush";

protected:
    bool accelerateSetsVelocity() const override { return true; }

private:
    void crush();
};
