package org.scoopworks.factory.sdk;

/** The SDK side's own diagnostics (logcat on a device). */
public interface AdLog {
    void info(String message);

    void warn(String message);
}
