#include "Garden_PH100.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* Garden_PH100::scene()
{
    Scene* scene = Scene::create();
    if (Garden_PH100* layer = create())
        scene->addChild(layer);
    return scene;
}

Garden_PH100* Garden_PH100::create()
{
    Garden_PH100* layer = new Garden_PH100();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Garden_PH100::~Garden_PH100() = default;

bool Garden_PH100::init()
{
    if (!Layer::init())
        return false;
    // Touches wait for Touch_On.
    LevelFrame::addCommonFrame(this, 10, 450000, false);
    scheduleOnce(&Garden_PH100::Touch_On, 4.0f);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH100");
    return true;
}

void Garden_PH100::keyBackClicked()
{
    LevelFrame::backKey();
}

void Garden_PH100::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void Garden_PH100::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void Garden_PH100::Touch_On()
{
    setTouchEnabled(true);
}

void Garden_PH100::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
