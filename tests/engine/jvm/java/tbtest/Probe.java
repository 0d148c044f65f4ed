package tbtest;

import java.lang.ref.WeakReference;
import java.util.ArrayList;
import java.util.List;

// What the native side called, for the bridge's tests to read back.
public final class Probe {
    private static final List<String> calls = new ArrayList<>();
    private static final List<WeakReference<Object>> handedOut = new ArrayList<>();

    public static synchronized void ping() { calls.add("ping"); }

    public static synchronized void text(String s) { calls.add("text:" + s); }

    public static synchronized void mixed(String s, int i, boolean b, float f, long j, double d) {
        calls.add("mixed:" + s + "," + i + "," + b + "," + f + "," + j + "," + d);
    }

    public static synchronized Probe instance() {
        Probe p = new Probe();
        handedOut.add(new WeakReference<>(p));
        return p;
    }

    public static synchronized String language() { return "fr"; }

    public static synchronized String echo(String s) {
        handedOut.add(new WeakReference<>(s));
        return s;
    }

    public static String nothing() { return null; }

    public static Object notAString() { return Integer.valueOf(3); }

    public static void boom() { throw new IllegalStateException("boom"); }

    // Read by the tests.
    public static synchronized String takeCalls() {
        String all = String.join("|", calls);
        calls.clear();
        return all;
    }

    // How many objects handed to native code are still reachable after collecting garbage:
    // leaked local references keep them alive.
    public static int aliveAfterGc() throws InterruptedException {
        for (int i = 0; i < 5; ++i) {
            System.gc();
            Thread.sleep(20);
        }
        synchronized (Probe.class) {
            int alive = 0;
            for (WeakReference<Object> r : handedOut) if (r.get() != null) ++alive;
            handedOut.clear();
            return alive;
        }
    }

    public static ClassLoader loaderFor(String dir) throws Exception {
        return new java.net.URLClassLoader(new java.net.URL[] {new java.io.File(dir).toURI().toURL()});
    }
}
