/*
 * Drives the animated title screen, from the spinning title in the sky to the garden with its play
 * and settings buttons. The scenery, and the buttons apart from the language overlay, hang on one
 * inner layer, `world`, so a single move of that layer pans them together and touches have to be
 * converted into its coordinates. Set-up builds the nodes first, then applies the music and
 * language state, and only then starts the entry, because the animations use those nodes and the
 * language number. From there one-shot timers chain the stages: voice, touch input, idle effects,
 * pan, buttons. The global `music` flag and the pop-up and overlay states link the button handlers
 * with the back key.
 */
#include "HelloWorld.h"

#include <cstdio>

#include "GARDEN_LEVEL_PHASE.h"
#include "GameApplication.h"
#include "Globals.h"
#include "GoogleAnalytics.h"
#include "LanguageSelection.h"
#include "LevelFrame.h"
#include "SceneSupport.h"
#include "demoClass.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/ease.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/transition.h"

using namespace engine;

namespace {

// Where the radio and its music notes stand, and where particle systems wait out of sight.
const Vec2 kRadioPosition(190, -474);
// Both the music notes and the water shower use this spot: they are hidden by being moved far away
// and need a real position again before a restart can be seen.
const Vec2 kParked(100000, 100000);

// These are foot points, since the flowers are anchored at the middle of their bottom edge. The
// array length must match the loops and the random pick over the flowers.
const Vec2 kFlowerPositions[5] = {{250, -468}, {698, -515}, {647, -400}, {470, -494}, {260, -649}};
// In `world` coordinates, like the touch point they are tested against. A hit also sends the leaf
// burst to the same position.
const Vec2 kTreeHitAreaPositions[4] = {{34, -250}, {130, -266}, {1016, -238}, {926, -239}};

// Title pictures by language number; anything else shows the cloud title.
const char* const kTitlePictures[10] = {
    "MAIN_TITLE_Chinese.png", "MAIN_TITLE_Franch.png",  "MAIN_TITLE_German.png",
    "MAIN_TITLE_Spanish.png", "MAIN_TITLE_Russian.png", "MAIN_TITLE_Korean.png",
    "MAIN_TITLE_Japanese.png", "MAIN_TITLE_Dutch.png",  "MAIN_TITLE_Arabic.png",
    "MAIN_TITLE_Hindi.png",
};

// The breathing of the play and settings buttons.
Action* breathing()
{
    // Each call builds a new action, so the two buttons do not share one. The buttons start at
    // scale 0, so the first 0.8 s also makes them grow into view; after that the height stays at
    // 1.0 and only the width swings between 0.8 and 0.7.
    return RepeatForever::create(Sequence::create(ScaleTo::create(0.8f, 0.8f, 1.0f),
                                                  ScaleTo::create(0.8f, 0.7f, 1.0f)));
}

}  // namespace

// Returns false only when the base layer's set-up fails, before anything is built. Touch input is
// not switched on here: that happens about 3.5 s later, through Title_Sound and Set_Touch_On.
bool HelloWorld::init()
{
    if (!Layer::init()) {
        return false;
    }

    demoClass::ZULPromotion_ShowHomeScreenPopup(true);
    setKeypadEnabled(true);

    Which_level = 0;
    reset_home = 1;
    popUp_state = kPopUpClosed;
    // An overlay opened on the screen before this one is gone with it; its flag must not
    // reach this screen's back key.
    isOpenMultiLanguage = 0;
    // keyBackClicked tests this pointer before using it, so it must be null until an overlay of
    // this screen is opened.
    multi = nullptr;

    // Everything that takes part in the pan is added to this layer. What must stay put on the
    // screen, such as the language overlay, goes on the title layer itself.
    world = Layer::create();
    addChild(world, 1);
    buildLayout();
    buildButtons();

    // Both calls need finished nodes: the first moves the notes and pulses the radio, the second
    // swaps the title's picture. The language must also be settled before the entry starts,
    // because the water pot's end point depends on LanguageID.
    applyMusicState();
    applyLanguage();

    Title_Entry_Animation();
    // Created before Cloud_Animations, which runs an action on it at once. It starts at the black
    // cloud's x and 100 units lower, and the two cross the sky together.
    rain = ParticleSystem::create("kitty_big_shower.plist");
    rain->setPosition(-300, -200);
    rain->setPositionType(ParticleSystem::PositionType::Grouped);
    world->addChild(rain);
    Cloud_Animations();

    // The banner set-up comes before the callback that animates it on every scheduled tick.
    ScaleMyView_Init();
    schedule(&HelloWorld::ScaleMyView);
    GoogleAnalytics::sendScreen("Tindlebrook_HelloWorld");
    return true;
}

