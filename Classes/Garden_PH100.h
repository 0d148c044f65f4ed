// Level 10: help a spider spin its web, feed a caterpillar and hatch a butterfly.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class Garden_PH100 : public engine::Layer {
public:
    // A new scene holding one new layer of level 10 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static Garden_PH100* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // 4.0 s after set-up: the touches come on.
    void Touch_On();

    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_Scene();

    // Level content: the level's own steps go here, in the order they run.

protected:
    Garden_PH100() = default;
    ~Garden_PH100() override;

private:
    // Level content: the level's state members go here.
};
