/*
 * Checks the event registry that maps a string key to a chain of listeners and passes them an
 * event object. The registry is reached through static functions and exists once per event type,
 * so what one test adds is visible to the next until it is cleared. Most of the tests register
 * listeners, dispatch a key and look at which listeners recorded it. The last one goes through a
 * monitor object that forwards to the same registry, and therefore mixes both ways of access.
 */
#include "game/framework/CEventMonitor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CommonWorkFlow::CEventMonitor;
using CommonWorkFlow::CEventObj;
using CommonWorkFlow::CommonFlowEventMonitor;
using CommonWorkFlow::ListenerDel;
using Monitor = CEventMonitor<CEventObj>;

// Records the key of each event it hears, so the size of the list is the number of calls.
struct Listener {
    std::vector<std::string> keys;
    void On(const std::string& key, CEventObj&) { keys.push_back(key); }
    // Builds a new delegate on every call. Adding and removing work across such calls because
    // delegates with the same object and method compare equal.
    ListenerDel<CEventObj> del() { return {this, &Listener::On}; }
};

// The registry lives for the whole run; every test starts and ends empty.
class EventMonitorTest : public ::testing::Test {
protected:
    void SetUp() override { Monitor::ClearAll(); }
    void TearDown() override { Monitor::ClearAll(); }
};

TEST_F(EventMonitorTest, AddingTheSameListenerTwiceCallsItOnce) {
    Listener a;
    Monitor::AddEventListener("gold", a.del());
    Monitor::AddEventListener("gold", a.del());
    Monitor::DisPatchEvent("gold", CEventObj{});
    EXPECT_EQ(a.keys, (std::vector<std::string>{"gold"}));
}

TEST_F(EventMonitorTest, KeyListenerReplacesTheWholeChain) {
    Listener a, b, c, d;
    for (Listener* l : {&a, &b, &c}) Monitor::AddEventListener("k", l->del());
    // Unlike a plain add, which appends, this drops the three listeners already registered under
    // the key.
    Monitor::AddKeyEventListener("k", d.del());
    Monitor::DisPatchEvent("k", CEventObj{});
    EXPECT_TRUE(a.keys.empty());
    EXPECT_TRUE(b.keys.empty());
    EXPECT_TRUE(c.keys.empty());
    EXPECT_EQ(d.keys.size(), 1u);
}

TEST_F(EventMonitorTest, KeyDisappearsWithItsLastListener) {
    Listener a, b;
    Monitor::AddEventListener("k", a.del());
    Monitor::AddEventListener("k", b.del());
    Monitor::RemoveEventListener("k", a.del());
    // One of two listeners is left, so the key must stay; it goes only when its chain becomes
    // empty.
    EXPECT_TRUE(Monitor::HasEventListener("k"));
    Monitor::RemoveEventListener("k", b.del());
    EXPECT_FALSE(Monitor::HasEventListener("k"));

    Monitor::AddEventListener("other", a.del());
    // Removes the key with whatever listens to it, without naming a listener.
    Monitor::RemoveKeyEventListener("other");
    EXPECT_FALSE(Monitor::HasEventListener("other"));
    Monitor::DisPatchEvent("other", CEventObj{});
    EXPECT_TRUE(a.keys.empty());
}

TEST_F(EventMonitorTest, DispatchReachesOnlyTheKeysListeners) {
    Listener a;
    Monitor::AddEventListener("a", a.del());
    // Dispatching an unknown key does nothing and, as checked below, does not create the key
    // either.
    Monitor::DisPatchEvent("nobody", CEventObj{});
    Monitor::InvokeEvent("a", CEventObj{});
    EXPECT_EQ(a.keys, (std::vector<std::string>{"a"}));
    EXPECT_FALSE(Monitor::HasEventListener("nobody"));
}

