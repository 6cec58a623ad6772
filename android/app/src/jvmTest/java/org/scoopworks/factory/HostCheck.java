package org.scoopworks.factory;

import java.io.ByteArrayInputStream;
import java.io.File;
import java.io.FileNotFoundException;
import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.util.ArrayDeque;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import org.scoopworks.factory.sdk.AdLog;
import org.scoopworks.factory.sdk.AdRequest;
import org.scoopworks.factory.sdk.AdSdkCore;
import org.scoopworks.factory.sdk.ConsentProvider;
import org.scoopworks.factory.sdk.NoAdsProvider;
import org.scoopworks.factory.sdk.ProviderFactory;
import org.scoopworks.factory.sdk.RewardedVideoProvider;
import org.scoopworks.factory.sdk.Scheduler;

/**
 * Runs the host app's Android-free parts on a desktop JVM. The ad scenarios
 * print a transcript (what the game is sent, what the provider is asked) that
 * the calling script compares line for line; the other checks fail here.
 */
public final class HostCheck {
    private static int failures;

    public static void main(String[] args) throws Exception {
        adScenarios();
        requestParsing();
        euRule();
        assetInstall();
        providerFactory();
        if (failures > 0) {
            System.err.println(failures + " check(s) failed");
            System.exit(1);
        }
    }

    static void check(boolean ok, String what) {
        if (!ok) {
            ++failures;
            System.err.println("FAILED: " + what);
        }
    }

    // ---- the ad conversation ----------------------------------------------

    /** Runs posted work only when told, so a scenario decides what is queued when. */
    static final class ManualScheduler implements Scheduler {
        final ArrayDeque<Runnable> queue = new ArrayDeque<>();
        final List<Runnable> delayed = new ArrayList<>();

        @Override
        public void post(Runnable task) {
            queue.add(task);
        }

        @Override
        public void postDelayed(Runnable task, long delayMillis) {
            print("scheduler: retry in " + delayMillis + " ms");
            delayed.add(task);
        }

        void drain() {
            while (!queue.isEmpty())
                queue.poll().run();
        }

        void elapse() {
            List<Runnable> due = new ArrayList<>(delayed);
            delayed.clear();
            queue.addAll(due);
            drain();
        }
    }

    /** A provider that does what the scenario tells it to, and says what it is asked. */
    static final class ScriptedProvider implements RewardedVideoProvider, ConsentProvider {
        final String name;
        Listener listener;
        boolean failing;

        ScriptedProvider(String name) { this.name = name; }

        @Override
        public void setListener(Listener l) {
            listener = l;
        }

        @Override
        public void load() {
            print(name + ": load");
            if (failing) throw new IllegalStateException("SDK not ready");
        }

        @Override
        public void show(int placement) {
            print(name + ": show " + placement);
            if (failing) throw new IllegalStateException("SDK not ready");
        }

        @Override
        public void showConsent() {
            print(name + ": consent");
        }

        @Override
        public void onPause() {
            print(name + ": pause");
        }

        @Override
        public void onResume() {
            print(name + ": resume");
        }
    }

    static void print(String line) { System.out.println(line); }

    static final AdLog QUIET = new AdLog() {
        @Override
        public void info(String message) {}

        @Override
        public void warn(String message) {}
    };

