#pragma once
// The finger on the UI.
//
// Once a frame (driven by the canvases' Update, or by the first question
// from world input, whichever comes first) the event system reads the one
// finger of eng::Input, finds the front-most graphic under it that takes
// touches, and sends pointer events to the components that handle them.
// Events go to the first node, from the touched graphic up, with an
// enabled component implementing the handler; every such component on that
// node gets it.
//
//   press      enter, then initializePotentialDrag, then down
//   move       drag starts when the finger has moved dragThreshold canvas
//              units (or at once for handlers that turn the threshold off):
//              beginDrag, then drag every frame it moves. A drag that
//              starts on another node than the pressed one (a row's button
//              inside a scroll view) cancels the press: up, and no click.
//   release    up; click when the finger lifts over the node it pressed;
//              endDrag; exit.
//
// World input asks pointerOverUI() and leaves alone a touch the UI took.

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Handle.h"

namespace eng::ui {

class Graphic;

// Kept from one frame to the next while the finger is down; handlers may
// destroy any of the nodes it names, so they are handles.
struct PointerEventData {
    Vec2 position;      // screen pixels, y up
    Vec2 delta;         // since the last frame
    Vec2 pressPosition; // where the finger went down
    Handle<GameObject> pointerEnter; // the node under the finger
    Handle<GameObject> pointerPress; // the node that took the press
    Handle<GameObject> pointerDrag;  // the node that takes the drag
    Handle<Graphic> pressGraphic;    // the graphic first touched
    bool dragging = false;
    bool eligibleForClick = false;
    // Handlers of initializePotentialDrag may turn this off to drag at once.
    bool useDragThreshold = true;
    // Screen pixels per canvas unit where the press landed.
    float canvasScale = 1.0f;
};

class IPointerEnterHandler {
public:
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
class IPointerExitHandler {
public:
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

class EventSystem {
public:
    // Reads the finger and sends this frame's events; does nothing the
    // second time in a frame.
    static void process();

    // Whether the finger is the UI's: the touch in progress (or ending this
    // frame) began on a UI graphic, or, with no touch, the pointer is over
    // one. World input ignores such touches.
    static bool pointerOverUI();

    // The front-most graphic taking touches under a screen point.
    static Graphic* raycast(Vec2 screenPoint);

    // Canvas units the finger must move before a press becomes a drag.
    static float dragThreshold();
    static void setDragThreshold(float canvasUnits);

    // Forgets the touch in progress without sending anything (tests, a
    // scene change that should not finish a press).
    static void reset();
};

} // namespace eng::ui
