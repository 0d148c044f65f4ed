#include "EATING_PHASE.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* EATING_PHASE::scene()
{
    Scene* scene = Scene::create();
    if (EATING_PHASE* layer = create())
        scene->addChild(layer);
    return scene;
}

EATING_PHASE* EATING_PHASE::create()
{
    EATING_PHASE* layer = new EATING_PHASE();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

EATING_PHASE::~EATING_PHASE()
{
    // call_setting is not owning: it must not outlive this layer's overlay.
    if (call_setting == setting_overlay)
        call_setting = nullptr;
}

bool EATING_PHASE::init()
{
    if (!Layer::init())
        return false;
    setting_overlay = LevelFrame::addCommonFrame(this, 3, 4500, true);
    call_setting = setting_overlay;

    // ---- level content: set-up step 6 onward goes here ----

    LevelFrame::finishSetUp(this, "Tindlebrook_EATING_PHASE");
    return true;
}

void EATING_PHASE::keyBackClicked()
{
    LevelFrame::backKey();
}

void EATING_PHASE::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void EATING_PHASE::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void EATING_PHASE::Redirect_Scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
