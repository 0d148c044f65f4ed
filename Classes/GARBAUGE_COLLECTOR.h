// Level 8: sort the garbage into five bins.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class GARBAUGE_COLLECTOR : public engine::Layer {
public:
    // A new scene holding one new layer of level 8 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static GARBAUGE_COLLECTOR* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // One-shot end of the level: the level map through a 0.5 s fade.
    void go_to_next_phase();

    // Level content: the level's own steps go here, in the order they run.

protected:
    GARBAUGE_COLLECTOR() = default;
    ~GARBAUGE_COLLECTOR() override;

private:
    // Level content: the level's state members go here.
};
