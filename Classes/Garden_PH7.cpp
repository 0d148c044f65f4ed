#include "Garden_PH7.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* Garden_PH7::scene()
{
    Scene* scene = Scene::create();
    if (Garden_PH7* layer = create())
        scene->addChild(layer);
    return scene;
}

Garden_PH7* Garden_PH7::create()
{
    Garden_PH7* layer = new Garden_PH7();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Garden_PH7::~Garden_PH7() = default;

bool Garden_PH7::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 7, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH7");
    return true;
}

void Garden_PH7::keyBackClicked()
{
    LevelFrame::backKey();
}

void Garden_PH7::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void Garden_PH7::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void Garden_PH7::GameComplete()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
