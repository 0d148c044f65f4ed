/*
 * Plays the baking scene as a timed sequence driven by two taps on one switch. Set-up slides the
 * pizza in and shuts the glass; the first tap starts a clock display and a timer that lights three
 * lights, and a tap after the third light opens the oven. oven_state and lights_on together decide
 * what a tap does. From the opening on, timers alone carry the scene: PlateIn swaps the oven for
 * the plate, then Redirect_Scene leaves for the level map.
 */
#include "PHASE11_HotPizza.h"

#include <string>
#include <vector>

#include "Globals.h"
#include "LevelFrame.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"

using namespace engine;

namespace {

// The pizza maker saves its cut-out under this same name in the writable folder; if the two names
// differ, loadPizza shows the stock picture.
const char* const kPizzaFile = "Image_Pizza.png";
const char* const kStockPizza = "phase11_no_Pizza_6.png";
const Vec2 kPizzaBelow(512, -246);
const Vec2 kPizzaInOven(512, 354);
const Vec2 kPeelBelow(512, -376);
const Vec2 kPeelUp(512, 224);
const Vec2 kGlassOpen(512, 754);
const Vec2 kGlassClosed(512, 354);

}  // namespace

PHASE11_HotPizza::~PHASE11_HotPizza() = default;

bool PHASE11_HotPizza::init()
{
    if (!Layer::init())
        return false;
    // The oven keeps Which_level at 11.
    LevelFrame::addCommonFrame(this, -1, 450000, true);

    background = SceneSupport::addSprite(this, "phase11_I-pad.png", Vec2(512, 384));
    // What goes into this group disappears with one setVisible in PlateIn. The pizza and the plate
    // are children of the layer instead, because they are needed after the oven is gone.
    oven_group = Layer::create();
    addChild(oven_group, 0);
    SceneSupport::addSprite(oven_group, "phase11_Main.png", Vec2(512, 384));
    plate_sprite = SceneSupport::addSprite(this, "phase11_Plate.png", Vec2(512, 384));
    plate_sprite->setScale(0.0f);
    peel = SceneSupport::addSprite(this, "phase11_woodSpoon.png", kPeelBelow);

    pizza_sprite = loadPizza();
    pizza_sprite->setPosition(kPizzaBelow);
    addChild(pizza_sprite, 0);

    front_line = SceneSupport::addSprite(this, "phase11_Line_Up.png", Vec2(512, 360));
    SceneSupport::addSprite(oven_group, "phase11_no_Back.png", Vec2(352, 597));
    SceneSupport::addSprite(oven_group, "phase11_no_0.png", Vec2(315, 597));
    SceneSupport::addSprite(oven_group, "phase11_no_0.png", Vec2(338, 597));
    SceneSupport::addSprite(oven_group, "phase11_no_Middle_Dot.png", Vec2(354, 594));
    tens_digit = SceneSupport::addSprite(oven_group, "phase11_no_0.png", Vec2(365, 597));
    units_digit = SceneSupport::addSprite(oven_group, "phase11_no_0.png", Vec2(388, 597));
    for (int k = 0; k < kLights; ++k)
        lights[k] = SceneSupport::addSprite(oven_group, "phase11_Still.png", Vec2(502.0f + 90.0f * k, 597));
    SceneSupport::addSprite(oven_group, "phase11_Back.png", Vec2(762, 597));
    switch_sprite = SceneSupport::addSprite(oven_group, "phase11_Red.png", Vec2(762, 597));
    glass_sprite = SceneSupport::addSprite(this, "phase11_Glass.png", kGlassOpen);
    hand_sprite = SceneSupport::addSprite(oven_group, "COMMON_HAND_HINT.png", Vec2(802, 557), 2);
    hand_sprite->setScale(0.6f);
    hand_sprite->setVisible(false);

    // The pizza slides in on the peel and the door closes behind it.
    pizza_sprite->runAction(MoveTo::create(0.5f, kPizzaInOven));
    peel->runAction(Sequence::create(MoveTo::create(0.5f, kPeelUp), MoveTo::create(0.5f, kPeelBelow)));
    // The glass waits until the pizza has arrived at 0.5 s and is shut at 1.0 s, the moment the
    // peel is back below.
    glass_sprite->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, kGlassClosed)));

    // The hand hops on the switch for as long as the scene lasts.
    hand_sprite->runAction(Repeat::create(
        EaseBackInOut::create(JumpBy::create(1.0f, Vec2(0, 0), 10.0f, 1)), 4294967295u));
    hand_sprite->runAction(Sequence::create(DelayTime::create(1.1f), Show::create()));

    Audio::get().playEffect("phase11_Oven open.mp3");
    scheduleOnce(&PHASE11_HotPizza::Start_Sound_Played, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE11_HotPizza");
    return true;
}

