// Level 5: feed vegetable waste to the compost bugs and carry the manure (free play).
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class FERTILISER_PHASE : public engine::Layer {
public:
    // A new scene holding one new layer of level 5 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static FERTILISER_PHASE* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // Level content: the level's own steps go here, in the order they run.

protected:
    FERTILISER_PHASE() = default;
    ~FERTILISER_PHASE() override;

private:
    // Level content: the level's state members go here.
};
