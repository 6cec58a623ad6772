package org.scoopworks.factory;

import android.util.Log;

/** The default event log: logcat, tag ScoopworksEvents. */
public final class LogcatEventLog implements EventLog {
    static final String TAG = "ScoopworksEvents";

    @Override
    public void logEvent(String json) {
        Log.i(TAG, json);
    }
}
