#pragma once
// The Java side of the tests (com.scoopworks.jnitest.Control): installs the
// stand-ins through the real GameBridge, tells them how to behave and reads
// back what they were asked. Calls go straight through JNI, not through the
// bridge under test.

#include <jni.h>
#include <string>

namespace javaside {

// runTests hands over the control class, found with the app's class loader.
void setControl(JNIEnv* env, jclass control);

void run(const char* method);
void run(const char* method, const std::string& arg);
std::string text(const char* method);
int number(const char* method, const std::string& arg = {});

// Waits, without running game frames, until the SDK's thread has handed the
// bridge n messages in all since the stand-ins were installed; false after
// ten seconds.
bool waitForSent(int n);

} // namespace javaside
