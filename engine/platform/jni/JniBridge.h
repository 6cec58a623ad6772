#pragma once
// The native bridge on Android: the game's calls go by name to the Java
// objects GameBridge.install handed over, and the SDK's messages come in
// through GameBridge.sendMessage. The library binds GameBridge's natives when
// the JVM loads it (JNI_OnLoad), so the Java side only has to install.
//
// Call convention: every argument is a String; a method may return String,
// boolean ("true"/"false") or void (""), probed in that order. The SDK's
// entry class's static "aa" is given the activity (not the game's handle
// text) and hands out the entry object, which later SdkObject calls go to.

#include "engine/platform/NativeBridge.h"

#include <jni.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace eng::jni {

// The JVM that loaded the library; nullptr before JNI_OnLoad.
JavaVM* vm();
// The calling thread's JNIEnv. A thread the JVM does not know yet (the game
// may run on a native thread) is attached, and detached again when it ends.
// nullptr without a JVM.
JNIEnv* env();

// Java strings are UTF-16 and JNI's own "modified UTF-8" is not UTF-8 (it
// splits emoji into two surrogates and encodes NUL as two bytes), so text
// crosses through UTF-16. Unpaired surrogates and invalid UTF-8 become
// U+FFFD; a null string reads as "". toJava answers a local reference, or
// nullptr (exception cleared and logged) when the JVM is out of memory.
std::string toUtf8(JNIEnv* env, jstring text);
jstring toJava(JNIEnv* env, std::string_view utf8);
std::u16string utf8ToUtf16(std::string_view utf8);
std::string utf16ToUtf8(std::u16string_view utf16);

// Clears a pending Java exception and logs it (its toString) with where it
// happened; false when none was pending.
bool clearException(JNIEnv* env, std::string_view where);

class JniBridge : public NativeBridge {
public:
    // The one bridge of the library; it is never destroyed, so a late
    // message from a Java thread at exit finds it still there.
    static JniBridge& instance();
    // The bridge when the Java side has installed a host, else nullptr.
    static JniBridge* installed();

    // GameBridge's natives. Install replaces whatever was installed before.
    void install(JNIEnv* env, jobject host, jobject activity, jclass entryClass);
    void uninstall(JNIEnv* env);
    void receive(JNIEnv* env, jstring json);
    bool isInstalled();

    std::string call(Target target, const std::string& method,
                     const std::vector<std::string>& args) override;

private:
    JniBridge() = default;

    enum class Returns { String, Boolean, Void, Object };
    struct Method {
        jmethodID id = nullptr; // nullptr: looked for and not there
        Returns returns = Returns::Void;
    };
    using Key = std::tuple<Target, std::string, std::size_t>;

    Method lookUp(JNIEnv* env, Target target, jclass cls, const std::string& method,
                  std::size_t argc, jobject activity);
    Method lookUpEntryFactory(JNIEnv* env, jclass cls, jobject activity);
    void clearRefs(JNIEnv* env);

    std::mutex m_mutex;
    bool m_installed = false;
    // Global references, valid while installed.
    jobject m_host = nullptr;
    jobject m_activity = nullptr;
    jclass m_entryClass = nullptr;
    jobject m_entry = nullptr;
    // Bumped on every install and uninstall: a lookup or an entry object
    // from before belongs to objects that are gone.
    unsigned m_generation = 0;
    bool m_idleLogged = false;
    std::map<Key, Method> m_methods;
};

} // namespace eng::jni
