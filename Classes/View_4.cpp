#include "View_4.h"

#include "Globals.h"
#include "LevelFrame.h"
#include "Setting_Button.h"
#include "engine/scene.h"

using namespace engine;

Scene* View_4::scene()
{
    Scene* scene = Scene::create();
    if (View_4* layer = create())
        scene->addChild(layer);
    return scene;
}

View_4* View_4::create()
{
    View_4* layer = new View_4();
    if (!layer->init()) {
        layer->release();
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

View_4::~View_4()
{
    // call_setting1 is not owning: it must not outlive this layer's overlay.
    if (call_setting1 == setting_overlay)
        call_setting1 = nullptr;
}

bool View_4::init()
{
    if (!Layer::init())
        return false;
    setting_overlay = LevelFrame::addCommonFrame(this, 4, 450000, true);
    call_setting1 = setting_overlay;

    // ---- level content: set-up step 6 onward goes here ----

    // This level reports no analytics screen.
    LevelFrame::finishSetUp(this, nullptr);
    return true;
}

void View_4::keyBackClicked()
{
    LevelFrame::backKey();
}

void View_4::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

void View_4::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}

void View_4::Redirect_scene()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
