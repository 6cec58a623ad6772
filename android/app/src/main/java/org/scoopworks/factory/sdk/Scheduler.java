package org.scoopworks.factory.sdk;

/** Runs work in order on one thread: the app's main thread on a device. */
public interface Scheduler {
    void post(Runnable task);

    void postDelayed(Runnable task, long delayMillis);
}
