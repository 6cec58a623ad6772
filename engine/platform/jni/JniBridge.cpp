/*
 * Carries the game's named calls into Java over JNI and Java's messages back into the NativeBridge
 * queue. JNI_OnLoad keeps the JVM and binds the natives; nativeInstall then hands over the host,
 * the activity and the entry class, and until it has run call() only logs. Calling aa on the entry
 * class fetches the entry object that SdkObject calls need. m_mutex guards these references and
 * the method cache and is released before Java runs. m_generation changes with each install and
 * uninstall, which keeps the results of a call still running out of a newer installation.
 */
#include "engine/platform/jni/JniBridge.h"

#include "engine/core/Log.h"

#include <pthread.h>

namespace eng::jni {

namespace {

JavaVM* g_vm = nullptr;
pthread_key_t g_attachedKey;
std::once_flag g_keyOnce;

constexpr const char* kBridgeClass = "com/scoopworks/bridge/GameBridge";
constexpr const char* kStringArg = "Ljava/lang/String;";
// The entry factory is given the activity; the first parameter type the
// activity is an instance of wins.
constexpr const char* kActivityTypes[] = {"android/app/Activity", "android/content/Context",
                                          "java/lang/Object"};

// Runs at thread exit, but only for a thread whose g_attachedKey slot is not null, and env() fills
// the slot only after attaching the thread itself.
void detachThread(void*) {
    if (g_vm) g_vm->DetachCurrentThread();
}

// A message is quoted in the log, but a broken SDK may send anything.
std::string shortened(const std::string& text) {
    // Counted in bytes: a text of 301 bytes is logged as its first 300 and three dots.
    constexpr std::size_t kMax = 300;
    return text.size() <= kMax ? text : text.substr(0, kMax) + "...";
}

const char* targetName(NativeBridge::Target target) {
    switch (target) {
    case NativeBridge::Target::HostApp:
        return "the host";
    case NativeBridge::Target::SdkClass:
        return "the SDK's entry class";
    case NativeBridge::Target::SdkObject:
        return "the SDK's entry object";
    }
    return "?";
}

// Expects a code point of at most 0x10FFFF. The lead byte takes the top bits and each further byte
// six more: 0x20AC becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

constexpr char32_t kReplacement = 0xFFFD;

// Releases every local reference a call made, however it ends: the game's
// thread never returns to Java, so nothing else would.
class LocalFrame {
public:
    // A failed push leaves an OutOfMemoryError pending, which has to be cleared before other JNI
    // calls. The user of the frame must then test ok() and give up.
    explicit LocalFrame(JNIEnv* env) : m_env(env), m_ok(env->PushLocalFrame(16) == 0) {
        if (!m_ok) clearException(env, "reserving local references");
    }
    ~LocalFrame() {
        // Popping without a successful push would release the references of the frame outside this
        // one.
        if (m_ok) m_env->PopLocalFrame(nullptr);
    }
    bool ok() const { return m_ok; }

private:
    JNIEnv* m_env;
    bool m_ok;
};

// The arguments are local references that end when this returns, which is why install makes global
// ones of what it keeps.
void JNICALL nativeInstall(JNIEnv* env, jclass, jobject host, jobject activity, jclass entryClass) {
    JniBridge::instance().install(env, host, activity, entryClass);
}

void JNICALL nativeUninstall(JNIEnv* env, jclass) {
    JniBridge::instance().uninstall(env);
}

void JNICALL nativeMessage(JNIEnv* env, jclass, jstring json) {
    JniBridge::instance().receive(env, json);
}

} // namespace

JavaVM* vm() {
    return g_vm;
}

// A JNIEnv belongs to one thread, so it is asked for at each use and must not be kept for another.
// A detached thread is attached on its first call; after that GetEnv finds it.
JNIEnv* env() {
    if (!g_vm) return nullptr;
    JNIEnv* e = nullptr;
    const jint got = g_vm->GetEnv(reinterpret_cast<void**>(&e), JNI_VERSION_1_6);
    if (got == JNI_OK) return e;
    if (got != JNI_EDETACHED) {
        log::error("JNI: this thread cannot reach the JVM (GetEnv " + std::to_string(got) + ")");
        return nullptr;
    }
    // One key serves all threads, each with its own slot. The slot is given e because a key's
    // destructor is skipped for a null value.
    std::call_once(g_keyOnce, [] { pthread_key_create(&g_attachedKey, detachThread); });
    JavaVMAttachArgs args{JNI_VERSION_1_6, const_cast<char*>("scoopworks-native"), nullptr};
#ifdef __ANDROID__
    // Android's jni.h declares this parameter as JNIEnv**, the JDK's as void**.
    JNIEnv** out = &e;
#else
    void** out = reinterpret_cast<void**>(&e);
#endif
    if (g_vm->AttachCurrentThread(out, &args) != JNI_OK) {
        log::error("JNI: this thread could not be attached to the JVM");
        return nullptr;
    }
    // Only threads attached here are detached here; the JVM's own keep going.
    pthread_setspecific(g_attachedKey, e);
    return e;
}

// Decodes one sequence at a time into c, checks it and writes one unit or a surrogate pair.
// Malformed input never fails, it only turns into replacement characters. For E2 82 AC, c goes
// from 0x2 to 0x82 to 0x20AC.
std::u16string utf8ToUtf16(std::string_view in) {
    std::u16string out;
    // Enough for any input: one to three bytes make one unit and four bytes make two.
    out.reserve(in.size());
    std::size_t i = 0;
    while (i < in.size()) {
        const auto b = static_cast<unsigned char>(in[i]);
        int extra = 0;
        char32_t c = 0;
        // The smallest code point that needs a sequence of this length. E0 80 80 decodes to 0,
        // which is below 0x800, and so is refused as overlong.
        char32_t min = 0;
        if (b < 0x80) {
            c = b;
        } else if (b >= 0xC2 && b < 0xE0) {
            extra = 1, c = b & 0x1F, min = 0x80;
        } else if (b >= 0xE0 && b < 0xF0) {
            extra = 2, c = b & 0x0F, min = 0x800;
        } else if (b >= 0xF0 && b < 0xF5) {
            extra = 3, c = b & 0x07, min = 0x10000;
        } else {
            // A continuation byte on its own, C0, C1 and F5 upwards cannot begin a valid sequence,
            // so each costs one replacement and one byte.
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        // Stops at the first byte that does not continue the sequence and leaves it to be decoded
        // by itself: E2 82 41 gives one replacement, then "A".
        std::size_t j = i + 1;
        for (; j <= i + extra; ++j) {
            if (j >= in.size() || (static_cast<unsigned char>(in[j]) & 0xC0) != 0x80) break;
            c = (c << 6) | (static_cast<unsigned char>(in[j]) & 0x3F);
        }
        // A truncated, overlong, surrogate or out-of-range sequence is one
        // replacement for what was read of it; the next byte starts afresh.
        if (j != i + extra + 1 || c < min || c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) {
            out += static_cast<char16_t>(kReplacement);
            i = j == i + 1 ? i + 1 : j;
            continue;
        }
        if (c >= 0x10000) {
            // The 20 bits left are split in two halves: 0x1F600 becomes 0xF600, which gives D83D
            // and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 | (c >> 10));
            out += static_cast<char16_t>(0xDC00 | (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        const char16_t u = in[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < in.size() && in[i + 1] >= 0xDC00 &&
            in[i + 1] < 0xE000) {
            // The reverse of the split in utf8ToUtf16: D83D DE00 is 0x10000 + 0xF400 + 0x200, or
            // 0x1F600. The extra step of i passes over the low half.
            appendUtf8(out, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (in[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            // Half a pair has no valid UTF-8 form, so a high surrogate without its low one, or a
            // low one alone, becomes U+FFFD.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

// Copies the UTF-16 units and converts them here, because JNI's own UTF functions use modified
// UTF-8, which encodes the zero character and everything above U+FFFF differently. A null string
// gives an empty one.
std::string toUtf8(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize n = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(n), u'\0');
    static_assert(sizeof(jchar) == sizeof(char16_t));
    env->GetStringRegion(text, 0, n, reinterpret_cast<jchar*>(units.data()));
    return utf16ToUtf8(units);
}

// Returns a new local reference, or null once the exception has been logged and cleared, so
// callers must test it. NewString is given a length, so zero characters inside the text survive.
jstring toJava(JNIEnv* env, std::string_view utf8) {
    const std::u16string units = utf8ToUtf16(utf8);
    jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                               static_cast<jsize>(units.size()));
    if (!s) clearException(env, "making a Java string");
    return s;
}

// Returns true when an exception was pending and leaves none behind. Call it right after a JNI
// call that may throw, and use that call's result only when this returns false.
bool clearException(JNIEnv* env, std::string_view where) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Has to come before the text is asked for: FindClass and the toString call are not allowed
    // while an exception is pending.
    env->ExceptionClear();
    std::string what = "an exception";
    if (jclass object = env->FindClass("java/lang/Object")) {
        jmethodID toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
        auto text = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
        if (env->ExceptionCheck()) {
            // toString is Java code as well and may throw in its turn.
            env->ExceptionClear();
            what += " whose text could not be read";
        } else {
            what = toUtf8(env, text);
        }
        env->DeleteLocalRef(text);
        env->DeleteLocalRef(object);
    } else {
        env->ExceptionClear();
    }
    // Released by hand because some callers, JNI_OnLoad among them, have no LocalFrame around
    // them.
    env->DeleteLocalRef(thrown);
    log::error("JNI: Java exception in " + std::string(where) + ": " + what);
    return true;
}

// ---- JniBridge ---------------------------------------------------------------

JniBridge& JniBridge::instance() {
    // Never deleted, so a Java thread that sends a message while the process is exiting still
    // finds a live object.
    static JniBridge* bridge = new JniBridge();
    return *bridge;
}

JniBridge* JniBridge::installed() {
    JniBridge& b = instance();
    return b.isInstalled() ? &b : nullptr;
}

bool JniBridge::isInstalled() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_installed;
}

// The caller holds m_mutex. The method ids are dropped together with the references because an id
// is valid only while its class stays loaded, and the raised generation tells calls in progress
// that what they copied is out of date.
void JniBridge::clearRefs(JNIEnv* env) {
    for (jobject* ref : {&m_host, &m_activity, &m_entry}) {
        if (*ref) env->DeleteGlobalRef(*ref);
        *ref = nullptr;
    }
    if (m_entryClass) env->DeleteGlobalRef(m_entryClass);
    m_entryClass = nullptr;
    m_methods.clear();
    ++m_generation;
}

// May follow an earlier install directly, since the old references are released first. The entry
// object is not among the arguments: SdkObject calls fail until aa has been called again.
void JniBridge::install(JNIEnv* env, jobject host, jobject activity, jclass entryClass) {
    std::lock_guard<std::mutex> lock(m_mutex);
    clearRefs(env);
    if (host) m_host = env->NewGlobalRef(host);
    if (activity) m_activity = env->NewGlobalRef(activity);
    if (entryClass) m_entryClass = static_cast<jclass>(env->NewGlobalRef(entryClass));
    if (!host) log::error("JNI: installed without a host object; host calls answer nothing");
    if (!entryClass) log::error("JNI: installed without the SDK's entry class; no ads");
    // Set even when the host or the entry class is null; call() then refuses only the targets that
    // lack their object.
    m_installed = true;
    m_idleLogged = false;
}

void JniBridge::uninstall(JNIEnv* env) {
    std::lock_guard<std::mutex> lock(m_mutex);
    clearRefs(env);
    m_installed = false;
    m_idleLogged = false;
}

void JniBridge::receive(JNIEnv* env, jstring json) {
    if (!json) {
        log::error("JNI: a null SDK message; dropped");
        return;
    }
    // Converted before the check so that a dropped message can be quoted in the log.
    std::string text = toUtf8(env, json);
    if (!isInstalled()) {
        log::error("JNI: SDK message while no bridge is installed; dropped: " + shortened(text));
        return;
    }
    post(std::move(text));
}

// getMethod finds public methods only and compares parameter types exactly, so a factory declared
// with Context is not found by asking for Activity. That is why the types are tried one after
// another, and a NoSuchMethodException just leads to the next.
JniBridge::Method JniBridge::lookUpEntryFactory(JNIEnv* env, jclass cls, jobject activity) {
    // Reflection, because the factory's declared return type is the SDK's
    // own class, which the game cannot name.
    jclass classClass = env->FindClass("java/lang/Class");
    jclass methodClass = env->FindClass("java/lang/reflect/Method");
    jclass modifierClass = env->FindClass("java/lang/reflect/Modifier");
    if (!classClass || !methodClass || !modifierClass) {
        clearException(env, "looking up java.lang.reflect");
        return {};
    }
    jmethodID getMethod = env->GetMethodID(classClass, "getMethod",
                                           "(Ljava/lang/String;[Ljava/lang/Class;)"
                                           "Ljava/lang/reflect/Method;");
    jmethodID getModifiers = env->GetMethodID(methodClass, "getModifiers", "()I");
    jmethodID getReturnType = env->GetMethodID(methodClass, "getReturnType", "()Ljava/lang/Class;");
    jmethodID isPrimitive = env->GetMethodID(classClass, "isPrimitive", "()Z");
    jmethodID isStatic = env->GetStaticMethodID(modifierClass, "isStatic", "(I)Z");
    if (clearException(env, "looking up java.lang.reflect")) return {};
    jstring name = toJava(env, "aa");
    for (const char* type : kActivityTypes) {
        jclass param = env->FindClass(type);
        if (!param) {
            // Not on this platform (android.* on a desktop JVM).
            env->ExceptionClear();
            continue;
        }
        // With a null activity this test is skipped, so the first type with a usable method wins
        // and call() passes null to it.
        if (activity && !env->IsInstanceOf(activity, param)) continue;
        jobjectArray params = env->NewObjectArray(1, classClass, param);
        jobject found = params ? env->CallObjectMethod(cls, getMethod, name, params) : nullptr;
        if (env->ExceptionCheck() || !found) {
            env->ExceptionClear(); // NoSuchMethodException: try the next type
            continue;
        }
        // Every reflective call may throw; none is made with one pending.
        const char* inspecting = "inspecting the SDK's aa";
        const jint modifiers = env->CallIntMethod(found, getModifiers);
        if (clearException(env, inspecting)) return {};
        const bool isStaticMethod =
            env->CallStaticBooleanMethod(modifierClass, isStatic, modifiers);
        if (clearException(env, inspecting)) return {};
        jobject returnType = env->CallObjectMethod(found, getReturnType);
        if (clearException(env, inspecting) || !returnType) return {};
        // call() invokes the factory as a static method returning an object, so anything else is
        // unusable. Java counts void as primitive, which rules out a factory that returns nothing.
        const bool usable = isStaticMethod && !env->CallBooleanMethod(returnType, isPrimitive);
        if (clearException(env, inspecting)) return {};
        if (usable) return {env->FromReflectedMethod(found), Returns::Object};
    }
    return {};
}

JniBridge::Method JniBridge::lookUp(JNIEnv* env, Target target, jclass cls,
                                    const std::string& method, std::size_t argc, jobject activity) {
    const bool isStatic = target == Target::SdkClass;
    if (isStatic && method == "aa") {
        Method found = lookUpEntryFactory(env, cls, activity);
        if (!found.id) {
            std::string tried;
            for (const char* type : kActivityTypes)
                tried += std::string(tried.empty() ? "" : ", ") + "(L" + type + ";)";
            log::error(std::string("JNI: ") + targetName(target) +
                       " has no public static method aa returning an object; tried " + tried);
        }
        return found;
    }
    // Each argument is a Java string, so two arguments give
    // "(Ljava/lang/String;Ljava/lang/String;)" before the return type is added.
    std::string params = "(";
    for (std::size_t i = 0; i < argc; ++i)
        params += kStringArg;
    params += ")";
    // JNI matches the return type along with the parameters, so each kind that call() can turn
    // into text is tried in turn. A method returning int, for one, is reported as absent.
    const std::pair<const char*, Returns> kinds[] = {
        {"Ljava/lang/String;", Returns::String}, {"Z", Returns::Boolean}, {"V", Returns::Void}};
    std::string tried;
    for (const auto& [suffix, returns] : kinds) {
        const std::string signature = params + suffix;
        jmethodID id = isStatic ? env->GetStaticMethodID(cls, method.c_str(), signature.c_str())
                                : env->GetMethodID(cls, method.c_str(), signature.c_str());
        if (id) return {id, returns};
        env->ExceptionClear(); // NoSuchMethodError
        tried += (tried.empty() ? "" : ", ") + signature;
    }
    log::error(std::string("JNI: ") + targetName(target) + " has no " +
               (isStatic ? "static " : "") + "method " + method + "; tried " + tried);
    return {};
}

// Copies what it needs under the lock, looks the method up if it is not cached, then converts the
// arguments and calls. An empty answer may mean a failure, a void method, or a null or empty
// string from Java.
std::string JniBridge::call(Target target, const std::string& method,
                            const std::vector<std::string>& args) {
    JNIEnv* e = env();
    if (!e) {
        log::error("JNI: call " + method + " without a JVM");
        return {};
    }
    // Must stand before the first local reference is made, so that every return below releases
    // them all.
    LocalFrame frame(e);
    if (!frame.ok()) return {};

    // Local references of what is installed now: an uninstall on another
    // thread during the call leaves them valid, and no lock is held while
    // Java runs (it may send a message back at once).
    jobject self = nullptr;
    jclass cls = nullptr;
    jobject activity = nullptr;
    unsigned generation = 0;
    Method found;
    bool known = false;
    // The argument count is part of the key because overloads that differ in it have different
    // signatures and ids.
    const Key key{target, method, args.size()};
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_installed) {
            // Only the first call refused is logged; install and uninstall both reset the flag.
            if (!m_idleLogged)
                log::error("JNI: call " + method +
                           " while no bridge is installed; "
                           "calls answer nothing until GameBridge.install");
            m_idleLogged = true;
            return {};
        }
        // Read under the same lock as the references, so the number belongs to exactly this
        // installation.
        generation = m_generation;
        activity = m_activity ? e->NewLocalRef(m_activity) : nullptr;
        if (target == Target::HostApp && m_host) self = e->NewLocalRef(m_host);
        if (target == Target::SdkObject && m_entry) self = e->NewLocalRef(m_entry);
        if (m_entryClass) cls = static_cast<jclass>(e->NewLocalRef(m_entryClass));
        if (const auto it = m_methods.find(key); it != m_methods.end()) {
            found = it->second;
            known = true;
        }
    }
    if (target != Target::SdkClass) {
        if (!self) {
            log::error(std::string("JNI: call ") + method + ": " + targetName(target) +
                       (target == Target::HostApp ? " was not installed" : " was not handed out"));
            return {};
        }
        // Replaces the entry class copied above: instance methods are looked up on the object's
        // own class.
        cls = e->GetObjectClass(self);
    } else if (!cls) {
        log::error("JNI: call " + method + ": the SDK's entry class was not installed");
        return {};
    }
    if (!known) {
        // Done without the lock, since reflection and class initialisation can run Java code. Two
        // threads may both search for one method; emplace keeps the first result.
        found = lookUp(e, target, cls, method, args.size(), activity);
        std::lock_guard<std::mutex> lock(m_mutex);
        // A failed search is stored as well, so later calls return empty without searching or
        // logging again. After an install or uninstall in the meantime nothing is stored, as the
        // id may belong to a class no longer held.
        if (generation == m_generation) m_methods.emplace(key, found);
    }
    if (!found.id) return {};

    // The entry factory takes the activity as its single parameter, and whatever is in args is not
    // passed on.
    std::vector<jvalue> values(found.returns == Returns::Object ? 1 : args.size());
    if (found.returns == Returns::Object) {
        values[0].l = activity;
    } else {
        for (std::size_t i = 0; i < args.size(); ++i) {
            values[i].l = toJava(e, args[i]);
            if (!values[i].l) return {};
        }
    }
    const std::string where = method + " of " + targetName(target);
    const jvalue* argv = values.data();
    std::string answer;
    switch (found.returns) {
    case Returns::String: {
        jobject r = target == Target::SdkClass ? e->CallStaticObjectMethodA(cls, found.id, argv)
                                               : e->CallObjectMethodA(self, found.id, argv);
        // r has no meaning after an exception, so it is read only when none was pending.
        if (!clearException(e, where)) answer = toUtf8(e, static_cast<jstring>(r));
        break;
    }
    case Returns::Boolean: {
        const jboolean r = target == Target::SdkClass
                               ? e->CallStaticBooleanMethodA(cls, found.id, argv)
                               : e->CallBooleanMethodA(self, found.id, argv);
        if (!clearException(e, where)) answer = r ? "true" : "false";
        break;
    }
    case Returns::Void:
        if (target == Target::SdkClass)
            e->CallStaticVoidMethodA(cls, found.id, argv);
        else
            e->CallVoidMethodA(self, found.id, argv);
        clearException(e, where);
        break;
    case Returns::Object: {
        jobject entry = e->CallStaticObjectMethodA(cls, found.id, argv);
        if (clearException(e, where) || !entry) break;
        std::lock_guard<std::mutex> lock(m_mutex);
        // An install or uninstall while the factory ran makes this object part of the old
        // installation: it is dropped and the answer stays empty.
        if (generation != m_generation) break;
        // Calling aa again replaces the entry object, so the old global reference has to be
        // released or it would leak.
        if (m_entry) e->DeleteGlobalRef(m_entry);
        m_entry = e->NewGlobalRef(entry);
        // Only a marker that the object is now held; the reference itself stays inside the bridge.
        answer = "sdk-entry";
        break;
    }
    }
    return answer;
}

} // namespace eng::jni

// The JVM runs this when the library is loaded, on the loading thread, so
// FindClass sees the app's classes here (a native thread would only see the
// system's).
extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    // Stored before the natives are bound, because env() returns null without it and Java may call
    // in as soon as they are.
    eng::jni::g_vm = vm;
    JNIEnv* env = nullptr;
    if (vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    jclass bridge = env->FindClass(eng::jni::kBridgeClass);
    if (!bridge) {
        // The game still runs, without the host: no ads, no rebirth switch.
        eng::jni::clearException(env, "finding com.scoopworks.bridge.GameBridge");
        // Returning the version lets the library load all the same. With no natives bound nothing
        // can be installed, so call() logs and answers nothing.
        return JNI_VERSION_1_6;
    }
    // Names and signatures must match the native methods GameBridge declares, or RegisterNatives
    // fails. The count passed below has to be changed along with this table.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeInstall"),
         const_cast<char*>("(Ljava/lang/Object;Ljava/lang/Object;Ljava/lang/Class;)V"),
         reinterpret_cast<void*>(eng::jni::nativeInstall)},
        {const_cast<char*>("nativeUninstall"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(eng::jni::nativeUninstall)},
        {const_cast<char*>("nativeMessage"), const_cast<char*>("(Ljava/lang/String;)V"),
         reinterpret_cast<void*>(eng::jni::nativeMessage)},
    };
    if (env->RegisterNatives(bridge, natives, 3) != JNI_OK)
        eng::jni::clearException(env, "binding GameBridge's natives");
    env->DeleteLocalRef(bridge);
    return JNI_VERSION_1_6;
}
