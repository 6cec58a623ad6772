package org.scoopworks.factory.sdk;

/**
 * The SDK's side of the game's ad conversation, free of Android so it runs on
 * a desktop JVM too. The game's calls and the provider's answers arrive on
 * any thread and are queued on one scheduler thread, so the state below is
 * only ever touched there and in arrival order.
 *
 * <p>For rewarded videos the game is told what the desktop's simulated SDK
 * tells it: an
 * availability message after every load (hasAd 1 or 0), a reward message
 * when the video was earned, then a close message; a skipped video sends only
 * the close; a request with nothing loaded closes at once. Banners and
 * interstitials are never shown: a banner request is answered "none
 * available" and an interstitial request "closed", so nothing in the game
 * waits on them.
 */
public final class AdSdkCore {
    /** Retries of failed loads wait twice as long each time, up to this. */
    static final long FIRST_RETRY_MILLIS = 2_000;
    static final long LONGEST_RETRY_MILLIS = 60_000;

    private final Scheduler scheduler;
    private final MessageSink sink;
    private final AdLog log;

    private RewardedVideoProvider videos;
    private ConsentProvider consent;
    private boolean loaded;
    private boolean playing;
    private boolean rewarded;
    private long nextRetryMillis = FIRST_RETRY_MILLIS;
    // Bumped on every load, so a retry scheduled for an older one does nothing.
    private int loadGeneration;
    // Set from any thread; work queued before it runs as nothing.
    private volatile boolean stopped;

    public AdSdkCore(Scheduler scheduler, MessageSink sink, AdLog log) {
        this.scheduler = scheduler;
        this.sink = sink;
        this.log = log;
    }

    /** Attaches the providers and loads the first video. */
    public void start(final RewardedVideoProvider videoProvider,
                      final ConsentProvider consentProvider) {
        later(() -> {
            videos = videoProvider;
            consent = consentProvider;
            videos.setListener(new Listener());
            load();
        });
    }

    /** The game's "cc": show an ad, {"adType":n,"adPlace":n}. */
    public void show(final String json) { later(() -> handleShow(json)); }

    /** The game's "showConsent". */
    public void showConsent() {
        later(() -> {
            log.info("the consent dialog is asked for");
            if (consent != null) consent.showConsent();
        });
    }

    /** The game's "ii": the app went to the background. */
    public void pause() {
        later(() -> {
            log.info("the app went to the background");
            if (videos != null) videos.onPause();
            // One adapter usually serves both: it hears each change once.
            if (consent != null && consent != videos) consent.onPause();
        });
    }

    /** The game's "jj": the app regained focus. */
    public void resume() {
        later(() -> {
            log.info("the app is back in front");
            if (videos != null) videos.onResume();
            if (consent != null && consent != videos) consent.onResume();
        });
    }

    /**
     * The activity is going: nothing queued or answered from now on reaches
     * the game or the provider, and failed loads are no longer retried.
     */
    public void stop() { stopped = true; }

    private void later(final Runnable task) {
        scheduler.post(() -> {
            if (!stopped) task.run();
        });
    }

    private void after(final Runnable task, long delayMillis) {
        scheduler.postDelayed(() -> {
            if (!stopped) task.run();
        }, delayMillis);
    }

    private void handleShow(String json) {
        AdRequest request = AdRequest.parse(json);
        if (request == null) {
            log.warn("a show request needs {\"adType\":n,\"adPlace\":n}; ignored: " + json);
            return;
        }
        switch (request.adType) {
        case AdMessages.BANNER:
            log.info("no banners in this game; answered: none available");
            sink.send(AdMessages.availability(AdMessages.BANNER, false));
            return;
        case AdMessages.INTERSTITIAL:
            log.info("no interstitials in this game; answered: closed");
            sink.send(AdMessages.closed(AdMessages.INTERSTITIAL));
            return;
        case AdMessages.REWARDED_VIDEO:
            break;
        default:
            log.warn("unknown ad type " + request.adType + "; ignored");
            return;
        }
        if (videos == null) {
            log.warn("a video was asked for before the SDK started; closing at once");
            sink.send(AdMessages.closed(AdMessages.REWARDED_VIDEO));
            return;
        }
        if (playing) {
            log.warn("a video is already playing; request ignored");
            return;
        }
        if (!loaded) {
            // The game asks only once a video was offered, but a stale offer
            // must still end: closed, unpaid.
            log.warn("no video loaded; closing at once");
            sink.send(AdMessages.closed(AdMessages.REWARDED_VIDEO));
            return;
        }
        loaded = false;
        playing = true;
        rewarded = false;
        try {
            videos.show(request.adPlace);
        } catch (RuntimeException e) {
            // The game waits for the close of every video it asked for.
            log.warn("the provider could not show the video (" + e + "); closing it");
            closedVideo();
        }
    }

    private void load() {
        ++loadGeneration;
        try {
            videos.load();
        } catch (RuntimeException e) {
            failedLoad("the provider could not load (" + e + ")");
        }
    }

    private void loadedVideo() {
        loaded = true;
        nextRetryMillis = FIRST_RETRY_MILLIS;
        sink.send(AdMessages.availability(AdMessages.REWARDED_VIDEO, true));
    }

    private void failedLoad(String reason) {
        loaded = false;
        log.info("no video: " + reason + "; next try in " + nextRetryMillis / 1000 + " s");
        sink.send(AdMessages.availability(AdMessages.REWARDED_VIDEO, false));
        final int generation = loadGeneration;
        after(() -> {
            if (generation == loadGeneration && !loaded && !playing) load();
        }, nextRetryMillis);
        nextRetryMillis = Math.min(nextRetryMillis * 2, LONGEST_RETRY_MILLIS);
    }

    private void earnedReward() {
        if (!playing || rewarded) {
            log.warn("a reward with no video waiting for it; ignored");
            return;
        }
        rewarded = true;
        sink.send(AdMessages.reward(AdMessages.REWARDED_VIDEO));
    }

    private void closedVideo() {
        if (!playing) {
            log.warn("a close with no video playing; ignored");
            return;
        }
        playing = false;
        sink.send(AdMessages.closed(AdMessages.REWARDED_VIDEO));
        load();
    }

    /** The provider's answers, moved onto the scheduler's thread. */
    private final class Listener implements RewardedVideoProvider.Listener {
        @Override
        public void onLoaded() {
            later(AdSdkCore.this::loadedVideo);
        }

        @Override
        public void onLoadFailed(final String reason) {
            later(() -> failedLoad(reason));
        }

        @Override
        public void onEarnedReward() {
            later(AdSdkCore.this::earnedReward);
        }

        @Override
        public void onClosed() {
            later(AdSdkCore.this::closedVideo);
        }
    }
}
