package com.scoopworks.bridge;

/**
 * The Java end of the game's native bridge: the one class the game's library
 * binds its native methods to when it is loaded. Plain Java on purpose (no
 * Android import), so the desktop tests run this very file on a JVM.
 *
 * <p>The game calls methods of three objects by name, looked up at run time,
 * so the names must survive shrinking (keep rules):
 * <ul>
 * <li>the host: instance methods "switchRebirth", "switchAdsSdk", "isEU" and
 * "logEvent";
 * <li>the SDK's entry class: public static "aa", given the activity (a
 * parameter of type Activity, Context or Object, tried in that order) and
 * returns the entry object, any reference type; null means no SDK;
 * <li>that entry object, the last one "aa" returned: "cc", "showConsent",
 * "ii", "jj".
 * </ul>
 * Every argument is a String, so a call with n arguments looks for n String
 * parameters; the method may return String, boolean or nothing (looked for in
 * that order; a boolean reaches the game as "true" or "false", nothing and
 * null as ""). A method that is missing or throws is logged by the game and
 * answers "". Calls come from the game's main thread.
 *
 * <p>The SDK answers with JSON texts through {@link #sendMessage}, from any
 * thread; the game takes them on its own main thread once a frame. Text
 * crosses in full Unicode both ways.
 */
public final class GameBridge {
    private GameBridge() {}

    /**
     * Hands the game its native side. Call it once the game's library is
     * loaded and before its native main starts (the activity's onCreate,
     * after SDL's activity loaded the libraries); calling it again replaces
     * the previous host and forgets the previous entry object.
     *
     * @param host          answers the host methods
     * @param activity      passed to the entry class's "aa"
     * @param sdkEntryClass the SDK's entry class
     */
    public static void install(Object host, Object activity, Class<?> sdkEntryClass) {
        nativeInstall(host, activity, sdkEntryClass);
    }

    /**
     * The host is going (the activity's onDestroy): the game's calls answer ""
     * from now on and messages are dropped, until the next install.
     */
    public static void uninstall() {
        nativeUninstall();
    }

    /**
     * Any thread: one message for the game, a JSON object whose "function"
     * member names its receiver, e.g.
     * {"function":"receivedAdMsg","msgType":1,"adType":2,"reward":1}.
     */
    public static void sendMessage(String json) {
        nativeMessage(json);
    }

    private static native void nativeInstall(Object host, Object activity, Class<?> sdkEntryClass);

    private static native void nativeUninstall();

    private static native void nativeMessage(String json);
}