// Positions are in `world` coordinates, and many lie below zero because the garden is out of view
// until the pan lifts the layer by 770. For example, the house at y -260 ends up at y 510 in the
// title layer.
void HelloWorld::buildLayout()
{
    sky = SceneSupport::addSprite(world, "MAIN_SKY_BG.png", Vec2(512, 0));
    land = SceneSupport::addSprite(world, "MAIN_Green_Land.png", Vec2(512, -430));
    farm = SceneSupport::addSprite(world, "MAIN_Farm.png", Vec2(512, -540));
    front_bush = SceneSupport::addSprite(world, "MAIN_front-bush.png", Vec2(512, -680));
    tree_2 = SceneSupport::addSprite(world, "MAIN_tree-2.png", Vec2(440, -257));
    house = SceneSupport::addSprite(world, "MAIN_House.png", Vec2(308, -260));
    back_fence = SceneSupport::addSprite(world, "MAIN_Back_Fence.png", Vec2(-10, -400));
    for (int k = 0; k < 5; ++k) {
        char file[32];
        std::snprintf(file, sizeof file, "MAIN_flower-%d.png", k + 1);
        flowers[k] = SceneSupport::addSprite(world, file, kFlowerPositions[k], k == 4 ? 120 : 0);
        // With the anchor on the bottom edge, squashing the height to 0 sinks the flower into the
        // ground instead of shrinking it towards its middle.
        flowers[k]->setAnchorPoint(Vec2(0.5f, 0.0f));
    }
    ant = SceneSupport::addSprite(world, "MAIN_ant-with-shadow.png", Vec2(1237, -424));
    sun_rays = SceneSupport::addSprite(world, "COMMON_SUN_RAYS.png", Vec2(674, -90));
    // The rays and both faces stay at scale 0 until Play_Btn_Entry. Their spin may therefore start
    // earlier without being seen.
    sun_rays->setScale(0.0f);
    sun_face_A = SceneSupport::addSprite(world, "COMMON_SUN_4.png", Vec2(674, -90));
    sun_face_A->setScale(0.0f);
    sun_face_B = SceneSupport::addSprite(world, "COMMON_SUN_1.png", Vec2(674, -90));
    sun_face_B->setScale(0.0f);
    tree_1 = SceneSupport::addSprite(world, "MAIN_tree-1.png", Vec2(757, -255));
}

