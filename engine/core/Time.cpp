/*
 * Advances both clocks by one frame; at time scale 0.5, a 0.02 s frame adds 0.01 s of scaled time.
 */
#include "engine/core/Time.h"

namespace eng {

void Time::beginFrame(float unscaledDelta) {
    s_unscaledDelta = unscaledDelta;
    s_delta = unscaledDelta * s_timeScale;
    s_unscaledTime += unscaledDelta;
    s_time += s_delta;
}

void Time::reset() {
    s_delta = s_unscaledDelta = 0.0f;
    s_time = s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frameCount = 0;
}

} // namespace eng