std::vector<std::string> PHASE11_HotPizza::setUpPictures()
{
    // This list has to follow the pictures init uses; those set later in play, such as the green
    // switch, are not in it.
    std::vector<std::string> names = Setting_Button::setUpPictures();
    for (const char* name : {"phase11_I-pad.png", "phase11_Main.png", "phase11_Plate.png", "phase11_woodSpoon.png",
                             "phase11_Line_Up.png", "phase11_no_Back.png", "phase11_no_0.png",
                             "phase11_no_Middle_Dot.png", "phase11_Still.png", "phase11_Back.png", "phase11_Red.png",
                             "phase11_Glass.png", "COMMON_HAND_HINT.png"})
        names.push_back(name);
    return names;
}

// Makes the pizza sprite without adding it to the layer, and sets saved_pizza to tell which
// picture it got. A file that is missing or does not decode, or a texture that cannot be made,
// ends in the stock picture.
Sprite* PHASE11_HotPizza::loadPizza()
{
    // An earlier pizza must not come back from the cache.
    TextureCache::get().removeAllTextures();

    const std::string path = FileUtils::get().writablePath() + kPizzaFile;
    Image picture;
    // The file holds the colours already multiplied by the mask's alpha, as drawn.
    if (picture.initWithFile(path)) {
        picture.setPremultiplied(true);
        RefPtr<Texture2D> texture(new Texture2D());
        texture->release();  // RefPtr took its own reference
        if (texture->initWithImage(picture, path)) {
            Sprite* pizza = Sprite::createWithTexture(texture.get());
            pizza->setScale(0.7f, 1.0f);
            saved_pizza = true;
            return pizza;
        }
    }
    logTag(LogPriority::Warn, "game", "%s cannot be read: the oven bakes the stock pizza", kPizzaFile);
    Sprite* stock = Sprite::create(kStockPizza);
    stock->setScale(0.9f);
    saved_pizza = false;
    return stock;
}

void PHASE11_HotPizza::Start_Sound_Played()
{
    Audio::get().playEffect("put it in the oven.mp3");
}

void PHASE11_HotPizza::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    touch_point = touches.front()->getLocation();
    // The switch lies in the oven group, which stays at the layer's origin.
    const bool onSwitch = switch_sprite->getBoundingBox().containsPoint(touch_point);
    // lights_on above 2 means all three lights are on, so taps in the 15 s of baking do nothing.
    // After openOven the state matches neither test, and further taps are ignored.
    if (onSwitch && oven_state == kOvenBaking && lights_on > 2)
        openOven();
    if (onSwitch && oven_state == kOvenWaiting)
        switchOn();
}