    static void adScenarios() {
        ManualScheduler s = new ManualScheduler();
        AdSdkCore core = new AdSdkCore(s, json -> print("game: " + json), QUIET);
        ScriptedProvider p = new ScriptedProvider("provider");

        print("# a video asked for before the SDK started closes at once");
        core.show("{\"adType\":2,\"adPlace\":0}");
        s.drain();

        print("# start, a load that fails, the retry that fills");
        core.start(p, p);
        s.drain();
        p.listener.onLoadFailed("no fill");
        s.drain();
        p.listener.onLoadFailed("no fill");
        s.drain();
        s.elapse();
        p.listener.onLoaded();
        s.drain();

        print("# a video watched to the end: reward, then close, then the next load");
        core.show("{\"adType\":2,\"adPlace\":0}");
        s.drain();
        core.show("{\"adType\":2,\"adPlace\":0}"); // while it plays: ignored
        s.drain();
        p.listener.onEarnedReward();
        p.listener.onEarnedReward(); // an SDK that reports twice pays once
        p.listener.onClosed();
        p.listener.onEarnedReward(); // after the close: nothing
        p.listener.onClosed();
        s.drain();

        print("# a skipped video: only the close");
        p.listener.onLoaded();
        s.drain();
        core.show(" { \"adPlace\" : 3 , \"adType\" : 2 } ");
        s.drain();
        p.listener.onClosed();
        s.drain();

        print("# a provider that throws: the video closes, the load counts as failed");
        p.listener.onLoaded();
        s.drain();
        p.failing = true;
        core.show("{\"adType\":2,\"adPlace\":0}");
        s.drain();
        p.failing = false;
        s.elapse();
        p.listener.onLoaded();
        s.drain();
        core.show("{\"adType\":2,\"adPlace\":0}");
        s.drain();
        p.listener.onClosed();
        s.drain();

        print("# a stale offer: nothing loaded, closed at once, unpaid");
        core.show("{\"adType\":2,\"adPlace\":0}");
        s.drain();

        print("# a retry overtaken by a load that filled does nothing");
        p.listener.onLoadFailed("no fill");
        s.drain();
        p.listener.onLoaded();
        s.drain();
        s.elapse();

        print("# banners and interstitials are answered, never shown; bad requests ignored");
        core.show("{\"adType\":0,\"adPlace\":0}");
        core.show("{\"adType\":1,\"adPlace\":0}");
        core.show("{\"adType\":7,\"adPlace\":0}");
        core.show("not json");
        s.drain();

        print("# consent and the lifecycle reach the adapter once, or each of two");
        core.showConsent();
        core.pause();
        core.resume();
        s.drain();
        ScriptedProvider video = new ScriptedProvider("video");
        ScriptedProvider consent = new ScriptedProvider("consent");
        AdSdkCore split = new AdSdkCore(s, json -> print("game: " + json), QUIET);
        split.start(video, consent);
        split.showConsent();
        split.pause();
        split.resume();
        s.drain();

        print("# stopped: nothing queued or answered goes anywhere, no retry");
        p.listener.onLoadFailed("no fill");
        core.show("{\"adType\":2,\"adPlace\":0}");
        core.stop();
        p.listener.onLoaded();
        core.pause();
        s.drain();
        s.elapse();

        print("# without an ad SDK: no video, ever");
        ManualScheduler s2 = new ManualScheduler();
        AdSdkCore none = new AdSdkCore(s2, json -> print("game: " + json), QUIET);
        NoAdsProvider noAds = new NoAdsProvider();
        none.start(noAds, noAds);
        s2.drain();
        none.show("{\"adType\":2,\"adPlace\":0}");
        none.showConsent();
        s2.drain();
        print("consent: " + noAds.consentState());
    }

    // ---- the show request ---------------------------------------------------

    static void requestParsing() {
        Object[][] cases = {
            // text, adType, adPlace (null: refused)
            {"{\"adType\":2,\"adPlace\":0}", 2, 0},
            {"{\"adPlace\":5,\"adType\":1}", 1, 5},
            {"{\"adType\":2}", 2, 0},
            {"{\"adType\":-1,\"adPlace\":0,\"extra\":\"a\\\"}b\",\"n\":null}", -1, 0},
            {"{\"ad\\u0054ype\":2}", 2, 0},
            {"{\"adType\":\"2\"}", null, null},
            {"{\"adType\":2.5}", null, null},
            {"{\"adType\":2e0}", null, null},
            {"{\"adType\":99999999999}", null, null},
            {"{\"adType\":2,\"adPlace\":true}", null, null},
            {"{\"adPlace\":0}", null, null},
            {"{}", null, null},
            {"{\"adType\":2", null, null},
            {"{\"adType\":2}}", null, null},
            {"{\"adType\":2,}", null, null},
            {"{\"adType\":-}", null, null},
            {"[2]", null, null},
            {"", null, null},
            {null, null, null},
        };
        for (Object[] c : cases) {
            AdRequest r = AdRequest.parse((String)c[0]);
            if (c[1] == null) {
                check(r == null, "refuses " + c[0]);
            } else {
                check(r != null && r.adType == (Integer)c[1] && r.adPlace == (Integer)c[2],
                      "reads " + c[0]);
            }
        }
    }

    // ---- the EU answer --------------------------------------------------------

    static void euRule() {
        String[][] cases = {
            // answer, override, SIM, network, locale
            {"1", "", "de", "", "US"},
            {"0", "", "us", "de", "DE"}, // the SIM is trusted first
            {"1", "", "", "fr", "US"},
            {"1", "", null, null, "GB"},
            {"0", "", null, null, "BR"},
            {"1", "", " no ", null, ""},
            {"1", "", "", "", ""}, // nothing known: ask
            {"0", "0", "de", "de", "DE"},
            {"1", "1", "us", "us", "US"},
            {"0", "auto", "ch", null, null},
        };
        for (String[] c : cases) {
            String got = EuRegion.answer(c[1], c[2], c[3], c[4]);
            check(c[0].equals(got), "isEU with override '" + c[1] + "', countries " + c[2] + "/" +
                                        c[3] + "/" + c[4] + ": expected " + c[0] + ", got " + got);
        }
    }

