#pragma once
// One finger. The mouse is the finger on the desktop; on a touch screen the
// first finger down is tracked and any other is ignored. Positions are in
// window pixels, origin at the top left, y down.

#include <SDL_events.h>

#include "engine/core/Math.h"

namespace eng {

class Input {
public:
    // Called by the main loop for every event, before the frame runs.
    static void feed(const SDL_Event& e, int windowWidth, int windowHeight);
    // Called once per frame after the frame ran: clears the edges.
    static void endFrame();

    static bool pointerDown() { return s_down; }       // held this frame
    static bool pointerPressed() { return s_pressed; } // went down this frame
    static bool pointerReleased() { return s_released; }
    static Vec2 pointerPosition() { return s_position; }

    // Tests and scripted touches drive the finger directly.
    static void simulate(bool down, Vec2 windowPosition);
    static void reset();

private:
    static inline bool s_down = false;
    static inline bool s_pressed = false;
    static inline bool s_released = false;
    static inline Vec2 s_position{};
    static inline long long s_finger = -1;
};

} // namespace eng
