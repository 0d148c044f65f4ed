// What the level classes share: the common set-up steps, the banner squeeze, the back key and
// the way back to the level map. Every helper here runs on the frame-loop thread.
#pragma once

#include "GoogleAnalytics.h"

namespace engine {
class Layer;
class Node;
class Scene;
}

class Setting_Button;

class LevelFrame {
public:
    // Tag of the settings overlay in every level.
    static constexpr int kOverlayTag = 900;
    // Banner squeeze: the length of the animated change, in seconds.
    static constexpr float kBannerSeconds = 0.5f;
    // Fades to the level map: the back key's and the ordinary one.
    static constexpr float kBackKeyFade = 1.0f;
    static constexpr float kLevelEndFade = 0.5f;

    // Common set-up steps 2 to 5 of a level: writes Which_level (not when whichLevel < 0, the
    // oven), switches the host's pop-up off and hides its "more" button, enables the back key
    // and, when enableTouches, the layer's touches, and adds a new settings overlay at
    // overlayZ with tag 900. Returns the overlay (owned by the layer), or null when its set-up
    // failed (logged; the level goes on without one).
    static Setting_Button* addCommonFrame(engine::Layer* layer, int whichLevel, int overlayZ,
                                          bool enableTouches);

    // Common set-up steps 7 and 8: schedules L::ScaleMyView every frame, calls
    // L::ScaleMyView_Init() once, and reports the analytics screen (none when screen is null).
    template <class L>
    static void finishSetUp(L* layer, const char* screen)
    {
        layer->schedule(&L::ScaleMyView, 0.0f);
        layer->ScaleMyView_Init();
        if (screen)
            GoogleAnalytics::sendScreen(screen);
    }

    // The voice gate of a level's sound_APPRECIATION: false while gate is closed (the line is
    // dropped, not delayed); else closes it, asks for L::enable_appreciation once after
    // reopenSeconds, and returns true.
    template <class L>
    static bool passVoiceGate(L* layer, bool& gate, float reopenSeconds)
    {
        if (!gate)
            return false;
        gate = false;
        layer->scheduleOnce(&L::enable_appreciation, reopenSeconds);
        return true;
    }

    // The banner room applied at once: anchor at the bottom centre when ScalePixels is
    // negative, else the top centre; vertical scale |ScalePixels| / 100; clears the flag.
    static void bannerInit(engine::Node* layer);
    // Per frame: nothing unless a new room waits; then the same anchor and a 0.5 s scale
    // action to (1, |ScalePixels| / 100), and the flag is cleared.
    static void bannerAnimate(engine::Node* layer);

    // The back key of every level: stops all effects, plays the click, and replaces the
    // running scene with the level map through a 1.0 s fade.
    static void backKey();
    // Replaces the running scene with a new level map through a fade of fadeSeconds, or a plain
    // replace when fadeSeconds is 0. Does nothing while a fade runs (see canLeave).
    static void goToLevelMap(float fadeSeconds);
    // The menu button's way out: stops all effects, clicks, then goToLevelMap(fadeSeconds).
    static void leaveWithClick(float fadeSeconds);
    // False while a fade runs: the first scene change wins, and a later one must not even build
    // its scene (a set-up talks to the host and writes the globals).
    static bool canLeave();

    // True while the node's screen is on its way out: a scene change waits for the end of this
    // frame, or a fade is taking the screen away. Such a screen leaves the host's controls and
    // a new banner room to the screen that comes next.
    static bool isLeaving(const engine::Node* node);

    // Shows or hides the layer's child with tag 900 (levels hide it while a finger drags).
    static void setOverlayVisible(engine::Node* layer, bool visible);

private:
    static void replaceWith(engine::Scene* map, float fadeSeconds);
};
