package com.scoopworks.jnitest;

import com.scoopworks.bridge.GameBridge;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;
import java.util.concurrent.atomic.AtomicInteger;

/**
 * What the C++ tests drive on the Java side: installing the stand-ins
 * through the real GameBridge, what they were asked, and the SDK's thread.
 */
public final class Control {
    static final String SDK_THREAD = "sdk-thread";

    private static final List<String> calls = new ArrayList<>();
    private static final ExecutorService sdk = Executors.newSingleThreadExecutor(r -> {
        Thread t = new Thread(r, SDK_THREAD);
        t.setDaemon(true);
        return t;
    });
    private static final AtomicInteger sent = new AtomicInteger();
    private static volatile CountDownLatch held = new CountDownLatch(0);
    private static volatile String failIn = "";
    static volatile String provider = "qn";
    static volatile List<String> video = SdkStandIn.NORMAL_VIDEO;

    private Control() {}

    /** Every stand-in method starts here: recorded, or thrown from when told to. */
    static synchronized void enter(String call) {
        String method = call.substring(call.indexOf('.') + 1);
        if (!failIn.isEmpty() && method.startsWith(failIn + "(")) {
            throw new IllegalStateException("stand-in told to fail in " + failIn);
        }
        calls.add(call);
    }

    /** Fresh stand-ins, once the SDK thread has sent what an earlier test left it. */
    public static void install() throws Exception {
        drain();
        synchronized (Control.class) {
            calls.clear();
        }
        sent.set(0);
        failIn = "";
        provider = "qn";
        video = SdkStandIn.NORMAL_VIDEO;
        SdkStandIn.entry = null;
        GameBridge.install(new HostStandIn(), "the-activity", SdkStandIn.class);
    }

    /**
     * The SDK thread's messages go out first, so none of them is dropped
     * (and logged from that thread) while a test swaps the log's sink.
     */
    public static void uninstall() throws Exception {
        drain();
        GameBridge.uninstall();
    }

    private static void drain() throws Exception {
        releaseSdk();
        sdk.submit(() -> {}).get();
    }

    /**
     * The SDK's thread sends nothing until releaseSdk: a test sees the game
     * before a message arrives however quickly that thread would have run.
     */
    public static void holdSdk() {
        CountDownLatch latch = new CountDownLatch(1);
        held = latch;
        sdk.execute(() -> {
            try {
                latch.await();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        });
    }

    public static void releaseSdk() {
        held.countDown();
    }

    /** The calls since the last read, one a line. */
    public static synchronized String calls() {
        String out = String.join("\n", calls);
        calls.clear();
        return out;
    }

    public static void failIn(String method) {
        failIn = method;
    }

    public static void provider(String answer) {
        provider = answer;
    }

    /** What the SDK sends for the next videos, one message a line. */
    public static void video(String messages) {
        video = messages.isEmpty() ? new ArrayList<>() : Arrays.asList(messages.split("\n", -1));
    }

    public static void sendFromSdk(String json) {
        sdk.execute(() -> {
            GameBridge.sendMessage(json);
            sent.incrementAndGet();
        });
    }

    /** How many messages the SDK's thread has handed to the bridge. */
    public static int sent() {
        return sent.get();
    }

    public static void sendNull() {
        GameBridge.sendMessage(null);
    }

    public static int liveThreadsNamed(String name) {
        int n = 0;
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name) && t.isAlive()) n++;
        }
        return n;
    }
}
