#include "PHASE6_GardenSeed.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* PHASE6_GardenSeed::scene()
{
    Scene* scene = Scene::create();
    if (PHASE6_GardenSeed* layer = create())
        scene->addChild(layer);
    return scene;
}

PHASE6_GardenSeed* PHASE6_GardenSeed::create()
{
    PHASE6_GardenSeed* layer = new PHASE6_GardenSeed();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PHASE6_GardenSeed::~PHASE6_GardenSeed() = default;

bool PHASE6_GardenSeed::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 6, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE6_GardenSeed");
    return true;
}

void PHASE6_GardenSeed::keyBackClicked()
{
    LevelFrame::backKey();
}

void PHASE6_GardenSeed::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void PHASE6_GardenSeed::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void PHASE6_GardenSeed::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
