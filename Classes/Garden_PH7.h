// Level 7: six strawberry pots from seed to harvest.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class Garden_PH7 : public engine::Layer {
public:
    // A new scene holding one new layer of level 7 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static Garden_PH7* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // One-shot end of the level: the level map through a 0.5 s fade.
    void GameComplete();

    // Level content: the level's own steps go here, in the order they run.

protected:
    Garden_PH7() = default;
    ~Garden_PH7() override;

private:
    // Level content: the level's state members go here.
};
