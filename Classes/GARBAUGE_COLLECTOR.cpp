#include "GARBAUGE_COLLECTOR.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* GARBAUGE_COLLECTOR::scene()
{
    Scene* scene = Scene::create();
    if (GARBAUGE_COLLECTOR* layer = create())
        scene->addChild(layer);
    return scene;
}

GARBAUGE_COLLECTOR* GARBAUGE_COLLECTOR::create()
{
    GARBAUGE_COLLECTOR* layer = new GARBAUGE_COLLECTOR();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

GARBAUGE_COLLECTOR::~GARBAUGE_COLLECTOR() = default;

bool GARBAUGE_COLLECTOR::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 8, 550000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_GARBAUGE_COLLECTOR");
    return true;
}

void GARBAUGE_COLLECTOR::keyBackClicked()
{
    LevelFrame::backKey();
}

void GARBAUGE_COLLECTOR::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void GARBAUGE_COLLECTOR::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void GARBAUGE_COLLECTOR::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
