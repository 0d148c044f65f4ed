package com.quorrin.Tindlebrook;

import org.tindlebrook.engine.EngineActivity;

/** The extended engine activity without its interstitial advertisement. */
public class TindlebrookActivity extends EngineActivity {
}
