package org.scoopworks.factory.sdk;

/**
 * What an ad SDK adapter does for rewarded videos. Every method is called on
 * the app's main thread; the listener may be called from any thread, as often
 * as the SDK likes: {@link AdSdkCore} keeps the game's rules (one reward per
 * video, a close after every show).
 */
public interface RewardedVideoProvider {
    /** The provider's answers. */
    interface Listener {
        /** A video is ready to show. */
        void onLoaded();

        /** No video could be loaded; the core asks again later. */
        void onLoadFailed(String reason);

        /** The player watched the video far enough to earn its reward. */
        void onEarnedReward();

        /** The video left the screen, earned or not; also when it failed to show. */
        void onClosed();
    }

    /** Called once, before anything else. */
    void setListener(Listener listener);

    /** Load one video; answer with onLoaded or onLoadFailed. */
    void load();

    /**
     * Show the loaded video. Must end in onClosed, after onEarnedReward when it
     * was earned.
     *
     * @param placement the game's placement number for the SDK's reports
     */
    void show(int placement);

    /** The app went to the background. */
    void onPause();

    /** The app is in front again. */
    void onResume();
}
