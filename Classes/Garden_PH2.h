// Level 2: grow one strawberry plant from sand to picking, with tilt pouring.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class Garden_PH2 : public engine::Layer {
public:
    // A new scene holding one new layer of level 2 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static Garden_PH2* create();
    bool init() override;

    // Level content: the touch handlers and the tilt pouring (didAccelerate) go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // One-shot end of the level: the level map, plain replace (no transition).
    void ReplaceScene();

    // Level content: the level's own steps go here, in the order they run.

protected:
    Garden_PH2() = default;
    ~Garden_PH2() override;

private:
    // Level content: the level's state members go here.
};