    // ---- the asset copy -------------------------------------------------------

    static final class MapSource implements AssetInstaller.Source {
        final Map<String, String> files = new HashMap<>();
        String failOn;

        @Override
        public InputStream open(String path) throws IOException {
            if (path.equals(failOn)) throw new IOException("disk full");
            String text = files.get(path);
            if (text == null) throw new FileNotFoundException(path);
            return new ByteArrayInputStream(text.getBytes(StandardCharsets.UTF_8));
        }
    }

    static String read(File f) throws IOException {
        return new String(Files.readAllBytes(f.toPath()), StandardCharsets.UTF_8);
    }

    static void assetInstall() throws IOException {
        File root = Files.createTempDirectory("sw-assets").toFile();
        File target = new File(root, "assets");
        MapSource v1 = new MapSource();
        v1.files.put(AssetInstaller.INDEX, "Atlases/ui.png\nAndroid/Unit.assetbundle\n\n");
        v1.files.put("Atlases/ui.png", "png 1");
        v1.files.put("Android/Unit.assetbundle", "table 1");

        check(AssetInstaller.install(v1, target, "1/a"), "a first start copies");
        check(read(new File(target, "Atlases/ui.png")).equals("png 1"), "the copy holds the file");
        check(!AssetInstaller.install(v1, target, "1/a"), "the same build does not copy again");

        // A new build whose copy fails half-way keeps the old copy in use.
        MapSource v2 = new MapSource();
        v2.files.put(AssetInstaller.INDEX, "Atlases/ui.png\nFonts/new.ttf\n");
        v2.files.put("Atlases/ui.png", "png 2");
        v2.files.put("Fonts/new.ttf", "font");
        v2.failOn = "Fonts/new.ttf";
        boolean threw = false;
        try {
            AssetInstaller.install(v2, target, "2/b");
        } catch (IOException e) {
            threw = true;
        }
        check(threw, "a failed copy is reported");
        check(read(new File(target, "Atlases/ui.png")).equals("png 1"),
              "a failed copy leaves the old assets in place");

        v2.failOn = null;
        check(AssetInstaller.install(v2, target, "2/b"), "the next start copies the new build");
        check(read(new File(target, "Atlases/ui.png")).equals("png 2"), "the new file replaced");
        check(!new File(target, "Android/Unit.assetbundle").exists(),
              "a file the new build dropped is gone");
        check(!new File(root, "assets.new").exists() && !new File(root, "assets.old").exists(),
              "no folder is left behind");

        for (String bad : new String[] {"../escape", "a/../../escape", "/abs"}) {
            MapSource evil = new MapSource();
            evil.files.put(AssetInstaller.INDEX, bad + "\n");
            evil.files.put(bad, "x");
            threw = false;
            try {
                AssetInstaller.install(evil, target, "3/" + bad);
            } catch (IOException e) {
                threw = true;
            }
            check(threw, "the index path " + bad + " is refused");
        }
        check(read(new File(target, "Atlases/ui.png")).equals("png 2"),
              "a refused index leaves the assets in place");
    }

    // ---- the adapter named by the build -----------------------------------------

    /** An adapter as a real SDK's would be: given the activity. */
    public static final class ActivityAdapter implements RewardedVideoProvider, ConsentProvider {
        final Object activity;

        public ActivityAdapter(CharSequence activity) { this.activity = activity; }

        @Override
        public void setListener(Listener listener) {}

        @Override
        public void load() {}

        @Override
        public void show(int placement) {}

        @Override
        public void showConsent() {}

        @Override
        public void onPause() {}

        @Override
        public void onResume() {}
    }

    static void providerFactory() {
        Object made = ProviderFactory.create(ActivityAdapter.class.getName(), String.class,
                                             "the activity", QUIET);
        check(made instanceof ActivityAdapter && ((ActivityAdapter)made).activity == "the activity",
              "the adapter gets the activity");
        String[] fallBack = {"", "org.example.NoSuchAdapter", "java.lang.Object",
                             ActivityAdapter.class.getName() + "$"};
        for (String name : fallBack)
            check(ProviderFactory.create(name, String.class, "a", QUIET) instanceof NoAdsProvider,
                  "'" + name + "' falls back to no ads");
        check(ProviderFactory.create(ActivityAdapter.class.getName(), Integer.class, 1, QUIET)
                      instanceof NoAdsProvider,
              "an adapter with no usable constructor falls back to no ads");
    }
}