void HelloWorld::buildButtons()
{
    play_item = MenuItemImage::create("MAIN_play-button.png", "MAIN_play-button.png", this,
                                      &HelloWorld::play_Action);
    play_item->setAnchorPoint(Vec2(0.5f, 0.0f));
    play_item->setScale(0.0f);
    play_menu = Menu::create(play_item);
    // Both menus wait below the view: even after the pan, y -1009 + 770 = -239. Play_Btn_Entry
    // later lifts this one by 400 to y -609, which is 161 after the pan.
    play_menu->setPosition(476, -1009);
    world->addChild(play_menu);

    setting_item = MenuItemImage::create("MAIN_setting-button.png", "MAIN_setting-button.png",
                                         this, &HelloWorld::Setting_Action);
    setting_item->setAnchorPoint(Vec2(0.5f, 0.0f));
    setting_item->setScale(0.0f);
    setting_menu = Menu::create(setting_item);
    setting_menu->setPosition(476, -1009);
    world->addChild(setting_menu);

    // Closed: it grows upwards from its bottom edge when opened.
    pop_up = SceneSupport::addSprite(world, "MAIN_Pop_Up.png", Vec2(730, -452), 3000);
    pop_up->setAnchorPoint(Vec2(0.5f, 0.0f));
    pop_up->setScaleX(1.0f);
    pop_up->setScaleY(0.0f);

    radio_item = MenuItemImage::create("MAIN_pk-radio.png", "MAIN_pk-radio.png", this,
                                       &HelloWorld::sound_Action);
    radio_item->setScale(1.0f);
    radio_menu = Menu::create(radio_item);
    radio_menu->setPosition(kRadioPosition);
    world->addChild(radio_menu);

    music_notes = ParticleSystem::create("colorfullNotes.plist");
    music_notes->setPosition(kRadioPosition);
    music_notes->setPositionType(ParticleSystem::PositionType::Grouped);
    world->addChild(music_notes, 2000);

    title = SceneSupport::addSprite(world, "MAIN_Title_Cloud.png", Vec2(481, 429), 10);
    // The title and its ornaments start at scale 0, and Title_Entry_Animation grows each one with
    // its own delay. Their anchors decide the direction: bush_1 grows down from its top edge,
    // while most of the others grow up from their bottom edge.
    title->setScale(0.0f);
    bush_1 = SceneSupport::addSprite(world, "MAIN_Bush_1.png", Vec2(525, 408), 9);
    bush_1->setAnchorPoint(Vec2(0.5f, 1.0f));
    bush_1->setScale(0.0f);
    bush_2 = SceneSupport::addSprite(world, "MAIN_Bush_2.png", Vec2(474, 463), 9);
    bush_2->setAnchorPoint(Vec2(0.5f, 0.0f));
    bush_2->setScale(0.0f);
    title_flower_1 = SceneSupport::addSprite(world, "MAIN_Title_Flower_1.png", Vec2(597, 440), 9);
    title_flower_1->setAnchorPoint(Vec2(0.5f, 0.0f));
    title_flower_1->setScale(0.0f);
    title_flower_2 = SceneSupport::addSprite(world, "MAIN_Title_Flower_2.png", Vec2(385, 425), 9);
    title_flower_2->setAnchorPoint(Vec2(0.5f, 0.0f));
    title_flower_2->setScale(0.0f);
    water_pot = SceneSupport::addSprite(world, "MAIN_Water_Pot.png", Vec2(341, 400), 8);
    water_pot->setAnchorPoint(Vec2(0.5f, 0.0f));
    water_pot->setScale(0.0f);
    rake = SceneSupport::addSprite(world, "MAIN_Rake.png", Vec2(648, 516), 10);
    rake->setAnchorPoint(Vec2(0.5f, 0.0f));
    rake->setScale(0.0f);

    // The first three entries, and the fourth, must agree with the positions set in Cloud_0_Pos to
    // Cloud_3_Pos, or a cloud's second crossing would start somewhere other than its first.
    const Vec2 cloudStarts[8] = {{-270, 627}, {-270, 219}, {-270, -99}, {-270, -99},
                                 {-260, 516}, {-260, 516}, {-260, 516}, {-260, 516}};
    for (int k = 0; k < 8; ++k) {
        clouds[k] = SceneSupport::addSprite(world, "MAIN_big-cloud.png", cloudStarts[k], 5);
    }
    black_cloud = SceneSupport::addSprite(world, "MAIN_black-cloud.png", Vec2(-300, -100), 5);
    for (int k = 0; k < 4; ++k) {
        // Invisible: their boxes catch taps on the trees painted in the background.
        tree_hit_areas[k] = SceneSupport::addSprite(world, "FERTILISER_Tree.png", kTreeHitAreaPositions[k], 5);
        tree_hit_areas[k]->setVisible(false);
    }

    shower = ParticleSystem::create("Ph7_water_particle.plist");
    shower->setPosition(kParked);
    shower->setPositionType(ParticleSystem::PositionType::Grouped);
    world->addChild(shower, 100);

    leaves = ParticleSystem::create("Leaf_Particles.plist");
    leaves->setPosition(10000, 10000);
    world->addChild(leaves, 2000);
    dry_leaves_1 = ParticleSystem::create("Dry_Leaf_Particles.plist");
    // The dry leaves stay at their tree for good and are only restarted by a tap, unlike `leaves`,
    // which is moved to the tapped place each time.
    dry_leaves_1->setPosition(tree_1->getPosition());
    world->addChild(dry_leaves_1, 2000);
    dry_leaves_2 = ParticleSystem::create("Dry_Leaf_Particles.plist");
    dry_leaves_2->setPosition(tree_2->getPosition());
    world->addChild(dry_leaves_2, 2000);

    language_item = MenuItemImage::create("MAIN_Multi_Language.png", "MAIN_Multi_Language.png",
                                          this, &HelloWorld::Multi_Lang_Action);
    language_item->setScale(0.7f);
    language_menu = Menu::create(language_item);
    const Size popUpSize = pop_up->getContentSize();
    // The position is in the pop-up's own coordinates: its middle, raised by 65. As a child of the
    // pop-up the button is scaled with it, so it appears and vanishes without any code of its own.
    language_menu->setPosition(popUpSize.width / 2, popUpSize.height / 2 + 65);
    pop_up->addChild(language_menu);
}

