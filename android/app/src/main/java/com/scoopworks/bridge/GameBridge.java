package com.scoopworks.bridge;

/**
 * The Java end of the game's native bridge: the one class the game's library
 * binds its native methods to when it is loaded. Plain Java on purpose (no
 * Android import), so the desktop tests run this very file on a JVM.
 *
 * The game calls methods of three objects by name, every argument a String:
 * the host (its answers to "switchRebirth", "switchAdsSdk", "isEU" and
 * "logEvent"), the SDK's entry class (static "aa", given the activity, hands
 * out the entry object) and that entry object ("cc", "showConsent", "ii",
 * "jj"). A method may return String, boolean or nothing. The SDK answers with
 * JSON texts through {@link #sendMessage}, from any thread; the game takes
 * them on its own main thread once a frame.
 */
public final class GameBridge {
    private GameBridge() {}

    /**
     * Hands the game its native side. Call it before the game's native main
     * starts (the activity's onCreate), from a thread that can see the app's
     * classes; calling it again replaces the previous host.
     *
     * @param host          answers the host methods
     * @param activity      passed to the entry class's "aa"
     * @param sdkEntryClass the SDK's entry class
     */
    public static void install(Object host, Object activity, Class<?> sdkEntryClass) {
        nativeInstall(host, activity, sdkEntryClass);
    }

    /** The host is going (the activity's onDestroy): the game stops calling it. */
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
