package com.scoopworks.jnitest;

import java.util.Arrays;
import java.util.List;

/**
 * The ad SDK's entry class and object. Like a real SDK it answers on a
 * thread of its own: a video is available once the SDK has started, and a
 * shown video earns its reward, closes, and the next one becomes available.
 */
public final class SdkStandIn {
    static final String AVAILABLE = "{\"function\":\"receivedAdMsg\",\"msgType\":0,\"adType\":2,\"hasAd\":1}";
    static final String REWARD = "{\"function\":\"receivedAdMsg\",\"msgType\":1,\"adType\":2,\"reward\":1}";
    static final String CLOSED = "{\"function\":\"receivedAdMsg\",\"msgType\":2,\"adType\":2,\"adPlayStatus\":0}";
    static final List<String> NORMAL_VIDEO = Arrays.asList(REWARD, CLOSED, AVAILABLE);

    static SdkStandIn entry;

    private SdkStandIn() {}

    public static synchronized Object aa(Object activity) {
        Control.enter("class.aa(" + activity + ")");
        if (entry == null) {
            entry = new SdkStandIn();
            Control.sendFromSdk(AVAILABLE);
        }
        return entry;
    }

    public static String version() {
        return "stand-in 1";
    }

    public void cc(String json) {
        Control.enter("sdk.cc(" + json + ")");
        if (json.contains("\"adType\":2")) {
            for (String message : Control.video) Control.sendFromSdk(message);
        }
    }

    public void showConsent() {
        Control.enter("sdk.showConsent()");
    }

    public void ii() {
        Control.enter("sdk.ii()");
    }

    public void jj() {
        Control.enter("sdk.jj()");
    }
}