void HelloWorld::pulseRadio()
{
    radio_item->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.2f, 0.7f), ScaleTo::create(0.35f, 1.0f))));
}

// Brings the sound and the radio in line with the `music` flag kept from earlier screens, without
// changing it. sound_Action is the place where the flag is toggled.
void HelloWorld::applyMusicState()
{
    auto& audio = Audio::get();
    if (music) {
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
        music_notes->setPosition(kRadioPosition);
        restart(music_notes);
        pulseRadio();
    } else {
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
        music_notes->setPosition(kParked);
    }
}

// Sets the global LanguageID, which the entry animation reads afterwards. Whether the language was
// stored changes only the log text.
void HelloWorld::applyLanguage()
{
    bool stored = false;
    LanguageID = GameApplication::languageByRule(GameApplication::getCurrentLanguage(), &stored);
    if (stored) {
        engine::log("LanguageID IsLocalAppLanguage true %d", LanguageID);
    } else {
        engine::log("LanguageID IsLocalAppLanguage false %d", LanguageID);
    }
    demoClass::My_LanguageCodeIs(LanguageID);

    const char* picture = "MAIN_Title_Cloud.png";
    // The bounds check guards the ten-entry table. LanguageID 3 gives the Spanish picture, while
    // 10 or a negative number keeps the default cloud picture.
    if (LanguageID >= 0 && LanguageID < 10) {
        picture = kTitlePictures[LanguageID];
    }
    title->setTexture(TextureCache::get().addImage(picture));
}

// Stops the system first, then resets it, so a burst that is still running begins again from its
// start on a repeated tap.
void HelloWorld::restart(ParticleSystem* system)
{
    system->stopSystem();
    system->resetSystem();
}

// ---- entry ----

