/*
 * Calls static methods of the Java control class straight through JNI and hands their answers back
 * as C++ values. setControl has to come first, since it stores the class reference the later calls
 * use. run, text and number then look a method up by name and signature, skip the call if the
 * lookup failed, and turn a pending Java exception into a test failure.
 */
#include "tests/jni/JavaSide.h"

#include "engine/platform/jni/JniBridge.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace javaside {

namespace {
jclass g_control = nullptr;

// A Java failure here is the test's own, not the bridge's: it fails the test.
JNIEnv* prepare(const char* method, const char* signature, jmethodID& id) {
    JNIEnv* env = eng::jni::env();
    id = env->GetStaticMethodID(g_control, method, signature);
    if (!id) {
        env->ExceptionDescribe();
        ADD_FAILURE() << "Control." << method << signature << " is missing";
    }
    return env;
}

void check(JNIEnv* env, const char* method) {
    if (env->ExceptionCheck()) {
        // Describing the exception also clears it, so the JNI calls that follow may go ahead.
        env->ExceptionDescribe();
        ADD_FAILURE() << "Control." << method << " threw";
    }
}
} // namespace

void setControl(JNIEnv* env, jclass control) {
    // The reference passed in is local and ends with the native call that brought it; a global one
    // also works from other threads.
    g_control = static_cast<jclass>(env->NewGlobalRef(control));
}

void run(const char* method) {
    jmethodID id;
    JNIEnv* env = prepare(method, "()V", id);
    if (id) env->CallStaticVoidMethod(g_control, id);
    check(env, method);
}

void run(const char* method, const std::string& arg) {
    jmethodID id;
    JNIEnv* env = prepare(method, "(Ljava/lang/String;)V", id);
    jstring s = eng::jni::toJava(env, arg);
    if (id) env->CallStaticVoidMethod(g_control, id, s);
    check(env, method);
    env->DeleteLocalRef(s);
}

std::string text(const char* method) {
    jmethodID id;
    JNIEnv* env = prepare(method, "()Ljava/lang/String;", id);
    auto s = id ? static_cast<jstring>(env->CallStaticObjectMethod(g_control, id)) : nullptr;
    check(env, method);
    std::string out = eng::jni::toUtf8(env, s);
    env->DeleteLocalRef(s);
    return out;
}

int number(const char* method, const std::string& arg) {
    jmethodID id;
    // An empty arg picks the overload without parameters, so an empty string cannot be passed on
    // to Java from here.
    const bool withArg = !arg.empty();
    JNIEnv* env = prepare(method, withArg ? "(Ljava/lang/String;)I" : "()I", id);
    jstring s = withArg ? eng::jni::toJava(env, arg) : nullptr;
    const jint n = !id       ? -1
                   : withArg ? env->CallStaticIntMethod(g_control, id, s)
                             : env->CallStaticIntMethod(g_control, id);
    check(env, method);
    if (s) env->DeleteLocalRef(s);
    return n;
}

bool waitForSent(int n) {
    // A steady clock, so a change of the system time cannot shorten or stretch the wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (number("sent") < n) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace javaside
