package org.scoopworks.factory.sdk;

/**
 * The provider of a build without an ad SDK: it never has a video, so the
 * game's reward flows show their waiting dialog and give up, and it has no
 * consent of its own to ask for.
 */
public final class NoAdsProvider implements RewardedVideoProvider, ConsentProvider {
    /** The consent state this provider records: it never asks. */
    public static final String CONSENT_NOT_ASKED = "not asked";

    private Listener listener;
    private String consent = CONSENT_NOT_ASKED;

    @Override
    public void setListener(Listener listener) {
        this.listener = listener;
    }

    @Override
    public void load() {
        if (listener != null) listener.onLoadFailed("this build has no ad SDK");
    }

    @Override
    public void show(int placement) {
        // Never loaded, so never asked to show; close at once if it is.
        if (listener != null) listener.onClosed();
    }

    @Override
    public void showConsent() {
        consent = CONSENT_NOT_ASKED;
    }

    /** What the player answered: always "not asked" here. */
    public String consentState() { return consent; }

    @Override
    public void onPause() {}

    @Override
    public void onResume() {}
}