void HelloWorld::Title_Entry_Animation()
{
    title->runAction(Repeat::create(RotateBy::create(1.0f, 360.0f), 2));
    title->runAction(ScaleTo::create(2.0f, 1.0f));

    bush_1->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(1.5f, 1.0f)));
    bush_2->runAction(Sequence::create(DelayTime::create(2.0f), ScaleTo::create(1.5f, 1.0f)));
    title_flower_1->runAction(
        Sequence::create(DelayTime::create(2.5f), ScaleTo::create(1.0f, 1.0f)));
    title_flower_2->runAction(
        Sequence::create(DelayTime::create(3.0f), ScaleTo::create(1.0f, 1.0f)));
    rake->runAction(Sequence::create(DelayTime::create(3.0f), ScaleTo::create(1.0f, 1.0f)));

    water_pot->runAction(Sequence::create(DelayTime::create(3.0f), ScaleTo::create(1.0f, 1.0f)));
    const Vec2 potEnd = LanguageID == 10 ? Vec2(281, 486) : Vec2(281, 460);
    // The pot starts moving at 3.5 s, while it is still growing (3 s to 4 s), and arrives at 4.2
    // s. The shower is started by the end of this sequence rather than by a timer, so the water
    // cannot come before the pot is in place.
    water_pot->runAction(Sequence::create(DelayTime::create(3.5f), MoveTo::create(0.7f, potEnd),
                                          CallFunc::create(this, &HelloWorld::Shower_Particles)));

    scheduleOnce(&HelloWorld::Title_Sound, 2.0f);
    scheduleOnce(&HelloWorld::Title_Effect, 3.5f);
}

void HelloWorld::Title_Sound()
{
    // The spoken title plays whatever `music` says.
    Audio::get().playEffect("tindlebrook.mp3");
    // Touches come on 1.5 s after the voice starts, so the title cannot be tapped to play it again
    // over its own beginning.
    scheduleOnce(&HelloWorld::Set_Touch_On, 1.5f);
}

void HelloWorld::Set_Touch_On()
{
    setTouchEnabled(true);
}

void HelloWorld::Shower_Particles()
{
    // Must follow the pot's end point, which also differs for language 10: there the pot stands 26
    // units higher and the water 13 units higher.
    shower->setPosition(LanguageID == 10 ? Vec2(211, 553) : Vec2(211, 540));
    restart(shower);
}

// The four steps take 0.4 s and leave the title at scale 0.9, not 1.0. In the endless form a 3 s
// rest follows, so one round lasts 3.4 s.
void HelloWorld::runTitleJelly(bool forever)
{
    auto* jelly = Sequence::create(ScaleTo::create(0.1f, 1.05f, 1.0f),
                                   ScaleTo::create(0.1f, 1.0f, 1.05f),
                                   ScaleTo::create(0.1f, 1.05f, 1.0f),
                                   ScaleTo::create(0.1f, 0.9f, 0.9f));
    if (forever) {
        title->runAction(RepeatForever::create(Sequence::create(jelly, DelayTime::create(3.0f))));
    } else {
        title->runAction(jelly);
    }
}

// Runs at 3.5 s, after the title's own 2 s growth has ended, so the jelly does not compete with it
// for the scale.
void HelloWorld::Title_Effect()
{
    runTitleJelly(true);
    rake->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(0.5f, Vec2(607, 493)), MoveTo::create(0.5f, Vec2(648, 516)))));
    Ant_Animation();
    Sun_Animation();
    // Timed to the pan below: that waits 4 s and moves for 3 s, so the buttons enter just as the
    // garden comes to rest, about 10.5 s after set-up.
    scheduleOnce(&HelloWorld::Play_Btn_Entry, 7.0f);
    schedule(&HelloWorld::Flower_Animation, 2.0f);
    // The pan down to the garden.
    world->runAction(
        Sequence::create(DelayTime::create(4.0f), MoveTo::create(3.0f, Vec2(0, 770))));
}

void HelloWorld::Ant_Animation()
{
    // One round lasts 8 s: in from the right, a 2 s stop, and back to the starting x, so the
    // repeat shows no jump.
    ant->runAction(RepeatForever::create(Sequence::create(MoveTo::create(3.0f, Vec2(837, -427)),
                                                          DelayTime::create(2.0f),
                                                          MoveTo::create(3.0f, Vec2(1237, -427)))));
}

void HelloWorld::Sun_Animation()
{
    sun_rays->runAction(RepeatForever::create(RotateBy::create(7.0f, 360.0f)));
    sun_face_A->runAction(RepeatForever::create(RotateBy::create(5.0f, 360.0f)));
}

