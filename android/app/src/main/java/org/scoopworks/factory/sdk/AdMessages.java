package org.scoopworks.factory.sdk;

import java.util.Map;
import java.util.TreeMap;

/**
 * The texts of the "receivedAdMsg" messages the game reads. Only rewarded
 * videos and the answers to refused banner and interstitial requests are ever
 * sent. Members are written in name order, no spaces, the same texts the
 * desktop's simulated SDK posts, so one log reads alike on both.
 */
public final class AdMessages {
    /** The game's ad types. */
    public static final int BANNER = 0;
    public static final int INTERSTITIAL = 1;
    public static final int REWARDED_VIDEO = 2;

    private AdMessages() {}

    /** Availability (msgType 0): whether an ad of that type can be shown now. */
    public static String availability(int adType, boolean hasAd) {
        return message(0, adType, "hasAd", hasAd ? 1 : 0);
    }

    /** Reward (msgType 1): the player watched to the end and earned it. */
    public static String reward(int adType) { return message(1, adType, "reward", 1); }

    /** Play status (msgType 2) "closed": the ad is off the screen. */
    public static String closed(int adType) { return message(2, adType, "adPlayStatus", 0); }

    private static String message(int msgType, int adType, String member, int value) {
        // Raw member texts, sorted by name as the desktop writes them.
        TreeMap<String, String> members = new TreeMap<>();
        members.put("function", "\"receivedAdMsg\"");
        members.put("msgType", Integer.toString(msgType));
        members.put("adType", Integer.toString(adType));
        members.put(member, Integer.toString(value));
        StringBuilder s = new StringBuilder(80);
        for (Map.Entry<String, String> m : members.entrySet()) {
            s.append(s.length() == 0 ? '{' : ',');
            s.append('"').append(m.getKey()).append("\":").append(m.getValue());
        }
        return s.append('}').toString();
    }
}
