package com.quorrin.Tindlebrook;

import org.tindlebrook.engine.CallLog;
import org.tindlebrook.engine.EngineActivity;

/** The engine's activity as extended for this game: the interstitial advertisement. */
public class TindlebrookActivity extends EngineActivity {
    public static void showInterstitialAd() {
        CallLog.record("TindlebrookActivity", "showInterstitialAd", "");
    }
}
