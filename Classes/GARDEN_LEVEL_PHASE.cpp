/*
 * Builds the twelve-card level map, flies its parts in and turns a touch on a card into a fade to
 * that card's level. Set-up leaves touch off; timers started there switch it on after two seconds
 * and begin the idle effects. A press gives its feedback at once, switches touch off and leaves
 * the real departure to a one-second timer, whose member goes through fadeTo. The language overlay
 * is tracked by isOpenMultiLanguage and multi2, which the language button's callback sets and the
 * back key reads.
 */
#include "GARDEN_LEVEL_PHASE.h"

#include <cstdio>

#include "EATING_PHASE.h"
#include "FERTILISER_PHASE.h"
#include "GARBAUGE_COLLECTOR.h"
#include "Garden_PH100.h"
#include "Garden_PH2.h"
#include "Garden_PH7.h"
#include "Globals.h"
#include "Growing_Phase.h"
#include "HelloWorld.h"
#include "Juice_maker.h"
#include "LanguageSelection.h"
#include "LevelFrame.h"
#include "PHASE11_PizzaMaker.h"
#include "PHASE6_GardenSeed.h"
#include "TOOL_ARRENGE.h"
#include "View_4.h"
#include "demoClass.h"
#include "GoogleAnalytics.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/transition.h"

using namespace engine;

namespace {

const char* const kClick = "OTHER BUTTON.mp3";
const char* const kCardSound = "VIEW_DONEParticle 2.mp3";

// Start and end positions in units of a 1024 by 768 layout; they are multiplied by the window
// factors wherever they are used.
struct CardPlace {
    double startX, startY, endX, endY;
};

// Rows 1 and 3 fly in from the left, row 2 from the right.
const CardPlace kCardPlaces[GARDEN_LEVEL_PHASE::kCardCount] = {
    {-1234.436981, 551.640259, 234.436981, 551.640259},
    {-1425.099426, 549.613708, 425.099426, 549.613708},
    {-1615.761902, 549.613708, 615.761902, 549.613708},
    {-1805.451538, 552.613037, 805.451538, 552.613037},
    {1233.464218, 362.92337, 233.464218, 362.92337},
    {1424.126648, 361.950592, 424.126648, 361.950592},
    {1614.789124, 360.977844, 614.789124, 360.977844},
    {1806.586426, 361.950592, 806.586426, 361.950592},
    {-1236.544647, 174.287521, 234.436981, 174.287521},
    {-1422.181122, 171.288162, 425.099426, 171.288162},
    {-1614.951233, 171.288162, 615.761902, 171.288162},
    {-1804.64093, 172.260925, 805.451538, 172.260925},
};

using CardMember = void (GARDEN_LEVEL_PHASE::*)();
// Same order as kCardPlaces: index i picks the picture, the place and the member together, so
// reordering one table alone sends a card to another level.
const CardMember kCardMembers[GARDEN_LEVEL_PHASE::kCardCount] = {
    &GARDEN_LEVEL_PHASE::Goto_Phase1,  &GARDEN_LEVEL_PHASE::Goto_Phase2,
    &GARDEN_LEVEL_PHASE::Goto_Phase3,  &GARDEN_LEVEL_PHASE::Goto_Phase4,
    &GARDEN_LEVEL_PHASE::Goto_Phase5,  &GARDEN_LEVEL_PHASE::Goto_Phase6,
    &GARDEN_LEVEL_PHASE::Goto_Phase7,  &GARDEN_LEVEL_PHASE::Goto_Phase8,
    &GARDEN_LEVEL_PHASE::Goto_Phase9,  &GARDEN_LEVEL_PHASE::Goto_Phase10,
    &GARDEN_LEVEL_PHASE::Goto_Phase11, &GARDEN_LEVEL_PHASE::Goto_Phase12,
};

}  // namespace

GARDEN_LEVEL_PHASE::~GARDEN_LEVEL_PHASE() = default;

