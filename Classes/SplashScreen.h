// The first scene of a run: one full-screen picture for two seconds.
#pragma once

#include "ScreenLayer.h"

namespace engine {
class Scene;
class Sprite;
}

class SplashScreen : public ScreenLayer<SplashScreen> {
public:
    // Set-up: the picture, and RunMyScene once after 2.0 s. Called once by create().
    bool init() override;

    // One-shot, 2.0 s after set-up: shows the host's "more" button, starts the music and
    // replaces the scene with the title, without a transition.
    void RunMyScene();

    // Touches are on but change nothing here.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

protected:
    friend class MadeLayer<SplashScreen>;
    SplashScreen() = default;
    ~SplashScreen() override = default;

private:
    engine::Sprite* picture = nullptr;
};
