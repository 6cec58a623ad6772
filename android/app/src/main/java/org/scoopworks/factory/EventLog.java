package org.scoopworks.factory;

/** Receives the game's "logEvent" texts, e.g. {"type":level,"level":12}, as they are. */
public interface EventLog {
    void logEvent(String json);
}