// The scale targets are absolute, so a tap that overlaps a random squash still ends with the
// flower at full height.
void HelloWorld::squashFlower(int k)
{
    // The flowers stand on their bottom edge: they dip into the ground and spring back.
    flowers[k]->runAction(
        Sequence::create(ScaleTo::create(0.2f, 1.0f, 0.0f), ScaleTo::create(0.2f, 1.0f, 1.0f)));
}

void HelloWorld::Flower_Animation()
{
    squashFlower(static_cast<int>(random32() % 5));
}

// The settings menu starts at the same point as the play menu and slides out sideways to x 730
// while it rises.
void HelloWorld::Play_Btn_Entry()
{
    play_menu->runAction(EaseBackOut::create(MoveTo::create(0.7f, Vec2(476, -609))));
    play_item->runAction(breathing());
    setting_menu->runAction(EaseBackOut::create(MoveTo::create(0.7f, Vec2(730, -589))));
    setting_item->runAction(breathing());

    sun_face_B->runAction(ScaleTo::create(1.0f, 1.0f));
    // Face A and the rays pop up only 1.5 s in, after face B has finished its 1 s growth.
    sun_face_A->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.2f, 1.0f)));
    sun_rays->runAction(Sequence::create(DelayTime::create(1.5f), ScaleTo::create(0.2f, 0.75f)));
}

// ---- clouds ----

void HelloWorld::Cloud_Animations()
{
    clouds[0]->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(9.0f, Vec2(1300, 627)), CallFunc::create(this, &HelloWorld::Cloud_0_Pos))));
    clouds[1]->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(1.0f), MoveTo::create(8.0f, Vec2(1300, 219)),
        CallFunc::create(this, &HelloWorld::Cloud_1_Pos))));
    clouds[2]->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(2.5f), MoveTo::create(7.0f, Vec2(1300, -99)),
        CallFunc::create(this, &HelloWorld::Cloud_2_Pos))));
    clouds[3]->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(3.5f), MoveTo::create(10.0f, Vec2(1300, -99)),
        CallFunc::create(this, &HelloWorld::Cloud_3_Pos))));
    black_cloud->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(3.5f), MoveTo::create(15.0f, Vec2(1300, -100)),
        CallFunc::create(this, &HelloWorld::Black_Cloud_Pos))));
    // The delay and the travel time must equal those of the black cloud (3.5 s + 15 s). Both
    // sequences end in the same callback, which resets both nodes, so unequal times would throw
    // one of them back in mid-crossing.
    rain->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(3.5f), MoveTo::create(15.0f, Vec2(1300, -200)),
        CallFunc::create(this, &HelloWorld::Black_Cloud_Pos))));
}

void HelloWorld::Cloud_0_Pos()
{
    clouds[0]->setPosition(-270, 627);
}

void HelloWorld::Cloud_1_Pos()
{
    clouds[1]->setPosition(-270, 219);
}

void HelloWorld::Cloud_2_Pos()
{
    clouds[2]->setPosition(-270, -99);
}

void HelloWorld::Cloud_3_Pos()
{
    clouds[3]->setPosition(-270, -99);
}

void HelloWorld::Black_Cloud_Pos()
{
    black_cloud->setPosition(-300, -100);
    rain->setPosition(-300, -200);
}

// ---- buttons ----

void HelloWorld::play_Action(Node*)
{
    // Disabling the menu keeps a second tap from starting the change of screen again. The 1 s
    // timer matches the two half-second scale steps, so the button finishes its animation before
    // the fade begins.
    play_menu->setEnabled(false);
    play_item->stopAllActions();
    play_item->runAction(
        Sequence::create(ScaleTo::create(0.5f, 0.7f), ScaleTo::create(0.5f, 0.7f, 1.0f)));
    if (music) {
        Audio::get().playEffect("PLAY BUTTON.mp3");
    }
    scheduleOnce(&HelloWorld::Level_Screen, 1.0f);
}

void HelloWorld::Level_Screen()
{
    Director::get().replaceScene(TransitionFade::create(0.5f, GARDEN_LEVEL_PHASE::scene()));
}

