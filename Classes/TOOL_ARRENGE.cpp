#include "TOOL_ARRENGE.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* TOOL_ARRENGE::scene()
{
    Scene* scene = Scene::create();
    if (TOOL_ARRENGE* layer = create())
        scene->addChild(layer);
    return scene;
}

TOOL_ARRENGE* TOOL_ARRENGE::create()
{
    TOOL_ARRENGE* layer = new TOOL_ARRENGE();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TOOL_ARRENGE::~TOOL_ARRENGE() = default;

bool TOOL_ARRENGE::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 12, 450000, true);

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_TOOL_ARRENGE");
    return true;
}

void TOOL_ARRENGE::keyBackClicked()
{
    LevelFrame::backKey();
}

void TOOL_ARRENGE::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void TOOL_ARRENGE::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void TOOL_ARRENGE::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
