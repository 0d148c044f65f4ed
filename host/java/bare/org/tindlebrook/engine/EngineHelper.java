package org.tindlebrook.engine;

/** A device helper that cannot tell the language. */
public final class EngineHelper {
    private EngineHelper() {}
}
