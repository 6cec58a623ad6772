#pragma once
// The finger on the factory view: a vertical drag moves the factory camera
// (with inertia after the finger lifts and a bounce back at either limit),
// and a sideways flick to the right speeds the belts up through the line
// manager on the same object.
//
// Touches are read through otherCamera, a camera that does not move with the
// factory, so a drag is measured in the same units however far the factory
// camera has scrolled. Without one, the factory camera's view is taken as if
// it stood at the origin, which is the same measure.
//
// Template fields: "mainCamera" (path of the factory camera), "otherCamera"
// (path, optional), "dragOffsetY", "accelerateOffsetX", "dragXscale",
// "maxAccelerateX", "autoMoveSpeed".

#include "engine/core/Math.h"
#include "engine/scene/ObjectRef.h"
#include "engine/tween/Tween.h"

namespace eng {
class Camera;
}
class BeltScroll;

class ScrollMove : public eng::Component {
public:
    // The bounce back from a limit; a new touch finishes it at once.
    static constexpr int kBounceTweenId = 1000;

    void Deserialize(eng::FieldReader& fields) override;
    void Awake() override;
    void Update() override;

    // Sets the limits, puts the camera at curPosY and runs the view check there.
    void init(float minY, float maxY, float curPosY);
    // Out of [dragMinY, dragMaxY]: stops the inertia and brings the camera
    // back, through the bounce when animated, at once otherwise.
    void checkOutline(bool animated);

    float cameraY() const;
    void setCameraY(float y);

    // ---- fields, in declaration order ----
    float dragMinY = 0.0f, dragMaxY = 0.0f;
    eng::Vec2 touchWorldPos{}, preTouchWorldPos{};
    float dragOffsetY = 0.8f;
    float accelerateOffsetX = 0.08f;
    bool accelerateX = false;
    float dragXscale = 5.0f;
    float maxAccelerateX = 5.0f;
    float curDragOffsetY = 0.0f;
    float deltaY = 0.0f, deltaX = 0.0f, preDeltaX = 0.0f;
    bool isDrag = false, autoMove = false;
    float moveDir = 1.0f;
    // How fast the inertia dies away, per second.
    float autoMoveSpeed = 10.0f;
    float scaleSpeed = 0.5f;
    float maxSpeed = 2.0f;
    eng::Sequence seqTween;
    eng::ObjectRef<eng::Camera> mainCamera;
    eng::ObjectRef<eng::Camera> otherCamera;
    eng::Handle<eng::GameObject> mainCameraTr;

private:
    void findCamera();
    bool inputBlocked() const;
    eng::Vec2 touchInWorld() const;
    void fingerDown();
    void fingerHeld();
    void fingerUp();
    void inertia();
    void bounce(float overshoot, float limit);
    void viewMoved();
    BeltScroll* manager();

    eng::Handle<BeltScroll> m_manager;
    bool m_pestTouch = false; // the touch in progress caught a pest
};
