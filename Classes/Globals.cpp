/*
 * Defines the shared globals with their start values and can put those same values back between
 * tests.
 */
#include "Globals.h"

bool music = true;
int LanguageID = 0;
float ScalePixels = 100.0f;
bool IsScaleWithAnimation = false;
int Which_level = -999;
int isOpenMultiLanguage = 0;
LanguageSelection* multi = nullptr;
LanguageSelection* multi2 = nullptr;
int setting_btn_tag = -1;
int reset_home = 0;
Setting_Button* call_setting = nullptr;
Setting_Button* call_setting1 = nullptr;
Setting_Button* call_setting_juice = nullptr;

// These assignments mirror the initialisers above; a global added there needs a line here too.
void resetGlobals()
{
    music = true;
    LanguageID = 0;
    ScalePixels = 100.0f;
    IsScaleWithAnimation = false;
    Which_level = -999;
    isOpenMultiLanguage = 0;
    multi = nullptr;
    multi2 = nullptr;
    setting_btn_tag = -1;
    reset_home = 0;
    call_setting = nullptr;
    call_setting1 = nullptr;
    call_setting_juice = nullptr;
}
