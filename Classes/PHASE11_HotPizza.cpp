#include "PHASE11_HotPizza.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* PHASE11_HotPizza::scene()
{
    Scene* scene = Scene::create();
    if (PHASE11_HotPizza* layer = create())
        scene->addChild(layer);
    return scene;
}

PHASE11_HotPizza* PHASE11_HotPizza::create()
{
    PHASE11_HotPizza* layer = new PHASE11_HotPizza();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PHASE11_HotPizza::~PHASE11_HotPizza() = default;

bool PHASE11_HotPizza::init()
{
    if (!Layer::init())
        return false;
    // The oven keeps Which_level at 11.
    LevelFrame::addCommonFrame(this, -1, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE11_HotPizza");
    return true;
}

void PHASE11_HotPizza::keyBackClicked()
{
    LevelFrame::backKey();
}

void PHASE11_HotPizza::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void PHASE11_HotPizza::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void PHASE11_HotPizza::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
