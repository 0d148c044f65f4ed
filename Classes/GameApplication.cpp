#include "GameApplication.h"

#include "Globals.h"
#include "GoogleAnalytics.h"
#include "PHASE11_PizzaMaker.h"
#include "SplashScreen.h"
#include "demoClass.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/files.h"
#include "engine/gl_view.h"
#include "engine/jni_bridge.h"
#include "engine/storage.h"

namespace {

// Has to be set before launch for the device language to count; while it is null the code is an
// empty string, which maps to 10.
std::string (*gLanguageSource)() = nullptr;

// Set by the build (-DTB_TRACKER_ID=...); an empty one means no analytics.
const char* const kTrackerId = TB_TRACKER_ID;

}  // namespace

GameApplication::GameApplication() = default;

GameApplication::~GameApplication() = default;

bool GameApplication::applicationDidFinishLaunching()
{
    engine::Director& director = engine::Director::get();
    director.setGLView(engine::GLView::current());
    GoogleAnalytics::setTrackerWithTrackingId(kTrackerId);
    director.setDesignResolutionSize(1024.0f, 768.0f);
    if (engine::GLView* view = director.getGLView()) {
        view->setDesignResolution(1024.0f, 768.0f);
    }
    director.setAnimationInterval(1.0 / 60.0);
    director.runWithScene(SplashScreen::scene());
    director.setDepthTest(false);
    // Writes of the pizza pictures killed in an earlier run left their temporary files; no write
    // of this run is under way yet. (The store clears its own on its first read, just below.)
    engine::FileUtils::get().removeStaleTemporaries(PHASE11_PizzaMaker::writtenFiles());
    LanguageID = languageByRule(getCurrentLanguageID());
    demoClass::My_LanguageCodeIs(LanguageID);
    return true;
}

void GameApplication::applicationDidEnterBackground()
{
    engine::Director::get().stopAnimation();
    engine::Audio::get().pauseBackgroundMusic();
    engine::Audio::get().pauseAllEffects();
}

void GameApplication::applicationWillEnterForeground()
{
    engine::Director::get().startAnimation();
    if (music) {
        engine::Audio::get().resumeBackgroundMusic();
        engine::Audio::get().resumeAllEffects();
    }
}

int GameApplication::languageIdForCode(const std::string& code)
{
    static const char* const kCodes[] = {"zh", "fr", "de", "es", "ru", "ko", "ja", "nl", "ar", "hi"};
    // The bound, the fallback of 10 and the 0 to 10 check in languageByRule go together: a further
    // code needs all three changed.
    for (int i = 0; i < 10; ++i) {
        if (code == kCodes[i]) {
            return i;
        }
    }
    return 10;
}

int GameApplication::getCurrentLanguageID()
{
    return languageIdForCode(gLanguageSource != nullptr ? gLanguageSource() : std::string());
}

int GameApplication::getCurrentLanguage()
{
    return getCurrentLanguageID();
}

// With device language 2, a stored 7 gives 7, while a stored 11 gives 2 and storedChoice false.
int GameApplication::languageByRule(int deviceLanguage, bool* storedChoice)
{
    engine::Storage& store = engine::Storage::get();
    bool stored = false;
    int language = deviceLanguage;
    if (store.getBool("IsLocalAppLanguage")) {
        // The store file is outside input: a number out of range counts as no choice.
        int picked = store.getInt("MyMultiLanguageID");
        if (picked >= 0 && picked <= 10) {
            language = picked;
            stored = true;
        }
    }
    if (storedChoice != nullptr) {
        *storedChoice = stored;
    }
    return language;
}

void GameApplication::ShowFullScreenAd()
{
    // The class, method name and "()V" (no arguments, no result) must match the Java side exactly,
    // as the lookup is by text at run time.
    engine::jni::callStaticVoid("com/quorrin/Tindlebrook/TindlebrookActivity", "showInterstitialAd", "()V");
}

void GameApplication::setDeviceLanguageSource(std::string (*source)())
{
    gLanguageSource = source;
}
