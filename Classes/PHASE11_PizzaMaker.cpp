#include "PHASE11_PizzaMaker.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* PHASE11_PizzaMaker::scene()
{
    Scene* scene = Scene::create();
    if (PHASE11_PizzaMaker* layer = create())
        scene->addChild(layer);
    return scene;
}

PHASE11_PizzaMaker* PHASE11_PizzaMaker::create()
{
    PHASE11_PizzaMaker* layer = new PHASE11_PizzaMaker();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

PHASE11_PizzaMaker::~PHASE11_PizzaMaker() = default;

bool PHASE11_PizzaMaker::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 11, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_PHASE11_PizzaMaker");
    return true;
}

void PHASE11_PizzaMaker::keyBackClicked()
{
    LevelFrame::backKey();
}

void PHASE11_PizzaMaker::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void PHASE11_PizzaMaker::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}
