package org.tindlebrook.engine;

/** The engine's activity; the game extends it. Here it holds no window, only the class path. */
public class EngineActivity {
    protected EngineActivity() {}
}