// Runs once, because the state leaves kOvenWaiting here and nothing sets it back. The lights come
// on 5, 10 and 15 s after this tap.
void PHASE11_HotPizza::switchOn()
{
    Audio::get().playEffect("phase11_Oven on off.mp3");
    oven_state = kOvenBaking;
    switch_sprite->setTexture("phase11_Green.png");
    switch_sprite->runAction(Sequence::create(ScaleTo::create(0.1f, 0.9f), ScaleTo::create(0.1f, 1.0f)));
    hand_sprite->setVisible(false);

    // Three calls in all: the first after 5 s, then two more 5 s apart.
    schedule(&PHASE11_HotPizza::Progress, 5.0f, kLights - 1, 5.0f);

    const std::vector<std::string> units = {
        "phase11_no_1.png", "phase11_no_2.png", "phase11_no_3.png", "phase11_no_4.png",
        "phase11_no_5.png", "phase11_no_6.png", "phase11_no_7.png", "phase11_no_8.png",
        "phase11_no_9.png", "phase11_no_0.png", "phase11_no_1.png", "phase11_no_2.png",
        "phase11_no_3.png", "phase11_no_4.png", "phase11_no_5.png"};
    units_digit->runAction(Animate::create(Animation::createWithFiles(units, 1.0f)));

    // Nine frames of 0 and then a 1, at one second a frame like the units: the tenth frames fall
    // together and the display goes from 09 to 10.
    std::vector<std::string> tens(9, "phase11_no_0.png");
    tens.push_back("phase11_no_1.png");
    tens_digit->runAction(Animate::create(Animation::createWithFiles(tens, 1.0f)));
    tens_digit->runAction(Sequence::create(DelayTime::create(0.9f), MoveBy::create(0.01f, Vec2(3, 0))));
}

void PHASE11_HotPizza::Progress()
{
    // The timer gives three calls; a stray fourth must not light a light that is not there.
    if (lights_on >= kLights)
        return;
    lights[lights_on]->setTexture("phase11_On.png");
    ++lights_on;
    if (lights_on == 2) {
        // The steam is a child of the pizza, placed in the pizza's own coordinates, so it travels
        // along when the pizza leaves the oven.
        ParticleSystem* steam = ParticleSystem::create("vapor_particles.plist");
        const Size size = pizza_sprite->getContentSize();
        steam->setPosition(Vec2(size.width / 2, size.height / 2));
        steam->setScale(1.0f);
        pizza_sprite->addChild(steam, 30);
        Audio::get().playEffect("wait for some time.mp3");
    }
    // The hand returns at the moment the switch starts to accept the opening tap.
    if (lights_on == 3)
        hand_sprite->setVisible(true);
}

// The moves are timed against each other: glass and peel go up until 0.5 s, pizza and peel go down
// until 1.0 s, and both come up again until 1.5 s. PlateIn fires at 1.0 s, when the pizza is below
// the screen, so the oven gives way to the plate while the pizza is out of sight.
void PHASE11_HotPizza::openOven()
{
    hand_sprite->setVisible(false);
    Audio::get().playEffect("phase11_Oven open.mp3");
    glass_sprite->runAction(MoveTo::create(0.5f, kGlassOpen));
    pizza_sprite->runAction(Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, kPizzaBelow),
                                             MoveTo::create(0.5f, kPizzaInOven)));
    peel->runAction(Sequence::create(MoveTo::create(0.5f, kPeelUp), MoveTo::create(0.5f, kPeelBelow),
                                     MoveTo::create(0.5f, kPeelUp), MoveTo::create(0.5f, kPeelBelow)));
    oven_state = kOvenOpened;
    scheduleOnce(&PHASE11_HotPizza::PlateIn, 1.0f);
}

// The front line and the glass lie outside the group and are hidden one by one. The pizza then
// rises onto the plate with the steps openOven has already queued.
void PHASE11_HotPizza::PlateIn()
{
    Audio::get().playEffect("Partical_small.mp3");
    SceneSupport::addBurst(this, "puzzleSuccess.plist", Vec2(512, 384), 16);
    oven_group->setVisible(false);
    front_line->setVisible(false);
    glass_sprite->setVisible(false);
    plate_sprite->setScale(1.0f);
    Audio::get().playEffect("hey your pizza is ready now.mp3");
    scheduleOnce(&PHASE11_HotPizza::Redirect_Scene, 3.0f);
}

void PHASE11_HotPizza::touchesMoved(const TouchSet& touches)
{
    if (!touches.empty())
        touch_point = touches.front()->getLocation();
}

void PHASE11_HotPizza::touchesEnded(const TouchSet& touches)
{
    if (!touches.empty())
        touch_point = touches.front()->getLocation();
}

void PHASE11_HotPizza::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
