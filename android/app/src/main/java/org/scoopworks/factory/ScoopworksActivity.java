package org.scoopworks.factory;

import android.content.pm.PackageInfo;
import android.content.pm.PackageManager;
import android.content.res.AssetManager;
import android.os.Bundle;
import android.util.Log;
import com.scoopworks.bridge.GameBridge;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import org.libsdl.app.SDLActivity;
import org.scoopworks.factory.sdk.AdSdkEntry;

/**
 * The game's activity: SDL's, with the game's libraries, its assets copied
 * out as files, and the host and ad SDK handed to the game's bridge before
 * SDL starts the game's main.
 */
public class ScoopworksActivity extends SDLActivity {
    private static final String TAG = "Scoopworks";

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "SDL2_mixer", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        // Before SDL's onCreate: the game's main may start as soon as the
        // surface exists, and it reads the assets at once.
        installAssets();
        super.onCreate(savedInstanceState);
        try {
            GameBridge.install(new ScoopworksHost(this, new LogcatEventLog()), this,
                               AdSdkEntry.class);
        } catch (UnsatisfiedLinkError e) {
            // SDL's onCreate has already told the player the libraries are
            // missing; there is no game to hand the bridge to.
            Log.e(TAG, "the game's library is not loaded; no bridge", e);
        }
    }

    @Override
    protected void onDestroy() {
        try {
            GameBridge.uninstall();
        } catch (UnsatisfiedLinkError e) {
            // Never installed (see onCreate).
        }
        AdSdkEntry.release();
        super.onDestroy();
    }

    private void installAssets() {
        final AssetManager apkAssets = getAssets();
        File target = new File(getFilesDir(), "assets");
        try {
            long started = System.nanoTime();
            boolean copied = AssetInstaller.install(new AssetInstaller.Source() {
                @Override
                public InputStream open(String path) throws IOException {
                    return apkAssets.open(path, AssetManager.ACCESS_STREAMING);
                }
            }, target, buildStamp());
            if (copied)
                Log.i(TAG, "assets copied to " + target + " in " +
                               (System.nanoTime() - started) / 1_000_000 + " ms");
        } catch (IOException e) {
            // The game reports each file it cannot read; the log says why.
            Log.e(TAG, "cannot copy the assets to " + target, e);
        }
    }

    /** Names this build of the APK: a reinstall of the same version copies afresh too. */
    private String buildStamp() {
        try {
            PackageInfo info = getPackageManager().getPackageInfo(getPackageName(), 0);
            return BuildConfig.VERSION_CODE + "/" + BuildConfig.VERSION_NAME + "/" +
                info.lastUpdateTime;
        } catch (PackageManager.NameNotFoundException e) {
            return BuildConfig.VERSION_CODE + "/" + BuildConfig.VERSION_NAME;
        }
    }
}
