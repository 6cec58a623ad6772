#pragma once
// A stopwatch for logging how long a piece of work took:
//
//   TimerCounter timer("LoadTables", 0);
//   ... work ...
//   timer.Log();   // warning "Invoke:LoadTables 耗时:12.5毫秒"

#include <string>

#include "game/framework/TimeHelper.h"

namespace CommonWorkFlow {

class TimerCounter {
public:
    TimerCounter(std::string logTag, float threshold);

    // Time since the stopwatch started, in milliseconds, to the tick.
    double ElapsedMilliseconds() const;
    // The elapsed time as the log shows it: whole milliseconds bare,
    // otherwise up to four decimals without trailing zeros.
    std::string ElapsedText() const;
    // Logs the warning "Invoke:{tag} 耗时:{elapsed}毫秒".
    void Log() const;

    std::string logTag;
    // Local time when the stopwatch started.
    DateTime orginTime;
    // Kept for the caller; the stopwatch logs whatever the time.
    float threshold = 0.0f;
};

} // namespace CommonWorkFlow
