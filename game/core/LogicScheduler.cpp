#include "game/core/LogicScheduler.h"

#include "game/core/GameMgr.h"
#include "game/framework/TimeHelper.h"

namespace CommonWorkFlow {

int LogicScheduler::frameIndex() {
    // Follow the live game state: a pointer kept from an earlier game scene
    // would point at freed memory.
    mapInstance = GameMgr::getInst();
    return mapInstance ? mapInstance->logicLoopIndex() : 0;
}

ScheduleUnit* LogicScheduler::findPending(const std::string& key) {
    for (auto& u : mScheduleList)
        if (!u.removed && u.key == key) return &u;
    return nullptr;
}

void LogicScheduler::Schedule(std::function<void()> callback, float delay, const std::string& key) {
    if (!callback) return;
    const int due = frameIndex() + TimeHelper::TotalCaculateLogicFrameCount(delay);
    if (!key.empty()) {
        if (ScheduleUnit* u = findPending(key)) {
            u->endFrameIndex = due;
            u->callback = std::move(callback);
            return;
        }
    }
    mScheduleList.push_back(ScheduleUnit{due, std::move(callback), key, false});
}

void LogicScheduler::UnSchedule(const std::string& key) {
    if (key.empty()) return;
    if (ScheduleUnit* u = findPending(key)) u->removed = true;
    if (m_walkDepth == 0) mScheduleList.remove_if([](const ScheduleUnit& u) { return u.removed; });
}

void LogicScheduler::OnLoginLoop(int /*logicFrameIndex*/) {
    // The list is not shortened while it is walked: taken and cancelled
    // entries are only marked, so callbacks may schedule and cancel freely.
    currLogicLoopIndex = frameIndex();
    ++m_walkDepth;
    for (auto it = mScheduleList.begin(); it != mScheduleList.end(); ++it) {
        if (it->removed || it->endFrameIndex > currLogicLoopIndex) continue;
        it->removed = true;
        tempScheduleUnit = &*it;
        auto callback = std::move(it->callback);
        callback();
    }
    tempScheduleUnit = nullptr;
    if (--m_walkDepth == 0)
        mScheduleList.remove_if([](const ScheduleUnit& u) { return u.removed; });
}

bool LogicScheduler::IsScheduled(const std::string& key) const {
    for (auto& u : mScheduleList)
        if (!u.removed && u.key == key) return true;
    return false;
}

std::size_t LogicScheduler::PendingCount() const {
    std::size_t n = 0;
    for (auto& u : mScheduleList)
        if (!u.removed) ++n;
    return n;
}

} // namespace CommonWorkFlow
