package org.scoopworks.factory.sdk;

import android.app.Activity;
import android.os.Handler;
import android.os.Looper;
import android.util.Log;
import com.scoopworks.bridge.GameBridge;
import org.scoopworks.factory.BuildConfig;

/**
 * The SDK's entry class as the game's bridge sees it: the static "aa" hands
 * out the one entry object, whose "cc", "showConsent", "ii" and "jj" the game
 * calls from its own thread. Everything is passed on to {@link AdSdkCore} on
 * the main thread, where ad SDKs expect to be called.
 *
 * <p>The ad SDK adapter is the class named by the build setting
 * AD_PROVIDER (app/build.gradle, property sw.adProvider); empty means
 * {@link NoAdsProvider}.
 */
public final class AdSdkEntry {
    static final String TAG = "ScoopworksAds";

    private static AdSdkEntry entry;

    private final AdSdkCore core;

    private AdSdkEntry(final Activity activity) {
        final Handler main = new Handler(Looper.getMainLooper());
        final AdLog log = new AdLog() {
            @Override
            public void info(String message) {
                Log.i(TAG, message);
            }

            @Override
            public void warn(String message) {
                Log.w(TAG, message);
            }
        };
        Scheduler scheduler = new Scheduler() {
            @Override
            public void post(Runnable task) {
                main.post(task);
            }

            @Override
            public void postDelayed(Runnable task, long delayMillis) {
                main.postDelayed(task, delayMillis);
            }
        };
        core = new AdSdkCore(scheduler, GameBridge::sendMessage, log);
        // The adapter is made on the main thread too: SDKs build views and
        // handlers in their constructors.
        main.post(() -> {
            Object provider =
                ProviderFactory.create(BuildConfig.AD_PROVIDER, Activity.class, activity, log);
            Log.i(TAG, "ad provider: " + provider.getClass().getName());
            core.start((RewardedVideoProvider)provider, (ConsentProvider)provider);
        });
    }

    /**
     * The game's "aa": the one entry object of this run of the activity. The
     * game asks before every call, so it must be the same object each time.
     */
    public static synchronized Object aa(Activity activity) {
        if (entry == null) entry = new AdSdkEntry(activity);
        return entry;
    }

    /**
     * The activity is going: this entry falls silent (its retries would
     * otherwise outlive it) and the next activity gets a new one.
     */
    public static synchronized void release() {
        if (entry != null) entry.core.stop();
        entry = null;
    }

    public void cc(String json) { core.show(json); }

    public void showConsent() { core.showConsent(); }

    public void ii() { core.pause(); }

    public void jj() { core.resume(); }
}
