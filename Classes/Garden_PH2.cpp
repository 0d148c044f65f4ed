#include "Garden_PH2.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* Garden_PH2::scene()
{
    Scene* scene = Scene::create();
    if (Garden_PH2* layer = create())
        scene->addChild(layer);
    return scene;
}

Garden_PH2* Garden_PH2::create()
{
    Garden_PH2* layer = new Garden_PH2();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Garden_PH2::~Garden_PH2() = default;

bool Garden_PH2::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 2, 4500, true);
    setAccelerometerEnabled(true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH2");
    return true;
}

void Garden_PH2::keyBackClicked()
{
    LevelFrame::backKey();
}

void Garden_PH2::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void Garden_PH2::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void Garden_PH2::ReplaceScene()
{
    LevelFrame::goToLevelMap(0.0f);
}
