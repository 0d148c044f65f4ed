// The application delegate the engine drives: launch, background and foreground steps, and the
// rule that picks the game language.
#pragma once

#include <string>

#include "engine/application.h"

class GameApplication : public engine::Application {
public:
    // One per process, made by the host glue on the first renderer start.
    GameApplication();
    ~GameApplication() override;

    // Launch: view, tracker id, 1024 x 768 exact fit, 60 fps, the splash, depth test off, the
    // language (rule below) reported to the host. Always true.
    bool applicationDidFinishLaunching() override;
    // Background: frame loop stopped, music and all effects paused.
    void applicationDidEnterBackground() override;
    // Foreground: frame loop restarted; music and effects resumed only when `music` is on.
    void applicationWillEnterForeground() override;

    // The device language as a game language number: "zh" 0, "fr" 1, "de" 2, "es" 3, "ru" 4,
    // "ko" 5, "ja" 6, "nl" 7, "ar" 8, "hi" 9, anything else 10. The launch step uses the first,
    // the title the second; both ask the host.
    static int getCurrentLanguageID();
    static int getCurrentLanguage();
    // The table above for one code (compared exactly).
    static int languageIdForCode(const std::string& code);

    // The game language rule: the stored choice ("IsLocalAppLanguage" true and
    // "MyMultiLanguageID" in 0..10), else deviceLanguage. storedChoice (optional) tells which.
    static int languageByRule(int deviceLanguage, bool* storedChoice = nullptr);

    // Asks the host for an interstitial advertisement.
    static void ShowFullScreenAd();

    // Where the device language code comes from (the host glue sets it; none answers "").
    static void setDeviceLanguageSource(std::string (*source)());
};
