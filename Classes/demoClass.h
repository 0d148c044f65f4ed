// The native half of the host bridge: fire-and-forget calls into the host's Java side.
// Frame-loop thread only. A host without the class or method does nothing, silently.
#pragma once

class demoClass {
public:
    // The host's home-screen promotion pop-up on (mainScreenTrue) or off (mainScreenFalse).
    static void ZULPromotion_ShowHomeScreenPopup(bool show);
    // The host's cross-promotion "more" button (showMore / hideMore).
    static void ZULPromotion_ShowMoreButton();
    static void ZULPromotion_HideMoreButton();
    // An interstitial advertisement (the extended engine activity's showInterstitialAd).
    static void ShowFullScreenAd();
    // Tells the host the game language, as decimal text (call_multilang).
    static void My_LanguageCodeIs(int language);
    // The title's exit request: the host activity's getInstance; the host decides what follows.
    static void getInstance();

    // Class path and result signature of the host activity's static methods.
    static const char* const HostActivity;
    static const char* const HostActivitySignature;
};
