#pragma once
// Keyed, delayed callbacks counted in logic frames. Every periodic job of the
// game runs here under its own key; scheduling a pending key re-arms its one
// entry in place. The list is scanned from the front once per frame: it holds
// a dozen periodic jobs and a few one-shots, so no priority queue is needed.

#include <cstddef>
#include <functional>
#include <list>
#include <string>

class GameMgr;

namespace CommonWorkFlow {

struct ScheduleUnit {
    int endFrameIndex = 0; // due at or after this logic frame
    std::function<void()> callback;
    std::string key; // empty: anonymous, never merged
    bool removed = false;
};

class LogicScheduler {
public:
    // Arms callback to run TotalCaculateLogicFrameCount(delay) logic frames from now.
    void Schedule(std::function<void()> callback, float delay, const std::string& key = "");
    // Cancels the first pending entry with that key; the empty key is ignored.
    void UnSchedule(const std::string& key);
    // Runs every due entry. The index argument is ignored: the frame index is
    // always the game state's.
    void OnLoginLoop(int logicFrameIndex);

    bool IsScheduled(const std::string& key) const;
    std::size_t PendingCount() const;

    int currLogicLoopIndex = 0;
    GameMgr* mapInstance = nullptr;

private:
    int frameIndex();
    ScheduleUnit* findPending(const std::string& key);

    std::list<ScheduleUnit> mScheduleList;
    ScheduleUnit* tempScheduleUnit = nullptr;
    int m_walkDepth = 0;
};

} // namespace CommonWorkFlow
