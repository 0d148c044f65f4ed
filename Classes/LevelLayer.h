// What every level screen answers the same way: the back key and the banner squeeze. A level
// class derives from LevelLayer<Itself> instead of ScreenLayer<Itself> (and still befriends
// MadeLayer<Itself>). Every call belongs to the frame-loop thread.
#pragma once

#include "LevelFrame.h"
#include "ScreenLayer.h"

template <class L>
class LevelLayer : public ScreenLayer<L> {
public:
    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override { LevelFrame::backKey(); }

    // The banner squeeze: at once on set-up, animated when the host reports a new room
    // (LevelFrame::finishSetUp schedules it every frame).
    void ScaleMyView_Init() { LevelFrame::bannerInit(this); }
    void ScaleMyView(float) { LevelFrame::bannerAnimate(this); }

protected:
    LevelLayer() = default;
    ~LevelLayer() override = default;
};
