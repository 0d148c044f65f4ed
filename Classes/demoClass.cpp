/*
 * Turns the game's requests into static Java calls on the host activity. Promotion and exit
 * requests share one helper for methods that return the activity, the language goes out through a
 * void call, and the interstitial is passed on to GameApplication.
 */
#include "demoClass.h"

#include <string>

#include "GameApplication.h"
#include "engine/jni_bridge.h"

const char* const demoClass::HostActivity = "com/quorrin/Tindlebrook/Tindlebrook";
// The result type repeats the class path above, so the two strings must change together.
const char* const demoClass::HostActivitySignature = "()Lcom/quorrin/Tindlebrook/Tindlebrook;";

namespace {

// The promotion calls return the activity, which nobody uses; the bridge drops the reference.
void callActivity(const char* method)
{
    engine::jni::callStaticObject(demoClass::HostActivity, method, demoClass::HostActivitySignature);
}

}  // namespace

void demoClass::ZULPromotion_ShowHomeScreenPopup(bool show)
{
    callActivity(show ? "mainScreenTrue" : "mainScreenFalse");
}

void demoClass::ZULPromotion_ShowMoreButton()
{
    callActivity("showMore");
}

void demoClass::ZULPromotion_HideMoreButton()
{
    callActivity("hideMore");
}

void demoClass::ShowFullScreenAd()
{
    GameApplication::ShowFullScreenAd();
}

void demoClass::My_LanguageCodeIs(int language)
{
    engine::jni::callStaticVoid(HostActivity, "call_multilang", "(Ljava/lang/String;)V",
                                {std::to_string(language)});
}

void demoClass::getInstance()
{
    callActivity("getInstance");
}