bool GARDEN_LEVEL_PHASE::init()
{
    if (!Layer::init())
        return false;
    Audio::get().stopAllEffects();

    demoClass::ZULPromotion_ShowHomeScreenPopup(false);
    // Needed for keyBackClicked to be called.
    setKeypadEnabled(true);
    Which_level = 13;
    demoClass::ShowFullScreenAd();
    demoClass::ZULPromotion_ShowMoreButton();
    // An overlay opened on the screen before (in its last second) is gone with it.
    isOpenMultiLanguage = 0;
    // keyBackClicked calls getParent through this pointer, so one left over from an earlier screen
    // must not survive.
    multi2 = nullptr;

    // Touch stays off while the parts slide in; Set_Touch_On turns it on two seconds after
    // Level_Entry.
    setTouchEnabled(false);

    const Size win = Director::get().getWinSize();
    // A window of 2048 by 1536 gives factors of 2, so the centre becomes (1024, 768).
    window_factor_x = win.width / 1024.0f;
    window_factor_y = win.height / 768.0f;
    const Vec2 centre(512.0f * window_factor_x, 384.0f * window_factor_y);

    background = Sprite::create("GARDEN_LEVEL_BG_IPAD.png");
    background->setPosition(centre);
    background->setScale(1.0f);
    addChild(background);

    transparent = Sprite::create("GARDEN_LEVEL_ipad_transprant-bg.png");
    transparent->setPosition(centre);
    transparent->setScale(1.0f);
    addChild(transparent);

    char name[32];
    for (int i = 0; i < kCardCount; ++i) {
        // File names count from 1, so index 0 loads GARDEN_1view.png; the longest name has 17
        // characters and fits the buffer.
        std::snprintf(name, sizeof name, "GARDEN_%dview.png", i + 1);
        cards[i] = Sprite::create(name);
        cards[i]->setPosition(Vec2(static_cast<float>(kCardPlaces[i].startX * window_factor_x),
                                   static_cast<float>(kCardPlaces[i].startY * window_factor_y)));
        // The resting scale of a card, to which each wave in Level_Effects returns it.
        cards[i]->setScale(0.8f, 1.0f);
        addChild(cards[i]);
    }

    back_button = Sprite::create("GARDEN_LEVEL_BACK_BTN.png");
    back_button->setPosition(Vec2(-282.0f * window_factor_x, 700.0f * window_factor_y));
    back_button->setScale(0.7f, 1.0f);
    addChild(back_button);

    language_item = MenuItemImage::create("MAIN_Multi_Language.png", "MAIN_Multi_Language.png", this,
                                          &GARDEN_LEVEL_PHASE::Multi_Lang_Action);
    language_item->setScale(0.8f);
    language_menu = Menu::create(language_item);
    language_menu->setPosition(Vec2(250.0f * window_factor_x, 700.0f * window_factor_y));
    language_menu->setAnchorPoint(Vec2(0.0f, 0.0f));
    addChild(language_menu);
    language_item->runAction(RepeatForever::create(Sequence::create(
        ScaleTo::create(0.8f, 0.7f, 0.7f), ScaleTo::create(0.8f, 0.7f, 1.0f))));

    // Parked far outside the visible area until a card is pressed; its z-order of 1000 draws it
    // over the cards.
    star_burst = ParticleSystem::create("PHASE7_successMiniGame.plist");
    star_burst->setPosition(Vec2(100000.0f, 100000.0f));
    addChild(star_burst, 1000);

    // Must follow the creation of the cards and the back button and the setting of the window
    // factors, since it uses them all.
    Level_Entry();
    // The button's slide ends after 0.5 + 0.7 = 1.2 s; a timer shorter than that would cut it off,
    // because Back_Btn_Effect stops all its actions.
    scheduleOnce(&GARDEN_LEVEL_PHASE::Back_Btn_Effect, 2.0f);

    GoogleAnalytics::sendScreen("Tindlebrook_GARDEN_LEVEL_PHASE");
    // An interval of zero makes this run every frame.
    schedule(&GARDEN_LEVEL_PHASE::ScaleMyView, 0.0f);
    ScaleMyView_Init();
    return true;
}

