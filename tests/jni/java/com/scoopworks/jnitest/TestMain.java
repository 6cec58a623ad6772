package com.scoopworks.jnitest;

/**
 * Loads the test library (which binds GameBridge's natives as the game's
 * library does) and runs its GoogleTest suites; the arguments go to them.
 */
public final class TestMain {
    private TestMain() {}

    private static native int runTests(String[] args);

    public static void main(String[] args) {
        System.loadLibrary("sw_jni_tests");
        int status = runTests(args);
        // The suites ran on a native thread the bridge attached: it must
        // have been detached when it ended.
        int left = Control.liveThreadsNamed("scoopworks-native");
        if (left != 0) {
            System.err.println(left + " native thread(s) left attached to the JVM");
            status = 1;
        }
        System.exit(status);
    }
}
