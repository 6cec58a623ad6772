/*
 * Turns the state of one finger into enter, down, drag, up, click and exit calls on scene
 * components. process() does its work once per world and frame: it feeds the pointer to
 * beginTouch(), moveTouch() and endTouch(), which pick target nodes by raycast and walk up the
 * parents to a node with a matching handler. They share one static State, whose PointerEventData
 * is the very object passed to handlers, so a flag changed by a handler steers the later steps.
 * pointerOverUI() runs process() first, so its answer does not depend on who asks first.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

namespace eng::ui {
namespace {

// A new world id or reset() replaces everything here except threshold, which is a setting and not
// part of a touch.
struct State {
    std::uint64_t worldId = 0;
    std::int64_t frame = -1;
    bool touching = false;
    bool touchOnUI = false;
    std::int64_t hoverFrame = -1;
    bool hoverOverUI = false;
    Vec2 lastPosition;
    // Handlers may destroy what the finger is on: nodes are held by handle.
    PointerEventData data;
    std::vector<Handle<GameObject>> hovered; // the node under the finger and its ancestors
    float threshold = 10.0f;
};

State& state() {
    static State s;
    return s;
}

// The cast goes from component to handler interface, so inheriting the interface is all a
// component needs to take part. The list is complete before send() makes its first call, so a
// component added by a handler misses the current event.
template <class H> std::vector<H*> handlersOn(GameObject& o) {
    std::vector<H*> out;
    for (const auto& c : o.components())
        if (c->isActiveAndEnabled() && !c->destroyPending())
            if (auto* h = dynamic_cast<H*>(c.get())) out.push_back(h);
    return out;
}

// A node whose handlers are all disabled is passed over and the search goes on with its parent.
template <class H> GameObject* handlerAbove(GameObject* o) {
    for (; o; o = o->parent())
        if (!handlersOn<H>(*o).empty()) return o;
    return nullptr;
}

template <class H, class F> void send(GameObject* o, F&& call) {
    if (!o) return;
    for (H* h : handlersOn<H>(*o)) call(*h);
}

// Compares the old and new chains from node to root. Sliding from button A to button B under panel
// P compares {A, P} with {B, P}: A exits, B enters, P hears nothing. Exits go innermost first,
// enters outermost first. A null over leaves the new chain empty, so the whole old chain exits.
void updateHover(State& s, GameObject* over) {
    std::vector<GameObject*> now;
    for (GameObject* o = over; o; o = o->parent()) now.push_back(o);
    std::vector<GameObject*> before;
    for (const auto& h : s.hovered)
        if (GameObject* o = h.get()) before.push_back(o);
    s.data.pointerEnter = over;
    for (GameObject* o : before)
        if (std::find(now.begin(), now.end(), o) == now.end())
            send<IPointerExitHandler>(o, [&](auto& h) { h.OnPointerExit(s.data); });
    for (auto it = now.rbegin(); it != now.rend(); ++it)
        if (std::find(before.begin(), before.end(), *it) == before.end())
            send<IPointerEnterHandler>(*it, [&](auto& h) { h.OnPointerEnter(s.data); });
    s.hovered.assign(now.begin(), now.end());
}

GameObject* objectUnder(Vec2 p) {
    Graphic* g = EventSystem::raycast(p);
    return g ? &g->gameObject() : nullptr;
}

void beginTouch(State& s, Vec2 pos) {
    Graphic* hit = EventSystem::raycast(pos);
    s.touching = true;
    s.touchOnUI = hit != nullptr;
    s.lastPosition = pos;
    s.data = {};
    s.data.position = pos;
    s.data.pressPosition = pos;
    s.data.eligibleForClick = true;
    s.data.pressGraphic = hit;
    // Without a canvas the scale stays 1 and the drag threshold counts plain pixels.
    if (Canvas* c = hit ? hit->canvas() : nullptr) s.data.canvasScale = c->scaleFactor();
    GameObject* over = hit ? &hit->gameObject() : nullptr;
    updateHover(s, over);
    if (!over) return;
    // A node that handles only clicks still becomes pointerPress, though it gets no down event,
    // because endTouch() starts from pointerPress to find the click target.
    GameObject* press = handlerAbove<IPointerDownHandler>(over);
    if (!press) press = handlerAbove<IPointerClickHandler>(over);
    s.data.pointerPress = press;
    s.data.pointerDrag = handlerAbove<IDragHandler>(over);
    send<IPointerDownHandler>(press, [&](auto& h) { h.OnPointerDown(s.data); });
    send<IInitializePotentialDragHandler>(s.data.pointerDrag.get(),
                                          [&](auto& h) { h.OnInitializePotentialDrag(s.data); });
}

void moveTouch(State& s, Vec2 pos) {
    s.data.delta = pos - s.lastPosition;
    s.data.position = pos;
    s.lastPosition = pos;
    const bool moved = s.data.delta.x != 0.0f || s.data.delta.y != 0.0f;
    if (moved) updateHover(s, objectUnder(pos));
    GameObject* drag = s.data.pointerDrag.get();
    if (!drag) return;
    bool began = false;
    if (!s.data.dragging) {
        const Vec2 d = pos - s.data.pressPosition;
        // With threshold 10 and canvasScale 2 the finger must travel 20 pixels: an offset of (12,
        // 16) is exactly 20 and starts the drag. The distance runs from the press point, so slow
        // movement adds up over frames.
        const float needed = s.threshold * s.data.canvasScale;
        if (s.data.useDragThreshold && std::hypot(d.x, d.y) < needed) return;
        s.data.dragging = true;
        began = true;
        send<IBeginDragHandler>(drag, [&](auto& h) { h.OnBeginDrag(s.data); });
        GameObject* press = s.data.pointerPress.get();
        if (press && press != drag) {
            // The finger is scrolling a list, not pressing the row's button.
            send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(s.data); });
            s.data.eligibleForClick = false;
            s.data.pointerPress.reset();
        }
    }
    // The first OnDrag follows OnBeginDrag in the same frame even for a resting finger. The handle
    // is read again because OnBeginDrag may have destroyed the node.
    if (began || moved)
        send<IDragHandler>(s.data.pointerDrag.get(), [&](auto& h) { h.OnDrag(s.data); });
}

// With lifted false the touch was cut short: up, end of drag and exit still go out so that
// handlers can leave their pressed state, but no click.
void endTouch(State& s, Vec2 pos, bool lifted) {
    s.data.position = pos;
    if (GameObject* press = s.data.pointerPress.get()) {
        send<IPointerUpHandler>(press, [&](auto& h) { h.OnPointerUp(s.data); });
        // Click nodes are compared, not graphics: pressing a button's label and lifting over its
        // background both lead up to the same button, so it clicks.
        GameObject* target = handlerAbove<IPointerClickHandler>(press);
        if (lifted && s.data.eligibleForClick && target &&
            handlerAbove<IPointerClickHandler>(objectUnder(pos)) == target)
            send<IPointerClickHandler>(target, [&](auto& h) { h.OnPointerClick(s.data); });
    }
    if (s.data.dragging)
        send<IEndDragHandler>(s.data.pointerDrag.get(), [&](auto& h) { h.OnEndDrag(s.data); });
    s.data.dragging = false;
    updateHover(s, nullptr);
    s.touching = false;
    s.data.pointerPress.reset();
    s.data.pointerDrag.reset();
}

} // namespace

Graphic* EventSystem::raycast(Vec2 p) {
    const auto hits = Canvas::raycastAll(p);
    return hits.empty() ? nullptr : hits.front();
}

void EventSystem::process() {
    State& s = state();
    World* w = World::current();
    const std::uint64_t id = w ? w->id() : 0;
    const std::int64_t frame = Time::frameCount();
    if (id == s.worldId && frame == s.frame) return;
    // A touch begun in the previous world is dropped without up or exit events.
    if (id != s.worldId) {
        const float threshold = s.threshold;
        s = State{};
        s.threshold = threshold;
    }
    s.worldId = id;
    s.frame = frame;
    // The flag outlives the touch by the frame it ended in, so that world
    // input reading the release also leaves it alone.
    if (!s.touching) s.touchOnUI = false;

    const Vec2 pos = Canvas::screenFromWindow(Input::pointerPosition());
    if (Input::pointerPressed()) {
        if (s.touching) endTouch(s, pos, false);
        beginTouch(s, pos);
    }
    if (!s.touching) return;
    // The release frame moves first, so the last stretch of a drag reaches OnDrag before
    // OnEndDrag. A tap pressed and released within one frame runs through all three steps in this
    // call.
    if (Input::pointerDown() || Input::pointerReleased()) moveTouch(s, pos);
    if (Input::pointerReleased())
        endTouch(s, pos, true);
    else if (!Input::pointerDown())
        endTouch(s, pos, false); // the finger was lost (input reset): no click
}

bool EventSystem::pointerOverUI() {
    process();
    State& s = state();
    // A touch that began off the UI answers false even while it slides across a button.
    if (s.touching || s.touchOnUI) return s.touchOnUI;
    if (s.hoverFrame != s.frame) {
        s.hoverFrame = s.frame;
        s.hoverOverUI =
            raycast(Canvas::screenFromWindow(Input::pointerPosition())) != nullptr;
    }
    return s.hoverOverUI;
}

float EventSystem::dragThreshold() { return state().threshold; }

void EventSystem::setDragThreshold(float units) { state().threshold = std::max(0.0f, units); }

void EventSystem::reset() {
    State& s = state();
    const float threshold = s.threshold;
    s = State{};
    s.threshold = threshold;
}

} // namespace eng::ui
