// Level 4: tractor, helicopter and harvester on a scrolling field two screens wide.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class Setting_Button;

class View_4 : public engine::Layer {
public:
    // A new scene holding one new layer of level 4 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static View_4* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_scene();

    // Level content: the level's own steps go here, in the order they run.

protected:
    View_4() = default;
    ~View_4() override;

private:
    // The settings overlay (a child, tag 900), also kept in a shared global.
    Setting_Button* setting_overlay = nullptr;
    // Level content: the level's state members go here.
};