// The state changes at once, not when the animation ends, so a tap during the 0.2 s of closing
// already counts as a request to open. Stopping the old action first lets the new one start from
// the height reached so far.
void HelloWorld::closePopUp()
{
    popUp_state = kPopUpClosed;
    pop_up->stopAllActions();
    pop_up->runAction(EaseBackIn::create(ScaleTo::create(0.2f, 1.0f, 0.0f)));
}

void HelloWorld::Setting_Action(Node*)
{
    if (music) {
        Audio::get().playEffect("OTHER BUTTON.mp3");
    }
    if (popUp_state == kPopUpClosed) {
        popUp_state = kPopUpOpen;
        pop_up->stopAllActions();
        pop_up->runAction(EaseBackOut::create(ScaleTo::create(0.2f, 1.0f, 1.0f)));
    } else if (popUp_state == kPopUpOpen) {
        closePopUp();
    }
}

void HelloWorld::sound_Action(Node*)
{
    auto& audio = Audio::get();
    // Ends the endless pulse, which would otherwise go on changing the scale alongside the short
    // press animation.
    radio_item->stopAllActions();
    radio_item->runAction(
        Sequence::create(ScaleTo::create(0.1f, 0.4f), ScaleTo::create(0.1f, 0.6f)));
    if (music) {
        music = false;
        audio.pauseBackgroundMusic();
        audio.pauseAllEffects();
        audio.setEffectsVolume(1.0f);
        // The radio keeps whatever scale it has at this moment.
        radio_item->stopAllActions();
        // Ends the emission but leaves the system where it is, whereas applyMusicState parks it.
        music_notes->stopSystem();
    } else {
        music = true;
        audio.resumeBackgroundMusic();
        audio.resumeAllEffects();
        audio.setEffectsVolume(1.0f);
        pulseRadio();
        // Needed when the screen was entered with the music off: the notes are then still parked
        // far away, and a restart alone would not bring them into view.
        music_notes->setPosition(kRadioPosition);
        restart(music_notes);
        // Comes after the effects are resumed. Switching the music off makes no click.
        audio.playEffect("OTHER BUTTON.mp3");
    }
}

void HelloWorld::Multi_Lang_Action(Node*)
{
    if (music) {
        Audio::get().playEffect("OTHER BUTTON.mp3");
    }
    language_item->stopAllActions();
    language_item->runAction(
        Sequence::create(ScaleTo::create(0.1f, 0.4f), ScaleTo::create(0.1f, 0.7f)));

    // The flag is set before the overlay is created, so it can be 1 while `multi` is null. That is
    // why the back key checks the pointer as well.
    isOpenMultiLanguage = 1;
    demoClass::ZULPromotion_HideMoreButton();
    LanguageSelection* overlay = LanguageSelection::create();
    multi = overlay;
    if (overlay != nullptr) {
        // On the title layer itself, so the pan does not carry it away.
        addChild(overlay, 100000);
    }
}

// Each press undoes one layer: first the language overlay, then the settings pop-up, and only with
// neither open does the press reach the base class.
void HelloWorld::keyBackClicked()
{
    // Only an overlay of this screen counts; a flag left by another screen does not.
    if (isOpenMultiLanguage == 1 && multi != nullptr && multi->getParent() == this) {
        // The overlay is moved out of sight, not removed, and remains a child of this layer.
        // Clearing the flag is what lets the next press pass on to the pop-up or the base class.
        multi->setPosition(1000000, 100000);
        demoClass::ZULPromotion_ShowHomeScreenPopup(true);
        isOpenMultiLanguage = 0;
        demoClass::ZULPromotion_ShowMoreButton();
        return;
    }
    if (popUp_state == kPopUpOpen) {
        closePopUp();
        return;
    }
    Layer::keyBackClicked();
    demoClass::getInstance();
}

// ---- scenery taps ----

