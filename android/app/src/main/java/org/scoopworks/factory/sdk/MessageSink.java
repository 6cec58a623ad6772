package org.scoopworks.factory.sdk;

/** Where the SDK's messages for the game go: the native bridge on a device. */
public interface MessageSink {
    void send(String json);
}
