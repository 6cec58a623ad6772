#pragma once
// Engine clocks. Scaled time drives timed sequences and tweens; unscaled time
// ignores the time scale; the frame count rises once per rendered frame.

#include <cstdint>

namespace eng {

class Time {
public:
    static float deltaTime() { return s_delta; }
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    static double time() { return s_time; }
    static double unscaledTime() { return s_unscaledTime; }
    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
    static std::int64_t frameCount() { return s_frameCount; }

    // Called by the main loop (and by tests that drive frames by hand).
    static void beginFrame(float unscaledDelta);
    static void endFrame() { ++s_frameCount; }
    static void reset();

private:
    static inline float s_delta = 0.0f;
    static inline float s_unscaledDelta = 0.0f;
    static inline double s_time = 0.0;
    static inline double s_unscaledTime = 0.0;
    static inline float s_timeScale = 1.0f;
    static inline std::int64_t s_frameCount = 0;
};

} // namespace eng
