/*
 * Carries the set-up, banner squeeze and exit steps that level layers share, keeping no state of
 * its own beyond the globals it reads and writes. A new banner room arrives through ScalePixels
 * and IsScaleWithAnimation, which the per-frame step consumes once. The ways out ask canLeave
 * before building the map, then hand it to replaceWith, which does not check again.
 */
#include "LevelFrame.h"

#include "GARDEN_LEVEL_PHASE.h"
#include "Globals.h"
#include "Setting_Button.h"
#include "demoClass.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "engine/transition.h"

namespace {

// Sets the pivot for the banner room now in ScalePixels and returns |ScalePixels|.
float bannerPivot(engine::Node* layer)
{
    // The sign picks the edge that stays fixed and the size is the percentage: -90 pins the bottom
    // and returns 90, for a vertical scale of 0.9. Zero counts as positive.
    if (ScalePixels < 0.0f) {
        layer->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
        return -ScalePixels;
    }
    layer->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
    return ScalePixels;
}

}  // namespace

Setting_Button* LevelFrame::addCommonFrame(engine::Layer* layer, int whichLevel, int overlayZ,
                                           bool enableTouches)
{
    if (whichLevel >= 0)
        Which_level = whichLevel;
    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    demoClass::ZULPromotion_HideMoreButton();
    layer->setKeypadEnabled(true);
    if (enableTouches)
        layer->setTouchEnabled(true);

    Setting_Button* overlay = Setting_Button::create();
    // The steps above have already taken effect, so a null return means only that the overlay is
    // absent.
    if (!overlay) {
        engine::logTag(engine::LogPriority::Error, "game", "%s: the settings overlay failed to set up",
                       layer->className().c_str());
        return nullptr;
    }
    layer->addChild(overlay, overlayZ, kOverlayTag);
    return overlay;
}

void LevelFrame::bannerInit(engine::Node* layer)
{
    float p = bannerPivot(layer);
    layer->setScaleY(p / 100.0f);
    // Without this the next bannerAnimate would start an action towards the scale just set.
    IsScaleWithAnimation = false;
}

void LevelFrame::bannerAnimate(engine::Node* layer)
{
    // Both scenes of a fade run this; the outgoing one must not take the room from the next.
    if (!IsScaleWithAnimation || isLeaving(layer))
        return;
    float p = bannerPivot(layer);
    layer->runAction(engine::ScaleTo::create(kBannerSeconds, 1.0f, p / 100.0f));
    // Cleared as the action starts, not when it ends; otherwise each frame would start another
    // one. The early return above leaves the flag set for the next screen.
    IsScaleWithAnimation = false;
}

void LevelFrame::backKey()
{
    leaveWithClick(kBackKeyFade);
}

void LevelFrame::leaveWithClick(float fadeSeconds)
{
    if (!canLeave())
        return;
    // The map stops every effect when it is built: build it first, so the click survives.
    engine::Scene* map = GARDEN_LEVEL_PHASE::scene();
    engine::Audio::get().stopAllEffects();
    engine::Audio::get().playEffect("OTHER BUTTON.mp3");
    replaceWith(map, fadeSeconds);
}

void LevelFrame::goToLevelMap(float fadeSeconds)
{
    if (!canLeave())
        return;
    replaceWith(GARDEN_LEVEL_PHASE::scene(), fadeSeconds);
}

void LevelFrame::replaceWith(engine::Scene* map, float fadeSeconds)
{
    // Zero or less means a plain replace, with no transition scene.
    if (fadeSeconds > 0.0f)
        engine::Director::get().replaceScene(engine::TransitionFade::create(fadeSeconds, map));
    else
        engine::Director::get().replaceScene(map);
}

bool LevelFrame::canLeave()
{
    if (!engine::Director::get().isInTransition())
        return true;
    engine::log("%s", "a scene change while a fade runs is dropped");
    return false;
}

bool LevelFrame::isLeaving(const engine::Node* node)
{
    // Climbs to the topmost ancestor, which is the scene when the node is in one; node must not be
    // null.
    const engine::Node* root = node;
    while (root->getParent())
        root = root->getParent();
    engine::Director& director = engine::Director::get();
    // During a fade the running scene is the transition itself, so the root is compared with the
    // scene it is taking away.
    if (auto* fade = dynamic_cast<engine::TransitionScene*>(director.getRunningScene()))
        return director.isInTransition() && root == fade->getOutScene();
    // Without a fade, a pending scene means that the running one is about to go.
    return director.getPendingScene() && root == director.getRunningScene();
}

void LevelFrame::setOverlayVisible(engine::Node* layer, bool visible)
{
    // Looked up by tag, so a level whose overlay failed to set up passes through here unharmed.
    if (engine::Node* overlay = layer->getChildByTag(kOverlayTag))
        overlay->setVisible(visible);
}
