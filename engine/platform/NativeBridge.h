#pragma once
// The one door between the game and the native side of the host app: the
// host app's own methods and the ad and consent SDK. The game calls a method
// by name with string arguments and gets a string back; the native side
// answers later with JSON texts, which it may post from any thread and which
// the game takes on the main thread once a frame. On the desktop a simulated
// host answers; an Android build installs its JNI bridge here instead, and
// nothing in the game changes.

#include <mutex>
#include <string>
#include <vector>

namespace eng {

class NativeBridge {
public:
    // Who a call goes to: the host app's activity, the SDK's entry class
    // (static methods), or the SDK's entry object that its class handed out.
    enum class Target { HostApp, SdkClass, SdkObject };

    virtual ~NativeBridge() = default;

    // Calls method with args; the answer as text, "" for none.
    virtual std::string call(Target target, const std::string& method,
                             const std::vector<std::string>& args) = 0;
    // One game frame has passed. A simulated native side runs its timers on
    // this so that runs repeat exactly; a real one keeps its own time.
    virtual void advanceFrame() {}

    // Any thread: a message for the game, delivered on the main thread.
    void post(std::string message);
    // Main thread: the messages posted since the last call, oldest first.
    std::vector<std::string> takeMessages();

    // The bridge in use, or nullptr; whoever installs one keeps it alive and
    // removes it before it goes.
    static NativeBridge* current();
    static void setCurrent(NativeBridge* bridge);

private:
    std::mutex m_mutex;
    std::vector<std::string> m_queue;
};

} // namespace eng
