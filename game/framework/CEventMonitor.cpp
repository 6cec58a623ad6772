/*
 * Puts an object interface over the static CEventObj registry. The methods forward to that one
 * registry, so listeners belong to it and not to a monitor, and they outlast any monitor they were
 * added through. The instance pointer only decides which monitor getInstance() returns.
 */
#include "game/framework/CEventMonitor.h"

#include <memory>

namespace CommonWorkFlow {

CommonFlowEventMonitor::CommonFlowEventMonitor() { _ins = this; }

CommonFlowEventMonitor::~CommonFlowEventMonitor() {
    // An older monitor destroyed after a newer one was made must leave the newer one registered.
    if (_ins == this) _ins = nullptr;
}

CommonFlowEventMonitor* CommonFlowEventMonitor::getInstance() {
    if (!_ins) {
        // Lives until exit; a monitor made later by its owner takes over _ins.
        static std::unique_ptr<CommonFlowEventMonitor> fallback;
        // The constructor sets _ins, so no assignment is needed here. If an earlier fallback is
        // being replaced, the new one registers first, and the old one's destructor then leaves
        // _ins alone.
        fallback = std::make_unique<CommonFlowEventMonitor>();
    }
    return _ins;
}

bool CommonFlowEventMonitor::HasDBEventListent(const std::string& keyName) {
    return Registry::HasEventListener(keyName);
}

void CommonFlowEventMonitor::DispatchDBEvent(const std::string& keyName, CEventObj& evt) {
    if (keyName.empty()) return;
    Registry::DisPatchEvent(keyName, evt);
}

void CommonFlowEventMonitor::InvokeDBEvent(const std::string& keyName, CEventObj& evt) {
    Registry::InvokeEvent(keyName, evt);
}

void CommonFlowEventMonitor::AddDBEventListener(const std::string& keyName,
                                                const ListenerDel<CEventObj>& listener) {
    Registry::AddEventListener(keyName, listener);
}

void CommonFlowEventMonitor::AddDBKeyEventListener(const std::string& keyName,
                                                   const ListenerDel<CEventObj>& listener) {
    Registry::AddKeyEventListener(keyName, listener);
}

void CommonFlowEventMonitor::RemoveDBEventListener(const std::string& keyName,
                                                   const ListenerDel<CEventObj>& listener) {
    Registry::RemoveEventListener(keyName, listener);
}

void CommonFlowEventMonitor::RemoveDBKeyEventListener(const std::string& keyName) {
    Registry::RemoveKeyEventListener(keyName);
}

} // namespace CommonWorkFlow
