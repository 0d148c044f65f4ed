/*
 * Shows one stretched picture, then on a timer starts the looping music and hands over to the
 * title scene.
 */
#include "SplashScreen.h"

#include "HelloWorld.h"
#include "demoClass.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/scene.h"
#include "engine/sprite.h"

bool SplashScreen::init()
{
    if (!engine::Layer::init()) {
        return false;
    }
    setTouchEnabled(true);

    const engine::Size win = engine::Director::get().getWinSize();
    picture = engine::Sprite::create("Splash_ipad_landscape@Normal.png");
    picture->setPosition(win.width / 2, win.height / 2);
    // Each axis is scaled on its own against a 1024 x 768 design, so the picture fills any window:
    // 2048 x 1536 gives 2 and 2, while 2048 x 768 gives 2 and 1.
    picture->setScaleX(win.width / 1024.0f);
    picture->setScaleY(win.height / 768.0f);
    addChild(picture);

    scheduleOnce(&SplashScreen::RunMyScene, 2.0f);
    return true;
}

void SplashScreen::RunMyScene()
{
    demoClass::ZULPromotion_ShowMoreButton();
    // The one place the music starts, whatever `music` says; it is only paused from now on.
    auto& audio = engine::Audio::get();
    // The track must be playing before later screens pause or resume it.
    audio.playBackgroundMusic("LEVEL SCREEN.mp3", true);
    audio.setBackgroundMusicVolume(0.2f);
    audio.setEffectsVolume(1.0f);
    engine::Director::get().replaceScene(HelloWorld::scene());
}

void SplashScreen::touchesBegan(const engine::TouchSet&) {}
void SplashScreen::touchesMoved(const engine::TouchSet&) {}
void SplashScreen::touchesEnded(const engine::TouchSet&) {}
