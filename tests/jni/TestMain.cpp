// The JVM test's entry: TestMain.runTests runs the GoogleTest suites of this
// library on a native thread, as the game's main thread may be one.

#include "engine/platform/jni/JniBridge.h"
#include "tests/jni/JavaSide.h"

#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

extern "C" JNIEXPORT jint JNICALL Java_com_scoopworks_jnitest_TestMain_runTests(JNIEnv* env, jclass,
                                                                                jobjectArray args) {
    // Found here, on the Java thread: a native thread's FindClass sees only
    // the system's classes.
    jclass control = env->FindClass("com/scoopworks/jnitest/Control");
    if (!control) return 1;
    javaside::setControl(env, control);
    std::vector<std::string> owned{"sw_jni_tests"};
    const jsize n = env->GetArrayLength(args);
    for (jsize i = 0; i < n; ++i) {
        auto s = static_cast<jstring>(env->GetObjectArrayElement(args, i));
        owned.push_back(eng::jni::toUtf8(env, s));
        env->DeleteLocalRef(s);
    }
    std::vector<char*> argv;
    for (std::string& a : owned)
        argv.push_back(a.data());
    int argc = static_cast<int>(argv.size());
    int status = 1;
    std::thread game([&] {
        ::testing::InitGoogleTest(&argc, argv.data());
        status = RUN_ALL_TESTS();
    });
    game.join();
    return status;
}
