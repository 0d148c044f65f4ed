// The game's shared globals: the only state that outlives a screen.
// All of them live on the frame-loop thread. The banner pair (ScalePixels,
// IsScaleWithAnimation) is written only by the loop too: the host's thread hands
// its values over through the host glue, which applies them at the start of a frame.
#pragma once

class LanguageSelection;
class Setting_Button;

// Background music wanted (the title's radio button, the settings overlay's sound button).
extern bool music;
// The game language 0..10 (0 Chinese ... 9 Hindi, 10 English).
extern int LanguageID;
// Room the host's banner leaves to the game, in percent of the screen height;
// negative: the banner is at the top. Never 0, always within [-100, 100].
extern float ScalePixels;
// A new ScalePixels waits to be applied by the screen on view.
extern bool IsScaleWithAnimation;
// The screen now shown: 0 title, 13 level map, 1..12 inside that level, -999 before the title.
extern int Which_level;
// 1 while a language overlay is open over the title or the level map.
extern int isOpenMultiLanguage;
// Not owning: the overlay last opened over the title (multi) / the level map (multi2).
extern LanguageSelection* multi;
extern LanguageSelection* multi2;
// State of the settings overlay on screen: 1 pop-up closed, 0 open, -1 none yet.
extern int setting_btn_tag;
// 1 after a visit to the title: level 1 shows its hints on its next start.
extern int reset_home;
// Not owning: where levels 3, 4 and 9 keep their settings overlay.
extern Setting_Button* call_setting;
extern Setting_Button* call_setting1;
extern Setting_Button* call_setting_juice;

// Tests only: puts every global above back to its initial value.
void resetGlobals();
