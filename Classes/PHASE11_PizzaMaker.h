// Level 11, first scene: roll and top a pizza; its Next button opens the oven.
#pragma once

#include "engine/layer.h"

namespace engine {
class Scene;
}

class PHASE11_PizzaMaker : public engine::Layer {
public:
    // A new scene holding one new layer of level 11 (autoreleased); only the level map's
    // card enters it.
    static engine::Scene* scene();
    // The layer (autoreleased), or null when set-up fails.
    static PHASE11_PizzaMaker* create();
    bool init() override;

    // Level content: the per-frame update and the touch handlers go here.

    // Stops all effects, clicks, and returns to the level map through a 1.0 s fade.
    void keyBackClicked() override;

    // The banner squeeze: at once on set-up, animated when the host reports a new room.
    void ScaleMyView_Init();
    void ScaleMyView(float dt);

    // The Next button (level content) hands over to PHASE11_HotPizza::scene() at once, with
    // a plain replace; this scene has no end of its own.

    // Level content: the level's own steps go here, in the order they run.

protected:
    PHASE11_PizzaMaker() = default;
    ~PHASE11_PizzaMaker() override;

private:
    // Level content: the level's state members go here.
};
