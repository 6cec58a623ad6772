/*
 * Holds posted messages in a mutex-guarded queue until the game takes them, and a plain pointer to
 * the bridge in use.
 */
#include "engine/platform/NativeBridge.h"

namespace eng {

namespace {
NativeBridge* g_current = nullptr;
}

void NativeBridge::post(std::string message) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_queue.push_back(std::move(message));
}

std::vector<std::string> NativeBridge::takeMessages() {
    std::lock_guard<std::mutex> lock(m_mutex);
    std::vector<std::string> out;
    // Swapping empties the queue without copying, so posting threads wait only briefly.
    out.swap(m_queue);
    return out;
}

NativeBridge* NativeBridge::current() {
    return g_current;
}

void NativeBridge::setCurrent(NativeBridge* bridge) {
    g_current = bridge;
}

} // namespace eng
