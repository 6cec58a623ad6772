package org.scoopworks.factory;

import android.content.Context;
import android.telephony.TelephonyManager;
import java.util.Locale;

/**
 * The host app's answers to the game ("switchRebirth", "switchAdsSdk",
 * "isEU", "logEvent"), called by name from the game's thread. The answers are
 * build settings (app/build.gradle), so a build can turn the rebirth feature
 * or the ad SDK off without touching the game.
 */
public final class ScoopworksHost {
    private final Context context;
    private final EventLog events;

    public ScoopworksHost(Context context, EventLog events) {
        this.context = context.getApplicationContext();
        this.events = events;
    }

    /** Whether line rebirth is offered. */
    public boolean switchRebirth() { return BuildConfig.SWITCH_REBIRTH; }

    /** "qn" plays videos through the ad SDK; anything else means no videos. */
    public String switchAdsSdk() { return BuildConfig.SWITCH_ADS_SDK; }

    /** "1" when the consent dialog must come first (EuRegion has the rule). */
    public String isEU() {
        String sim = null;
        String network = null;
        TelephonyManager phone =
            (TelephonyManager)context.getSystemService(Context.TELEPHONY_SERVICE);
        if (phone != null) {
            // Neither needs a permission; a tablet without a SIM has neither.
            sim = phone.getSimCountryIso();
            network = phone.getNetworkCountryIso();
        }
        return EuRegion.answer(BuildConfig.IS_EU, sim, network, Locale.getDefault().getCountry());
    }

    public void logEvent(String json) { events.logEvent(json); }
}
