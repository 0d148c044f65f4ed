#include "FERTILISER_PHASE.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* FERTILISER_PHASE::scene()
{
    Scene* scene = Scene::create();
    if (FERTILISER_PHASE* layer = create())
        scene->addChild(layer);
    return scene;
}

FERTILISER_PHASE* FERTILISER_PHASE::create()
{
    FERTILISER_PHASE* layer = new FERTILISER_PHASE();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

FERTILISER_PHASE::~FERTILISER_PHASE() = default;

bool FERTILISER_PHASE::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 5, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_FERTILISER_PHASE");
    return true;
}

void FERTILISER_PHASE::keyBackClicked()
{
    LevelFrame::backKey();
}

void FERTILISER_PHASE::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void FERTILISER_PHASE::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}
