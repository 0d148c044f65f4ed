#include "Growing_Phase.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Phase1_Hints.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* Growing_Phase::scene()
{
    Scene* scene = Scene::create();
    if (Growing_Phase* layer = create())
        scene->addChild(layer);
    return scene;
}

Growing_Phase* Growing_Phase::create()
{
    Growing_Phase* layer = new Growing_Phase();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

Growing_Phase::~Growing_Phase() = default;

bool Growing_Phase::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 1, 45000, true);
    // The hints show on the first visit after each visit to the title.
    if (reset_home == 1) {
        if (Phase1_Hints* hints = Phase1_Hints::create())
            addChild(hints, 1000);
    }
    reset_home = 0;

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_Growing_Phase");
    return true;
}

void Growing_Phase::keyBackClicked()
{
    LevelFrame::backKey();
}

void Growing_Phase::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void Growing_Phase::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}
