#include "Juice_maker.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* Juice_maker::scene()
{
    Scene* scene = Scene::create();
    if (Juice_maker* layer = create())
        scene->addChild(layer);
    return scene;
}

Juice_maker* Juice_maker::create()
{
    Juice_maker* layer = new Juice_maker();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Juice_maker::~Juice_maker()
{
    // call_setting_juice is not owning: it must not outlive this layer's overlay.
    if (call_setting_juice == setting_overlay)
        call_setting_juice = nullptr;
}

bool Juice_maker::init()
{
    if (!Layer::init())
        return false;
    setting_overlay = LevelFrame::addCommonFrame(this, 9, 110000, true);
    call_setting_juice = setting_overlay;

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_Juice_maker");
    return true;
}

void Juice_maker::keyBackClicked()
{
    LevelFrame::backKey();
}

void Juice_maker::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void Juice_maker::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void Juice_maker::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
