package org.tindlebrook.engine;

/** Loads the game's native library, as the activity does when it starts. */
public final class LibraryLoader {
    private LibraryLoader() {}

    /** By name from java.library.path ("tindlebrook" for libtindlebrook.so). */
    public static void loadLibrary(String name) {
        System.loadLibrary(name);
    }

    /** By absolute path (tests load the library from the build tree). */
    public static void load(String path) {
        System.load(path);
    }
}
