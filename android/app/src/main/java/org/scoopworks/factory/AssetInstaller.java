package org.scoopworks.factory;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.io.OutputStreamWriter;
import java.io.Writer;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;

/**
 * Copies the APK's assets into a folder, because the game's engine reads its
 * assets as files. The copy is made once per build of the APK (a stamp file
 * names the build) and is atomic: it is written to a fresh folder beside the
 * target and renamed into place only when complete, so a copy cut short by a
 * killed process or a full disk is never taken for a finished one.
 *
 * <p>The list of files comes from an index packed with the assets (written by
 * the Gradle build), not from listing the APK: a listing also shows the
 * framework's own asset folders, and tells files from folders only slowly.
 */
public final class AssetInstaller {
    /** The index inside the assets: one relative path a line. */
    public static final String INDEX = "scoopworks-assets.idx";
    static final String STAMP = ".installed";

    /** Reads the packed assets (the APK's AssetManager on a device). */
    public interface Source {
        InputStream open(String path) throws IOException;
    }

    private AssetInstaller() {}

    /**
     * Makes target hold the assets of the build named by stamp.
     *
     * @return true when it copied, false when target already held that build
     */
    public static boolean install(Source source, File target, String stamp) throws IOException {
        if (stamp.equals(readStamp(target))) return false;
        File parent = target.getAbsoluteFile().getParentFile();
        File temp = new File(parent, target.getName() + ".new");
        File old = new File(parent, target.getName() + ".old");
        // Leftovers of a run that died half-way.
        deleteTree(temp);
        deleteTree(old);
        if (!temp.mkdirs()) throw new IOException("cannot create " + temp);
        byte[] buffer = new byte[64 * 1024];
        for (String path : readIndex(source)) {
            File out = new File(temp, path);
            File dir = out.getParentFile();
            if (!dir.isDirectory() && !dir.mkdirs()) throw new IOException("cannot create " + dir);
            try (InputStream in = source.open(path); OutputStream os = new FileOutputStream(out)) {
                for (int n; (n = in.read(buffer)) > 0;)
                    os.write(buffer, 0, n);
            }
        }
        try (Writer w = new OutputStreamWriter(new FileOutputStream(new File(temp, STAMP)),
                                               StandardCharsets.UTF_8)) {
            w.write(stamp);
        }
        // A rename cannot replace a non-empty folder: move the old copy aside
        // first. Between the two renames there is no target, and a copy
        // without its stamp is never used, so a crash there only costs a
        // fresh copy on the next start.
        if (target.exists() && !target.renameTo(old))
            throw new IOException("cannot move " + target + " aside");
        if (!temp.renameTo(target))
            throw new IOException("cannot rename " + temp + " to " + target);
        deleteTree(old);
        return true;
    }

    static List<String> readIndex(Source source) throws IOException {
        List<String> paths = new ArrayList<>();
        try (BufferedReader r = new BufferedReader(
                 new InputStreamReader(source.open(INDEX), StandardCharsets.UTF_8))) {
            for (String line; (line = r.readLine()) != null;) {
                String path = line.trim();
                if (path.isEmpty()) continue;
                // The index is ours, but a path must never leave the target.
                if (path.startsWith("/") || path.contains("\\") ||
                    ("/" + path + "/").contains("/../"))
                    throw new IOException("asset index names an unsafe path: " + path);
                paths.add(path);
            }
        }
        return paths;
    }

    private static String readStamp(File target) {
        File f = new File(target, STAMP);
        if (!f.isFile()) return null;
        try (BufferedReader r = new BufferedReader(
                 new InputStreamReader(new FileInputStream(f), StandardCharsets.UTF_8))) {
            return r.readLine();
        } catch (IOException e) {
            return null;
        }
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children)
                deleteTree(c);
        f.delete();
    }
}