TEST_F(EventMonitorTest, ListenersShareTheEventObject) {
    CEventObj evt;
    evt.PlayerID = 3;
    int ran = 0;
    evt.EventType0 += [&ran] { ++ran; };
    Monitor::AddEventListener("k", [](const std::string& key, CEventObj& e) {
        e.KeyName = key;
        e.PlayerID *= 2;
    });
    Monitor::AddEventListener("k", [](const std::string&, CEventObj& e) {
        e.PlayerID += 1;
        e.EventType0.invoke();
    });
    Monitor::DisPatchEvent("k", evt);
    // Both listeners change the caller's own object, in the order they were added: 3 * 2 = 6, then
    // 6 + 1 = 7. The reverse order would give 8, and copies would leave it at 3.
    EXPECT_EQ(evt.PlayerID, 7);
    EXPECT_EQ(evt.KeyName, "k");
    EXPECT_EQ(ran, 1);
}

TEST_F(EventMonitorTest, ChangesDuringDispatchApplyToTheNextDispatch) {
    Listener late, added;
    std::vector<std::string> order;
    Monitor::AddEventListener("k", [&](const std::string&, CEventObj&) {
        order.push_back("first");
        // The chain is changed from inside its own dispatch. The running dispatch keeps the
        // listeners it started with, so late is still called this time and added is not.
        Monitor::RemoveEventListener("k", late.del());
        Monitor::AddEventListener("k", added.del());
    });
    Monitor::AddEventListener("k", late.del());

    Monitor::DisPatchEvent("k", CEventObj{});
    EXPECT_EQ(late.keys.size(), 1u);
    EXPECT_TRUE(added.keys.empty());

    // The first listener runs again and repeats both changes, which is harmless: late is already
    // gone and added is already registered.
    Monitor::DisPatchEvent("k", CEventObj{});
    EXPECT_EQ(late.keys.size(), 1u);
    EXPECT_EQ(added.keys.size(), 1u);
    EXPECT_EQ(order.size(), 2u);
}

TEST_F(EventMonitorTest, EachEventTypeHasItsOwnRegistry) {
    // A second event type with the same key text has to find nothing, as each type has a separate
    // registry.
    struct OtherEvent {
        int value = 0;
    };
    Listener a;
    Monitor::AddEventListener("k", a.del());
    EXPECT_FALSE(CEventMonitor<OtherEvent>::HasEventListener("k"));
}

TEST_F(EventMonitorTest, ReadyMadeMonitorForwardsToTheSharedRegistry) {
    Listener a, b;
    {
        // The inner scope ends the monitor's life before the last check, which expects the static
        // pointer to be cleared with it.
        CommonFlowEventMonitor monitor;
        EXPECT_EQ(CommonFlowEventMonitor::_ins, &monitor);
        EXPECT_EQ(CommonFlowEventMonitor::getInstance(), &monitor);

        monitor.AddDBEventListener("k", a.del());
        EXPECT_TRUE(Monitor::HasEventListener("k"));
        EXPECT_TRUE(monitor.HasDBEventListent("k"));

        monitor.DispatchDBEvent("k", monitor._mCEventObj);
        monitor.InvokeDBEvent("k", monitor._mCEventObj);
        // Dispatch and invoke both reach the listener, one call each.
        EXPECT_EQ(a.keys.size(), 2u);

        // An empty key is no key for a dispatch.
        monitor.AddDBEventListener("", b.del());
        monitor.DispatchDBEvent("", monitor._mCEventObj);
        EXPECT_TRUE(b.keys.empty());

        monitor.AddDBKeyEventListener("k", b.del());
        monitor.DispatchDBEvent("k", monitor._mCEventObj);
        // Still 2: the key listener replaced a, so only b heard this dispatch.
        EXPECT_EQ(a.keys.size(), 2u);
        EXPECT_EQ(b.keys.size(), 1u);

        monitor.RemoveDBEventListener("k", b.del());
        EXPECT_FALSE(monitor.HasDBEventListent("k"));
        monitor.AddDBEventListener("k", a.del());
        monitor.RemoveDBKeyEventListener("k");
        EXPECT_FALSE(monitor.HasDBEventListent("k"));
    }
    EXPECT_EQ(CommonFlowEventMonitor::_ins, nullptr);
}

} // namespace