void HelloWorld::runHouseJelly()
{
    // Drops a jelly that is still running, so quick taps, or several hits from one tap, restart
    // the movement instead of stacking it.
    house->stopAllActions();
    // It rests at 0.9 afterwards.
    house->runAction(Sequence::create(
        ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 1.0f, 1.1f),
        ScaleTo::create(0.1f, 1.1f, 1.0f), ScaleTo::create(0.1f, 0.9f, 0.9f)));
}

// The four moves add up to zero (2 - 2 - 2 + 2), so a shake that runs to its end leaves the tree
// where it stood. Four rounds last 0.7 s with a last step of 0.025 s and 0.8 s with 0.05 s.
void HelloWorld::shakeTree(Sprite* tree, float lastStep)
{
    tree->stopAllActions();
    tree->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.05f, Vec2(2, 0)), MoveBy::create(0.05f, Vec2(-2, 0)),
                         MoveBy::create(0.05f, Vec2(-2, 0)), MoveBy::create(lastStep, Vec2(2, 0))),
        4));
}

// Handles the first touch only. The tests do not exclude one another: a tap where boxes overlap
// sets off every match, and a title tap still goes through the rest.
void HelloWorld::touchesBegan(const TouchSet& touches)
{
    if (touches.empty()) {
        return;
    }
    // Converting through `world` takes the pan into account. With the layer at y 770, a touch at y
    // 300 becomes -470, which can be compared directly with the sprites' boxes.
    const Vec2 p = world->convertTouchToNodeSpace(touches.front());
    touch_point = p;

    if (title->getBoundingBox().containsPoint(p)) {
        // The endless jelly does not come back after a tap.
        title->stopAllActions();
        runTitleJelly(false);
        Audio::get().playEffect("tindlebrook.mp3");
        // Blocks touches for the first 1.5 s of the voice, with the same timer callback that first
        // enabled them.
        setTouchEnabled(false);
        scheduleOnce(&HelloWorld::Set_Touch_On, 1.5f);
    }
    if (tree_1->getBoundingBox().containsPoint(p)) {
        shakeTree(tree_1, 0.025f);
        restart(dry_leaves_1);
    }
    for (int k = 0; k < 5; ++k) {
        if (flowers[k]->getBoundingBox().containsPoint(p)) {
            squashFlower(k);
            Audio::get().playEffect("VIEW_8_Drag 2.mp3");
        }
    }
    if (tree_2->getBoundingBox().containsPoint(p)) {
        shakeTree(tree_2, 0.05f);
        restart(dry_leaves_2);
    }
    for (Sprite* area : tree_hit_areas) {
        if (area->getBoundingBox().containsPoint(p)) {
            leaves->setPosition(area->getPosition());
            restart(leaves);
        }
    }
    if (house->getBoundingBox().containsPoint(p)) {
        runHouseJelly();
    }
    if (front_bush->getBoundingBox().containsPoint(p)) {
        leaves->setPosition(p);
        restart(leaves);
    }
    // A tap on a cloud shakes the house, not the cloud. The boxes are read at the moment of the
    // tap, so the hit follows the moving clouds.
    for (Sprite* cloud : clouds) {
        if (cloud->getBoundingBox().containsPoint(p)) {
            runHouseJelly();
        }
    }
    if (black_cloud->getBoundingBox().containsPoint(p)) {
        runHouseJelly();
    }
}

void HelloWorld::touchesMoved(const TouchSet& touches)
{
    if (!touches.empty()) {
        touch_point = world->convertTouchToNodeSpace(touches.front());
    }
}

void HelloWorld::touchesEnded(const TouchSet& touches)
{
    if (!touches.empty()) {
        touch_point = world->convertTouchToNodeSpace(touches.front());
    }
}

// ---- banner squeeze ----

void HelloWorld::ScaleMyView_Init()
{
    LevelFrame::bannerInit(this);
}

// The elapsed time is ignored; the shared level frame code does the work on this layer.
void HelloWorld::ScaleMyView(float)
{
    LevelFrame::bannerAnimate(this);
}
