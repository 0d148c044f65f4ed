package org.tindlebrook.engine;

import java.util.ArrayList;
import java.util.List;

/**
 * What the library asked of the host, in order: each entry "Class method args".
 * The host classes append here so a test can read every call across classes.
 */
public final class CallLog {
    private static final List<String> entries = new ArrayList<>();

    private CallLog() {}

    /** Appends "cls method args" (args may be empty). Safe from any thread. */
    public static synchronized void record(String cls, String method, String args) {
        entries.add(args.isEmpty() ? cls + " " + method : cls + " " + method + " " + args);
    }

    /** A copy of every entry since the last clear. */
    public static synchronized String[] snapshot() {
        return entries.toArray(new String[0]);
    }

    /** Forgets every entry. */
    public static synchronized void clear() {
        entries.clear();
    }
}
