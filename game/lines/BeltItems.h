#pragma once
// Items that ride the belts. They are physics bodies: they fall, land on a
// belt segment (physics layer 8) and, while they touch one, are carried at
// its speed. A check routine keeps carrying them and decides where their way
// ends:
//   BeltItem     material and cream material items on the input belt; the
//                grinder ends them, and a check every 0.1 s catches those
//                that fell past it.
//   BeltItemOut  pieces on the output belt; a check every 0.05 s finds them
//                in the ice-cream machine's intake zone, lifts them into the
//                hopper and hands them over.
//   PestItemLife a pest creature on the input belt of a pest line; see
//                below.

#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/Tween.h"
#include "game/lines/Mechanism.h"

#include <string>

class BeltEngine;

class BeltItemBase : public Mechanism, public eng::ContactListener2D {
public:
    void Awake() override;
    void OnDisable() override;

    // ---- after those of Mechanism, in the game's order ----
    virtual void moveByVelocity(bool zeroMove);
    virtual void checkStay();
    // One tick of the check routine.
    virtual void checkOut();

    void stop() override;
    void pause() override {}
    void play() override;
    void setEngine(Engine* line) override;
    using Mechanism::setVelocity;
    void setVelocity(float v) override;

    void OnCollisionEnter2D(const eng::Collision2D& c) override;
    void OnCollisionExit2D(const eng::Collision2D& c) override;

    // Seconds between two checks.
    virtual float checkPeriod() const { return 0.05f; }
    // A piece this far below the output belt's surface has missed it.
    static constexpr float kPieceLostBelow = -2.7f;
    // The horizontal speed the item was last given (what its body was told).
    float carriedSpeed() const { return m_carried; }
    bool checking() const { return m_check != 0; }

    eng::Vec2 dir{};
    float velocityOffsetXY[2] = {0.0f, 0.0f};
    eng::Vec3 upPos{};

protected:
    // The machine takes the piece in: it leaves the belt and counts as material.
    void takeIn();
    // Position in the coordinates of a belt of the item's line.
    eng::Vec3 localTo(const BeltEngine& belt) const;
    void physics(bool on);

private:
    eng::Routine checkLoop();
    eng::RoutineId m_check = 0;
    int m_touching = 0; // belt segments touched now
    float m_carried = 0.0f;
    eng::Tween m_lift;
};

class BeltItem : public BeltItemBase {
public:
    void checkOut() override;
    float checkPeriod() const override { return 0.1f; }

    // Below these local heights (input belt) an item has fallen past the
    // grinder: into pieces, or lost when it is already far below.
    static constexpr float kPiecesBelow = -2.59f;
    static constexpr float kLostBelow = -2.7f;
};

class BeltItemOut : public BeltItemBase {
public:
    void powVelocity(float v) override;
    void sell() override;
};

namespace CommonWorkFlow {
class HCTweenSpriteAlpha;
class HCTweenScale;
} // namespace CommonWorkFlow
namespace eng {
class SpriteRenderer;
}

// A pest creature riding the input belt in place of a material item. It
// lives 20 s from Birth (counted on the physics clock), then fades and
// shrinks for 2 s and goes back to its pool; a tap catches it first
// (PestBirth), a remover on the line closes it at once (CheckPest). While it
// is on a belt it is kept inside the line's row: the grinder never cuts it,
// so without that it would drop out of sight at the belt's end and never be
// caught.
//
// Template: a child "Sprite" (SpriteRenderer, HCTweenSpriteAlpha,
// HCTweenScale), the collider tagged "Pest" (ColliderTag) on the root.
class PestItemLife : public BeltItemBase {
public:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void checkOut() override;
    float checkPeriod() const override { return 0.1f; }

    void Birth(int idNum, BeltEngine& bEngine);
    void CloseItem();

    // The picture of pest id: "Pest/quality_<id + 1>".
    static std::string spriteName(int id);

    static constexpr float kLifeSeconds = 20.0f;
    static constexpr float kRemoveSeconds = 2.0f;
    // World units the picture's longer side is drawn at (an item is 0.56):
    // a target the finger finds.
    static constexpr float kPictureSize = 0.8f;
    // The row's box in input-belt coordinates.
    static constexpr float kFloorY = -0.65f;
    static constexpr float kRightX = 3.8f;
    static constexpr float kPutBackX = 3.75f;

    // ---- fields, in declaration order ----
    int id = 0;
    eng::Handle<CommonWorkFlow::HCTweenSpriteAlpha> al;
    eng::Handle<CommonWorkFlow::HCTweenScale> sc;
    eng::Handle<eng::SpriteRenderer> spriteR;
    eng::Handle<BeltEngine> beltEnIn;
    bool isCount = false;
    float time = 10.0f;
    bool isUse = false;
    bool isCaculateTime = false;
    float RemovePestTime = kRemoveSeconds;

private:
    void keepInRow();
};
