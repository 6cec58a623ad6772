/*
 * Folds SDL mouse and touch events into a single pointer held in static state. Button and finger
 * events go through simulate, which derives the press and release edges from the change in s_down,
 * while motion only moves the position. Edges stay set until endFrame, so a tap that begins and
 * ends between two frames shows both.
 */
#include "engine/core/Input.h"

namespace eng {

void Input::simulate(bool down, Vec2 p) {
    s_position = p;
    if (down && !s_down) s_pressed = true;
    if (!down && s_down) s_released = true;
    s_down = down;
}

void Input::feed(const SDL_Event& e, int w, int h) {
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // SDL can synthesise mouse events from touches; skipping those keeps a touch from counting
        // twice.
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            simulate(true, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
            simulate(false, {static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
            s_position = {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)};
        break;
    case SDL_FINGERDOWN:
        if (s_finger < 0) {
            s_finger = static_cast<long long>(e.tfinger.fingerId);
            // Touch coordinates come normalised: x 0.5 in an 800 pixel wide window becomes 400.
            simulate(true, {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)});
        }
        break;
    case SDL_FINGERMOTION:
        if (static_cast<long long>(e.tfinger.fingerId) == s_finger)
            s_position = {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)};
        break;
    case SDL_FINGERUP:
        if (static_cast<long long>(e.tfinger.fingerId) == s_finger) {
            // Frees the slot for the next finger that goes down.
            s_finger = -1;
            simulate(false, {e.tfinger.x * static_cast<float>(w), e.tfinger.y * static_cast<float>(h)});
        }
        break;
    default:
        break;
    }
}

void Input::endFrame() {
    s_pressed = false;
    s_released = false;
}

void Input::reset() {
    s_down = s_pressed = s_released = false;
    s_position = {};
    s_finger = -1;
}

} // namespace eng
