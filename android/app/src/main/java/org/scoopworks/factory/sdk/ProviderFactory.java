package org.scoopworks.factory.sdk;

import java.lang.reflect.Constructor;

/**
 * Makes the ad SDK adapter a build names (one class implementing both
 * provider interfaces). The adapter gets the activity when it has a
 * constructor taking one, so real SDKs that need it can have it. A name that
 * cannot be made falls back to {@link NoAdsProvider}: the game then runs
 * without videos instead of not starting.
 */
public final class ProviderFactory {
    private ProviderFactory() {}

    /**
     * @param className    the adapter's class, or empty for no ad SDK
     * @param activityType the activity's class type for the constructor lookup
     * @param activity     handed to that constructor
     */
    public static Object create(String className, Class<?> activityType, Object activity,
                                AdLog log) {
        if (className == null || className.isEmpty()) return new NoAdsProvider();
        try {
            Class<?> type = Class.forName(className);
            if (!RewardedVideoProvider.class.isAssignableFrom(type) ||
                !ConsentProvider.class.isAssignableFrom(type)) {
                log.warn("ad provider " + className + " must implement RewardedVideoProvider and "
                         + "ConsentProvider; running without ads");
                return new NoAdsProvider();
            }
            Constructor<?> withActivity = null;
            for (Constructor<?> c : type.getConstructors()) {
                Class<?>[] p = c.getParameterTypes();
                if (p.length == 1 && activityType != null && p[0].isAssignableFrom(activityType))
                    withActivity = c;
            }
            if (withActivity != null) return withActivity.newInstance(activity);
            return type.getConstructor().newInstance();
        } catch (ReflectiveOperationException | RuntimeException | LinkageError e) {
            log.warn("ad provider " + className + " could not be made (" + e +
                     "); running without ads");
            return new NoAdsProvider();
        }
    }
}
