package org.scoopworks.factory.sdk;

/**
 * What an ad SDK adapter does for the privacy consent. Called on the app's
 * main thread. The game keeps its own record of the player's agreement; the
 * provider shows the SDK's own dialog and keeps the SDK's record.
 */
public interface ConsentProvider {
    /** Show the SDK's consent dialog (the settings panel's privacy button). */
    void showConsent();

    /** The app went to the background. */
    void onPause();

    /** The app is in front again. */
    void onResume();
}