void GARDEN_LEVEL_PHASE::Level_Entry()
{
    for (int i = 0; i < kCardCount; ++i) {
        const Vec2 end(static_cast<float>(kCardPlaces[i].endX * window_factor_x),
                       static_cast<float>(kCardPlaces[i].endY * window_factor_y));
        // All cards take one second whatever the distance: card 5 travels 1000 layout units, card
        // 4 about 2611, so card 4 moves much faster. The ease overshoots the end point a little
        // before settling.
        cards[i]->runAction(EaseBackOut::create(MoveTo::create(1.0f, end)));
    }
    back_button->runAction(Sequence::create(
        DelayTime::create(0.5f),
        EaseBounceOut::create(
            MoveTo::create(0.7f, Vec2(82.0f * window_factor_x, 700.0f * window_factor_y)))));

    scheduleOnce(&GARDEN_LEVEL_PHASE::Set_Touch_On, 2.0f);
    // Repeats every 2 s. The last card waits 0.5 s and scales for 0.4 s, so a wave is over after
    // 0.9 s, well before the next begins.
    schedule(&GARDEN_LEVEL_PHASE::Level_Effects, 2.0f);
}

void GARDEN_LEVEL_PHASE::Set_Touch_On()
{
    setTouchEnabled(true);
}

void GARDEN_LEVEL_PHASE::Level_Effects()
{
    // A diagonal wave: each card waits 0.1 s per row and column from the top left one.
    cards[0]->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.2f, 0.8f, 1.0f)));
    for (int i = 1; i < kCardCount; ++i) {
        // Four cards to a row: index 7 is row 1, column 3, and so waits 0.4 s.
        const int row = i / 4;
        const int column = i % 4;
        cards[i]->runAction(Sequence::create(DelayTime::create(0.1f * (row + column)),
                                             ScaleTo::create(0.2f, 0.9f, 1.0f),
                                             ScaleTo::create(0.2f, 0.8f, 1.0f)));
    }
}

void GARDEN_LEVEL_PHASE::Back_Btn_Effect()
{
    back_button->stopAllActions();
    back_button->runAction(RepeatForever::create(
        Sequence::create(RotateTo::create(0.5f, 360.0f), DelayTime::create(5.0f))));
}

void GARDEN_LEVEL_PHASE::Back_Btn_Action()
{
    fadeTo(&HelloWorld::scene);
}

// Runs 0.2 s after a tap on the language button, once the tap's own scaling has finished.
void GARDEN_LEVEL_PHASE::Multi_Mini_Effects()
{
    language_item->stopAllActions();
    languageButtonPulse();
}

// A single squeeze of 1.6 s, unlike the endless one started in init.
void GARDEN_LEVEL_PHASE::languageButtonPulse()
{
    language_item->runAction(
        Sequence::create(ScaleTo::create(0.8f, 0.7f, 0.7f), ScaleTo::create(0.8f, 0.7f, 1.0f)));
}

// Stops whatever the sprite is doing before squashing it, so callers must add their turn
// afterwards or it would be cancelled too.
void GARDEN_LEVEL_PHASE::squashAndTurn(Sprite* sprite)
{
    sprite->stopAllActions();
    sprite->runAction(Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.2f, 0.7f, 1.0f)));
}

void GARDEN_LEVEL_PHASE::touchesBegan(const TouchSet& touches)
{
    if (touches.empty())
        return;
    // Bounding boxes of children are in this layer's space, so the touch has to be converted
    // before it is compared with them.
    touch_point = convertTouchToNodeSpace(touches.front());

    if (back_button->getBoundingBox().containsPoint(touch_point)) {
        squashAndTurn(back_button);
        // The idle effect may have been stopped partway; starting from zero makes the full turn
        // end upright.
        back_button->setRotation(0.0f);
        back_button->runAction(RotateBy::create(0.2f, 360.0f));
        Audio::get().playEffect(kClick);
        setTouchEnabled(false);
        // The delay lets the squash, turn and click play before the screen changes.
        scheduleOnce(&GARDEN_LEVEL_PHASE::Back_Btn_Action, 1.0f);
    }

    for (int i = 0; i < kCardCount; ++i) {
        if (!cards[i]->getBoundingBox().containsPoint(touch_point))
            continue;
        squashAndTurn(cards[i]);
        cards[i]->runAction(RotateBy::create(0.2f, 360.0f));
        star_burst->setPosition(cards[i]->getPosition());
        // Stopping and resetting after the move restarts the burst from the beginning at the
        // pressed card, even if an earlier one is still running.
        star_burst->stopSystem();
        star_burst->resetSystem();
        Audio::get().playEffect(i == 2 ? kClick : kCardSound);
        scheduleOnce(kCardMembers[i], 1.0f);
        setTouchEnabled(false);
    }
}

