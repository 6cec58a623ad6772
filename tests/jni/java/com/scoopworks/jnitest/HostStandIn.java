package com.scoopworks.jnitest;

/**
 * The host app as the game sees it: the four host methods, answered the way
 * each kind of return is probed (String, boolean, void), plus a few the tests
 * use to look at text and threads from the Java side.
 */
public final class HostStandIn {
    public boolean switchRebirth() {
        Control.enter("host.switchRebirth()");
        return true;
    }

    public String switchAdsSdk() {
        Control.enter("host.switchAdsSdk()");
        return Control.provider;
    }

    public String isEU() {
        Control.enter("host.isEU()");
        return "1";
    }

    public void logEvent(String json) {
        Control.enter("host.logEvent(" + json + ")");
    }

    public String echo(String text) {
        return text;
    }

    /** The text's code points in hex, so Java's view is checked, not a round trip. */
    public String codePoints(String text) {
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> out.append(out.length() == 0 ? "" : " ").append(Integer.toHexString(c)));
        return out.toString();
    }

    public String join(String a, String b, String c) {
        return a + "|" + b + "|" + c;
    }

    public String loneSurrogate() {
        return "x\uD800y";
    }

    public String nothing() {
        return null;
    }

    public String threadName() {
        return Thread.currentThread().getName();
    }

    @Override
    public String toString() {
        return "the-host";
    }
}
