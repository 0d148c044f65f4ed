package tbhidden;

// Only a class loader of its own finds this class, as with an app's classes on a native thread.
public final class Hidden {
    private static int pings;

    public static synchronized void ping() { ++pings; }

    public static synchronized int pings() { return pings; }

    public static String hello(String s) { return "hidden:" + s; }
}
