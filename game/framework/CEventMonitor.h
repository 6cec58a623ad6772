#pragma once
// Keyed event registry of the framework: a string key maps to a chain of
// listeners, and dispatching the key calls that chain with the key and the
// event object. There is one registry per event object type for the whole
// run, shared by everyone who uses that type. Main thread only.

#include <cstdint>
#include <map>
#include <string>

#include "game/framework/Callback.h"

namespace CommonWorkFlow {

// A listener receives the key it was dispatched under and the event object.
// All listeners of one dispatch see the same object, so one may leave
// something in it for the next.
template <class T>
using ListenerDel = Callback<const std::string&, T&>;

template <class T>
class CEventMonitor {
public:
    using Listener = ListenerDel<T>;

    // Adds the listener to the key's chain; targets already in it are not
    // added again.
    static void AddEventListener(const std::string& type, const Listener& listener) {
        if (listener.empty()) return;
        Listener& chain = _listeners()[type];
        if (chain.contains(listener)) return;
        chain += listener;
    }

    // Makes listener the key's whole chain.
    static void AddKeyEventListener(const std::string& type, const Listener& listener) {
        if (listener.empty()) {
            _listeners().erase(type);
            return;
        }
        _listeners()[type] = listener;
    }

    // Removes the listener; a key left without listeners is dropped.
    static void RemoveEventListener(const std::string& type, const Listener& listener) {
        auto& all = _listeners();
        auto it = all.find(type);
        if (it == all.end()) return;
        it->second -= listener;
        if (it->second.empty()) all.erase(it);
    }

    static void RemoveKeyEventListener(const std::string& type) { _listeners().erase(type); }

    static bool HasEventListener(const std::string& type) {
        return _listeners().count(type) > 0;
    }

    // Runs the key's chain to the end before returning. The chain is taken
    // as it is now: listeners that add or remove listeners change only
    // later dispatches.
    static void DisPatchEvent(const std::string& keyName, T& evt) {
        auto& all = _listeners();
        auto it = all.find(keyName);
        if (it == all.end()) return;
        const Listener chain = it->second;
        chain.invoke(keyName, evt);
    }
    static void DisPatchEvent(const std::string& keyName, T&& evt) { DisPatchEvent(keyName, evt); }

    static void InvokeEvent(const std::string& keyName, T& evt) { DisPatchEvent(keyName, evt); }
    static void InvokeEvent(const std::string& keyName, T&& evt) { DisPatchEvent(keyName, evt); }

    // Drops every key of this event type (tests, and a full restart).
    static void ClearAll() { _listeners().clear(); }

private:
    static std::map<std::string, Listener>& _listeners() {
        static std::map<std::string, Listener> registry;
        return registry;
    }
};

// The event object of the ready-made monitor.
struct CEventObj {
    std::int32_t PlayerID = 0;
    std::string KeyName;
    Callback<> EventType0;
};

// The monitor interface the framework's users are written against. An empty
// key stands for "no key".
class IEventMonitor {
public:
    virtual ~IEventMonitor() = default;
    virtual bool HasDBEventListent(const std::string& keyName) = 0;
    virtual void DispatchDBEvent(const std::string& keyName, CEventObj& evt) = 0;
    virtual void InvokeDBEvent(const std::string& keyName, CEventObj& evt) = 0;
    virtual void AddDBEventListener(const std::string& keyName,
                                    const ListenerDel<CEventObj>& listener) = 0;
    virtual void RemoveDBEventListener(const std::string& keyName,
                                       const ListenerDel<CEventObj>& listener) = 0;
};

// The ready-made monitor over the CEventObj registry. The latest one made is
// _ins; getInstance() makes one for the whole run when none exists.
class CommonFlowEventMonitor : public IEventMonitor {
public:
    using Registry = CEventMonitor<CEventObj>;

    CommonFlowEventMonitor();
    ~CommonFlowEventMonitor() override;
    CommonFlowEventMonitor(const CommonFlowEventMonitor&) = delete;
    CommonFlowEventMonitor& operator=(const CommonFlowEventMonitor&) = delete;

    static CommonFlowEventMonitor* getInstance();

    bool HasDBEventListent(const std::string& keyName) override;
    // Ignored when the key is empty.
    void DispatchDBEvent(const std::string& keyName, CEventObj& evt) override;
    void InvokeDBEvent(const std::string& keyName, CEventObj& evt) override;
    void AddDBEventListener(const std::string& keyName,
                            const ListenerDel<CEventObj>& listener) override;
    void AddDBKeyEventListener(const std::string& keyName, const ListenerDel<CEventObj>& listener);
    void RemoveDBEventListener(const std::string& keyName,
                               const ListenerDel<CEventObj>& listener) override;
    void RemoveDBKeyEventListener(const std::string& keyName);

    static inline CommonFlowEventMonitor* _ins = nullptr;
    // A reusable event object, so callers need not make one per dispatch.
    CEventObj _mCEventObj;
};

} // namespace CommonWorkFlow