void GARDEN_LEVEL_PHASE::touchesMoved(const TouchSet& touches) { recordTouch(touches); }
void GARDEN_LEVEL_PHASE::touchesEnded(const TouchSet& touches) { recordTouch(touches); }

void GARDEN_LEVEL_PHASE::recordTouch(const TouchSet& touches)
{
    if (!touches.empty())
        touch_point = convertTouchToNodeSpace(touches.front());
}

// Takes a function rather than a finished scene, so a refused request never builds the next
// screen.
void GARDEN_LEVEL_PHASE::fadeTo(SceneMaker make)
{
    if (!LevelFrame::canLeave())
        return;
    Director::get().replaceScene(TransitionFade::create(0.5f, make()));
}

// The timer needs a member without arguments, hence one small member per level; kCardMembers
// selects among them.
void GARDEN_LEVEL_PHASE::Goto_Phase1() { fadeTo(&Growing_Phase::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase2() { fadeTo(&Garden_PH2::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase3() { fadeTo(&EATING_PHASE::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase4() { fadeTo(&View_4::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase5() { fadeTo(&FERTILISER_PHASE::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase6() { fadeTo(&PHASE6_GardenSeed::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase7() { fadeTo(&Garden_PH7::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase8() { fadeTo(&GARBAUGE_COLLECTOR::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase9() { fadeTo(&Juice_maker::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase10() { fadeTo(&Garden_PH100::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase11() { fadeTo(&PHASE11_PizzaMaker::scene); }
void GARDEN_LEVEL_PHASE::Goto_Phase12() { fadeTo(&TOOL_ARRENGE::scene); }

void GARDEN_LEVEL_PHASE::Multi_Lang_Action(Node*)
{
    Audio::get().playEffect(kClick);

    // Ends the running pulse so that two scale actions do not work on the button at once.
    language_item->stopAllActions();
    language_item->runAction(Sequence::create(ScaleTo::create(0.1f, 0.4f), ScaleTo::create(0.1f, 0.8f)));
    // Matches the tap's 0.1 + 0.1 s; an earlier call would cut it short, as Multi_Mini_Effects
    // stops all actions.
    scheduleOnce(&GARDEN_LEVEL_PHASE::Multi_Mini_Effects, 0.2f);

    isOpenMultiLanguage = 1;
    demoClass::ZULPromotion_HideMoreButton();

    LanguageSelection* overlay = LanguageSelection::create();
    multi2 = overlay;
    // If creation fails, multi2 is null, and the back key then leaves for the title although the
    // open flag is set.
    if (overlay)
        addChild(overlay, 100000);
}

void GARDEN_LEVEL_PHASE::keyBackClicked()
{
    // Only an overlay that really lies on this map is closed; anything else falls through.
    if (isOpenMultiLanguage == 1 && multi2 && multi2->getParent() == this) {
        // The overlay is moved out of sight, not removed, so it is still a child of this layer;
        // clearing isOpenMultiLanguage is what lets the next back press leave the map.
        multi2->setPosition(Vec2(1000000.0f, 100000.0f));
        demoClass::ZULPromotion_ShowHomeScreenPopup(false);
        isOpenMultiLanguage = 0;
        demoClass::ZULPromotion_ShowMoreButton();
        return;
    }
    // Stop first, then click: the other way round the click would be cut at once.
    Audio::get().stopAllEffects();
    Audio::get().playEffect(kClick);
    Director::get().replaceScene(TransitionFade::create(1.0f, HelloWorld::scene()));
}

void GARDEN_LEVEL_PHASE::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

// Driven by the zero-interval timer from init; the elapsed time is not used.
void GARDEN_LEVEL_PHASE::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}
