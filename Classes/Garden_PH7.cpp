/*
 * Runs a level as a chain of stages on one layer: six pots are sown, then watered, insects are
 * tapped away, the pots are turned in a top view, and the ripe bunches are picked. init() builds
 * the sprites for these stages in advance, hidden, parked or off to the side, and later code
 * reveals them. Touch handlers hit-test and start the work on a pot, insect or bunch; flags and
 * counters tell when a stage is complete, and its last item starts the next. Many delays are tuned
 * against each other, so changing one action's length usually means checking the scheduled calls
 * beside it.
 */
#include "Garden_PH7.h"

#include <cmath>
#include <string>
#include <vector>

#include "LevelFrame.h"
#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

const Vec2 kParkedAt(Garden_PH7::kParked, Garden_PH7::kParked);
const Vec2 kCentre(512.0f, 384.0f);
// Room pots 1..3 stand in the front row, 4..6 behind them.
const Vec2 kPotPlaces[Garden_PH7::kPots] = {{212, 170}, {512, 170}, {812, 170},
                                            {212, 310}, {512, 310}, {812, 310}};
// The order differs from kPotPlaces: the top view runs from right to left and begins with the
// upper row, so index 0 is the upper right pot here but the front left one in the room.
const Vec2 kTopPotPlaces[Garden_PH7::kPots] = {{812, 584}, {512, 584}, {212, 584},
                                               {812, 284}, {512, 284}, {212, 284}};
const Vec2 kBasketBunchPlaces[Garden_PH7::kPots] = {{803, 155}, {717, 161}, {616, 179},
                                                    {732, 168}, {668, 175}, {805, 171}};
// The basket stands at this x inside its layer.
constexpr float kBasketX = 712.0f;

struct InsectKind {
    const char* picture;
    float scale;
    Color3B splat_tint;
};
// Bugs 1-4, 5-8, 9-12, the spider (13) and the bees (14-16).
const InsectKind kBug1{"Ph2_Bug_1_1.png", 1.0f, Color3B(200, 255, 166)};
const InsectKind kBug2{"Ph2_Bug_2_1.png", 0.5f, Color3B(55, 16, 93)};
// CreateInsect() pulses this kind between 0.45 and 0.5, so the scale here and the numbers there
// have to change together.
const InsectKind kBug3{"Ph2_Bug_3_1.png", 0.5f, Color3B(255, 0, 0)};
const InsectKind kSpider{"Spider_1_1.png", 0.5f, Color3B(0, 0, 0)};
const InsectKind kBee{"Ph7_bee_ani_1.png", 1.0f, Color3B(255, 255, 0)};
// These indices count from 0, while the comment above the kinds counts from 1: the 13th insect is
// index 12.
constexpr int kSpiderIndex = 12;
constexpr int kFirstBee = 13;
const Vec2 kBugPlaces[12] = {{867, 486}, {146, 491}, {813, 364}, {210, 353},
                             {861, 432}, {191, 457}, {514, 504}, {517, 355},
                             {575, 463}, {748, 325}, {141, 316}, {524, 307}};
// The spider is hit only inside this square, wherever it bobs.
const Rect kSpiderHitArea(488.0f, 569.0f, 50.0f, 50.0f);

// Example: index 7 fails the first test and passes the second, giving kBug2; 12 gives the spider,
// and whatever is left gives a bee.
const InsectKind& insectKind(int index)
{
    if (index < 4)
        return kBug1;
    if (index < 8)
        return kBug2;
    if (index < 12)
        return kBug3;
    if (index == kSpiderIndex)
        return kSpider;
    return kBee;
}

Vec2 pictureSize(const Node* node)
{
    const Size size = node->getContentSize();
    return Vec2(size.width, size.height);
}

Animation* framesOf(std::vector<std::string> files, float delay, bool restore)
{
    return Animation::createWithFiles(files, delay, restore);
}

// The picture swap that keeps the new picture: a one-frame animation lasting `seconds`.
Animate* swapTo(const char* picture, float seconds)
{
    return Animate::create(framesOf({picture}, seconds, false));
}

RepeatForever* beeWings()
{
    return RepeatForever::create(
        Animate::create(framesOf({"Ph7_bee_ani_1.png", "Ph7_bee_ani_2.png"}, 0.1f, true)));
}

// The hands' hop on the spot.
ActionInterval* hop()
{
    // The jump has a zero offset, so the hand lands where it started and can repeat without
    // drifting.
    return EaseBackInOut::create(JumpBy::create(1.0f, Vec2(), 10.0f, 1));
}

}  // namespace

Garden_PH7::~Garden_PH7()
{
    // The turning sound loops, so it would play on after the layer is gone if the level ended in
    // the middle of a turn.
    if (drag_sound)
        Audio::get().stopEffect(drag_sound_id);
}

bool Garden_PH7::init()
{
    if (!Layer::init())
        return false;
    LevelFrame::addCommonFrame(this, 7, 450000, true);

    water_active = false;
    // The order below counts: Active_Seeds() uses a hand from CreateHint() and the packet from
    // Create_Seeds(), so both have to exist before it runs.
    createRoom();

    CreateHint();
    Create_Seeds();
    Active_Seeds();
    Create_Water();
    CreateInsect();
    CreateLayer();

    Audio::get().playEffect("phase7_Lets grow some strawberry.mp3");

    LevelFrame::finishSetUp(this, "Tindlebrook_Garden_PH7");
    return true;
}

void Garden_PH7::createRoom()
{
    back_wall = SceneSupport::addSprite(this, "ph7_back-bg.png", Vec2(512.0f, 768.0f), 1);
    // With this anchor the picture hangs by its top edge from y = 768; the floor below uses the
    // opposite anchor and stands on y = 0.
    back_wall->setAnchorPoint(Vec2(0.5f, 1.0f));
    createPassingBees();
    floor_sprite = SceneSupport::addSprite(this, "ph7_flor.png", Vec2(512.0f, 0.0f), 3);
    floor_sprite->setAnchorPoint(Vec2(0.5f, 0.0f));
    window_sprite = SceneSupport::addSprite(this, "ph7_window.png", Vec2(512.0f, 768.0f), 4);
    window_sprite->setAnchorPoint(Vec2(0.5f, 1.0f));

    splat = SceneSupport::addSprite(this, "cocroach_germs_blast_5.png", Vec2(kParked, 768.0f), 10);
    splat->setAnchorPoint(Vec2(0.5f, 1.0f));

    for (int i = 0; i < kPots; ++i) {
        pot_sown[i] = 0;
        pot_watered[i] = 0;
        // The front row gets the higher z, so its pots cover the ones behind where the pictures
        // overlap.
        pots[i] = SceneSupport::addSprite(this, "Ph7_port.png", kPotPlaces[i], i < 3 ? 6 : 5);
        pots[i]->setAnchorPoint(Vec2(0.5f, 0.0f));
    }
}

void Garden_PH7::createPassingBees()
{
    for (Sprite*& bee : passing_bees) {
        bee = SceneSupport::addSprite(this, "Ph7_bee_ani_1.png", kParkedAt, 2);
        bee->runAction(beeWings());
        // These values are drawn once, when the bee is made, so a bee repeats its own wait,
        // heights and flight time in each round. A draw of 0.5 gives a wait of 9 s and a flight of
        // 10 s.
        const float wait = 3.0f + 12.0f * SceneSupport::unitClosed();
        const float fromY = 570.0f + 160.0f * SceneSupport::unitOpen();
        const float flight = 8.0f + 4.0f * SceneSupport::unitClosed();
        const float toY = 570.0f + 160.0f * SceneSupport::unitOpen();
        bee->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(wait), Place::create(Vec2(-200.0f, fromY)),
            MoveTo::create(flight, Vec2(1500.0f, toY)))));
    }
}

// ---- the hands ----

void Garden_PH7::CreateHint()
{
    const Vec2 places[kHands] = {{930, 517}, {930, 517}, {930, 390},
                                 {846, 450}, {930, 517}, {930, 517}};
    for (int h = 0; h < kHands; ++h) {
        hands[h] = SceneSupport::addSprite(this, "COMMON_HAND_HINT.png", places[h], 16);
        // The loops below start at once on the hidden hands; showing a hand later reveals its loop
        // at whatever point it has reached.
        hands[h]->setVisible(false);
    }
    // Hands 1 and 2 show the drag from the tool to a pot; 3 and 4 only hop; 5 and 6 never show.
    for (int h = 0; h < 2; ++h)
        hands[h]->runAction(RepeatForever::create(
            Sequence::create(hop(), MoveTo::create(1.0f, Vec2(841.0f, 400.0f)),
                             MoveTo::create(0.1f, Vec2(930.0f, 517.0f)))));
    for (int h = 2; h < 4; ++h)
        hands[h]->runAction(RepeatForever::create(hop()));
}

// ---- sowing ----

void Garden_PH7::Create_Seeds()
{
    for (int i = 0; i < kPots; ++i) {
        seeds[i] = SceneSupport::addSprite(this, "Ph7_big-seeds.png", kParkedAt, 7);
        seeds[i]->setScale(0.4f);

        sprouts[i] = SceneSupport::addSprite(this, "Ph7_Leafs_Green1.png", kParkedAt, 7);
        // Scale 0 keeps the sprout out of sight until sowPot() sets it to 1.
        sprouts[i]->setScale(0.0f);
        const Vec2 size = pictureSize(sprouts[i]);
        // The green bunch is a child of the sprout, so its place is given in the sprout's own
        // coordinates and it follows the sprout when sowPot() moves it.
        green_bunches[i] = SceneSupport::addSprite(sprouts[i], "ph7_green-straberry_bunch.png",
                                     Vec2(size.x / 1.5f, size.y / 1.6f), 7);
        green_bunches[i]->setVisible(false);

        // The red bunch belongs to the layer, not to the sprout. Its z of 12 puts it in front of
        // the basket layer (11) and behind the top view (13), which hides it until the harvest.
        red_bunches[i] = SceneSupport::addSprite(this, "ph7_red-straberry_bunch.png",
                                   kPotPlaces[i] + Vec2(0.0f, 200.0f), 12);
        red_bunches[i]->setVisible(false);
    }
    seed_packet = SceneSupport::addSprite(this, "ph7_seeds-packet.png", Vec2(1700.0f, 600.0f), 10);
}

void Garden_PH7::Active_Seeds()
{
    // The two seconds match the packet's 1.0 s wait and 1.0 s slide, so the hand appears as the
    // packet arrives.
    hands[0]->runAction(Sequence::create(DelayTime::create(2.0f), Show::create()));
    seed_packet->stopAllActions();
    seed_packet->runAction(Sequence::create(
        DelayTime::create(1.0f), EaseIn::create(MoveTo::create(1.0f, Vec2(896.0f, 600.0f)), 2.0f)));
}

// Ends the drag and plays the sowing from fixed offsets, wherever the finger was. For the pot at
// (212, 170) the packet goes to (292, 450), the seeds start at (207, 415) and fall 70 to (207,
// 345), which is also where the sprout stands.
void Garden_PH7::sowPot(int i)
{
    drag_mode = 0;
    Audio::get().playEffect("phase7_seeds.mp3");
    pot_sown[i] = 1;

    const Vec2 pot = pots[i]->getPosition();
    seed_packet->stopAllActions();
    seed_packet->setPosition(pot + Vec2(80.0f, 280.0f));
    seed_packet->runAction(Sequence::create(RotateTo::create(0.5f, -80.0f), DelayTime::create(1.0f),
                                            RotateTo::create(0.5f, 0.0f)));
    const Vec2 packet = seed_packet->getPosition();

    // Hidden until the packet has finished tipping at 0.5 s; then the seeds fall for 0.5 s, rest
    // for 0.5 s and fade from 1.5 to 2.5 s.
    seeds[i]->setVisible(false);
    seeds[i]->setPosition(packet + Vec2(-85.0f, -35.0f));
    seeds[i]->runAction(Sequence::create(
        DelayTime::create(0.5f), Show::create(),
        Spawn::create(MoveBy::create(0.5f, Vec2(0.0f, -70.0f)), ScaleTo::create(0.5f, 1.0f)),
        DelayTime::create(0.5f), FadeOut::create(1.0f)));

    // Counts from 1, so that 0 can mean no pot; Finish_Water() subtracts the 1 again.
    current_pot = i + 1;
    sprouts[i]->stopAllActions();
    sprouts[i]->setScale(1.0f);
    sprouts[i]->setOpacity(0);
    sprouts[i]->setPosition(packet + Vec2(-85.0f, -105.0f));
    // The sprout fades in from 2.0 to 3.0 s and so overlaps the last half second of the seeds'
    // fade.
    sprouts[i]->runAction(Sequence::create(DelayTime::create(2.0f), FadeIn::create(1.0f)));

    // Touches come back at 1.5 s, after Finish_Seeds() at 1.0 s. Were they back earlier, a new
    // drag could move the packet before the burst reads its position.
    scheduleOnce(&Garden_PH7::Finish_Seeds, 1.0f);
    Touch_Off();
    scheduleOnce(&Garden_PH7::Touch_On, 1.5f);
}

// Runs after each sown pot, with its burst at the new sprout. It goes past the loop just when no
// pot is left unsown, then sends the packet away and opens the watering.
void Garden_PH7::Finish_Seeds()
{
    // touchesMoved() hid the overlay during the drag; it returns here without waiting for the
    // finger to lift.
    LevelFrame::setOverlayVisible(this, true);
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("star.plist", seed_packet->getPosition() + Vec2(-85.0f, -105.0f));

    for (int sown : pot_sown)
        if (!sown)
            return;
    seed_packet->stopAllActions();
    // At 1.0 s the packet is still held tipped, and the stop above has removed its turn back, so
    // it is set upright by hand.
    seed_packet->setRotation(0.0f);
    seed_packet->runAction(MoveTo::create(2.0f, Vec2(1500.0f, seed_packet->getPositionY())));
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("puzzleSuccess.plist", kCentre);
    Active_Water();
}

// ---- watering ----

void Garden_PH7::Create_Water()
{
    water_can = SceneSupport::addSprite(this, "ph7_water-can.png", Vec2(1500.0f, 610.0f), 15);

    water_stream = ParticleSystem::create("Ph7_water_particle.plist");
    water_stream->setStartSize(0.0f);
    water_stream->setStartSizeVar(9.0f);
    water_stream->setEndSize(8.0f);
    water_stream->setPosition(kParkedAt);
    water_stream->stopSystem();
    addChild(water_stream, 16);

    meter_back = SceneSupport::addSprite(this, "Ph2_Water_Meter_Back.png", Vec2(83.0f, 304.0f), 25);
    meter_back->setAnchorPoint(Vec2(0.5f, 0.0f));
    meter_back->setOpacity(0);

    meter_fill = ProgressTimer::create(Sprite::create("Ph2_Water_Meter_Fill.png"));
    meter_fill->setType(ProgressTimer::Type::Bar);
    meter_fill->setScale(1.0f, 1.04f);
    meter_fill->setAnchorPoint(Vec2(0.5f, 0.0f));
    // This midpoint and the change rate below make the bar grow upwards from its lower edge, with
    // its width unchanged.
    meter_fill->setMidpoint(Vec2(0.0f, 0.0f));
    meter_fill->setBarChangeRate(Vec2(0.0f, 1.0f));
    meter_fill->setOpacity(0);
    meter_fill->setPercentage(0.0f);
    meter_fill->setPosition(Vec2(89.0f, 315.0f));
    addChild(meter_fill, 26);

    meter_dot = SceneSupport::addSprite(this, "Ph2_Water_Meter_Dot.png", Vec2(87.0f, 545.0f), 25);
    meter_dot->setAnchorPoint(Vec2(0.5f, 0.0f));
    meter_dot->setScale(0.0f);
}

void Garden_PH7::Active_Water()
{
    Audio::get().playEffect("phase7_add some water.mp3");
    hands[1]->runAction(Sequence::create(DelayTime::create(2.0f), Show::create()));
    // From here on touchesBegan() accepts the can as something to drag.
    water_active = true;
    water_can->stopAllActions();
    water_can->runAction(Sequence::create(
        DelayTime::create(1.0f), EaseIn::create(MoveTo::create(1.0f, Vec2(896.0f, 610.0f)), 2.0f)));
    for (Node* part : {static_cast<Node*>(meter_back), static_cast<Node*>(meter_fill),
                       static_cast<Node*>(meter_dot)}) {
        part->stopAllActions();
        part->runAction(FadeIn::create(1.0f));
    }
}

// The watering counterpart of sowPot(), again from fixed offsets: for the pot at (212, 170) the
// can goes to (332, 490) and the stream starts at (222, 423).
void Garden_PH7::waterPot(int i)
{
    Audio::get().playEffect("phase7_water-bucket-pouring.mp3");
    drag_mode = 0;
    pot_watered[i] = 1;

    const Vec2 pot = pots[i]->getPosition();
    water_can->stopAllActions();
    water_can->setPosition(pot + Vec2(120.0f, 320.0f));
    water_can->runAction(Sequence::create(RotateTo::create(0.5f, -50.0f), DelayTime::create(2.0f),
                                          RotateTo::create(0.5f, 0.0f)));
    water_stream->setPosition(water_can->getPosition() + Vec2(-110.0f, -67.0f));
    // The stream follows the can's movement: on at 0.5 s, when the tilt is reached, and off at 2.5
    // s, when the can begins to turn back.
    scheduleOnce(&Garden_PH7::Water_Particle_On, 0.5f);
    scheduleOnce(&Garden_PH7::Water_Particle_Off, 2.5f);

    green_bunches[i]->runAction(
        Sequence::create(DelayTime::create(2.0f), Show::create(), FadeIn::create(0.5f)));
    sprouts[i]->runAction(
        Sequence::create(DelayTime::create(1.5f), swapTo("Ph7_Leafs_Green2.png", 1.0f)));
    current_pot = i + 1;

    const float now = meter_fill->getPercentage();
    // Six steps of 16.67 add up to 100.02, so the sixth pot reaches a full meter despite the
    // rounding.
    meter_goal = now + 16.67f;
    meter_fill->runAction(
        Sequence::create(DelayTime::create(0.5f), ProgressFromTo::create(2.0f, now, meter_goal)));

    Touch_Off();
    // The fill ends at 2.5 s and touches return at 3.0 s, so the next pot reads a settled
    // percentage. An earlier return could read a half-finished fill and lose part of a step.
    scheduleOnce(&Garden_PH7::Touch_On, 3.0f);
    scheduleOnce(&Garden_PH7::Finish_Water, 2.0f);
}

// Runs 2.0 s into each watering. After the last pot it clears away the can and the meter and
// starts the insects.
void Garden_PH7::Finish_Water()
{
    LevelFrame::setOverlayVisible(this, true);
    Audio::get().playEffect("Partical_small.mp3");
    if (current_pot >= 1)
        addBurst("star.plist", seeds[current_pot - 1]->getPosition());

    for (int watered : pot_watered)
        if (!watered)
            return;
    water_can->stopAllActions();
    // Water_Particle_Off() is not due until 2.5 s, so the last pot's stream is cut here, before
    // the can leaves.
    water_stream->stopSystem();
    water_can->setRotation(0.0f);
    water_can->runAction(Sequence::create(
        DelayTime::create(0.01f), MoveTo::create(2.0f, Vec2(1500.0f, water_can->getPositionY()))));
    // Stopping the bar cuts its last fill short; the sixth pot fills the meter to the top.
    meter_fill->stopAllActions();
    // By now the last fill has run 1.5 of its 2.0 s: from 83.35 it stands near 95.85, and this
    // line takes it to its goal.
    meter_fill->setPercentage(meter_goal);
    for (Node* part : {static_cast<Node*>(meter_dot), static_cast<Node*>(meter_back),
                       static_cast<Node*>(meter_fill)}) {
        part->stopAllActions();
        part->runAction(Sequence::create(DelayTime::create(0.6f),
                                         MoveTo::create(0.5f, Vec2(-500.0f, part->getPositionY()))));
    }
    ActiveInsect();
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("puzzleSuccess.plist", kCentre);
}

void Garden_PH7::Water_Particle_On()
{
    water_stream->resetSystem();
}

void Garden_PH7::Water_Particle_Off()
{
    water_stream->stopSystem();
}

void Garden_PH7::Touch_On()
{
    setTouchEnabled(true);
}

void Garden_PH7::Touch_Off()
{
    setTouchEnabled(false);
}

// ---- insects ----

void Garden_PH7::CreateInsect()
{
    // The insects are made at the start and their loops run while they are hidden, so
    // ActiveInsect() has just to reveal them.
    for (int n = 0; n < kInsects; ++n) {
        const InsectKind& kind = insectKind(n);
        insects[n] = SceneSupport::addSprite(this, kind.picture, kParkedAt, 7);
        insects[n]->setScale(kind.scale);
        insect_killed[n] = 0;
    }

    // The bugs: their two pictures after a pause, and a breath or a wiggle of their own.
    static const char* const kBugFrames[3][2] = {{"Ph2_Bug_1_2.png", "Ph2_Bug_1_1.png"},
                                                 {"Ph2_Bug_2_2.png", "Ph2_Bug_2_1.png"},
                                                 {"Ph2_Bug_3_2.png", "Ph2_Bug_3_1.png"}};
    for (int n = 0; n < 12; ++n) {
        Sprite* bug = insects[n];
        // Groups of four, in step with insectKind(): n = 3 gives kind 1, n = 4 gives kind 2 and n
        // = 11 gives kind 3.
        const int kind = n / 4 + 1;
        const float frame = 0.2f + 0.2f * SceneSupport::unitClosed();
        const float pause = 0.8f + 0.4f * SceneSupport::unitClosed();
        // This loop changes the picture while the one below changes scale or rotation, so both can
        // run on one bug without disturbing each other.
        bug->runAction(RepeatForever::create(Sequence::create(
            DelayTime::create(pause),
            Animate::create(framesOf({kBugFrames[kind - 1][0], kBugFrames[kind - 1][1]}, frame, false)))));
        if (kind == 1) {
            const float in = 0.7f + 0.3f * SceneSupport::unitClosed();
            const float out = 0.7f + 0.3f * SceneSupport::unitClosed();
            bug->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(in, 0.95f, 1.0f), ScaleTo::create(out, 1.0f))));
        } else if (kind == 2) {
            const float wait = 2.0f + 3.0f * SceneSupport::unitOpen();
            bug->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(wait), RotateTo::create(0.2f, -20.0f),
                RotateTo::create(0.2f, 40.0f), RotateTo::create(0.1f, 0.0f))));
        } else {
            const float in = 0.7f + 0.3f * SceneSupport::unitClosed();
            const float out = 0.7f + 0.3f * SceneSupport::unitClosed();
            bug->runAction(RepeatForever::create(
                Sequence::create(ScaleTo::create(in, 0.45f), ScaleTo::create(out, 0.5f))));
        }
    }

    Sprite* spider = insects[kSpiderIndex];
    // The spider hangs by its top edge and waits above the screen; ActiveInsect() lowers it.
    spider->setAnchorPoint(Vec2(0.5f, 1.0f));
    spider->setPosition(Vec2(512.0f, 1200.0f));

    for (int n = kFirstBee; n < kInsects; ++n) {
        Sprite* bee = insects[n];
        bee->runAction(beeWings());
        const float there = 8.0f + 4.0f * SceneSupport::unitClosed();
        const float thereY = 370.0f + 360.0f * SceneSupport::unitOpen();
        const float back = 8.0f + 4.0f * SceneSupport::unitClosed();
        const float backY = 370.0f + 360.0f * SceneSupport::unitOpen();
        // The first leg starts from the parking place; after that the bee shuttles between x =
        // 1000 and x = 50, flipping its picture at both ends.
        bee->runAction(RepeatForever::create(Sequence::create(
            MoveTo::create(there, Vec2(1000.0f, thereY)), FlipX::create(true),
            MoveTo::create(back, Vec2(50.0f, backY)), FlipX::create(false))));
    }

    for (int n = 0; n < 12; ++n)
        insects[n]->setPosition(kBugPlaces[n]);
    for (Sprite* insect : insects) {
        insect->setVisible(false);
        // Brings the opacity down to 0, so that the later fade in starts from nothing.
        insect->runAction(FadeOut::create(0.01f));
    }
}

void Garden_PH7::ActiveInsect()
{
    Audio::get().playEffect((random32() & 1u) ? "phase7_insects & bug.mp3"
                                              : "phase7_Kill all the insects.mp3");
    hands[2]->setVisible(true);
    for (Sprite* insect : insects) {
        insect->setVisible(true);
        insect->runAction(FadeIn::create(1.0f));
    }
    for (int i = 0; i < kPots; ++i) {
        sprouts[i]->runAction(
            Sequence::create(DelayTime::create(0.2f), swapTo("Ph7_Leafs_Green3.png", 1.0f)));
        // The size is read at once, while the picture swap waits 0.2 s, so the new place is worked
        // out from the picture shown until then.
        const Vec2 plant = pictureSize(sprouts[i]);
        green_bunches[i]->setPosition(Vec2(plant.x / 0.97f, plant.y / 0.97f));
    }

    Sprite* spider = insects[kSpiderIndex];
    // The bobbing repeats without end and so cannot be a step of the sequence; a callback starts
    // it once the drop is over.
    spider->runAction(Sequence::create(
        MoveTo::create(2.0f, Vec2(512.0f, 780.0f)), CallFunc::create([spider] {
            spider->runAction(RepeatForever::create(Sequence::create(
                DelayTime::create(1.0f),
                EaseBackOut::create(JumpBy::create(3.0f, Vec2(), 20.0f, 1)))));
        })));
    // Opens the insect test in touchesBegan(). The flag stays set afterwards, which is why
    // tapInsects() has to cope with later touches.
    insects_active = 1;
}

// The loop goes on after a hit, so one tap can kill several insects that overlap.
void Garden_PH7::tapInsects(const Vec2& p)
{
    for (int n = 0; n < kInsects; ++n) {
        Sprite* insect = insects[n];
        const Rect area = n == kSpiderIndex ? kSpiderHitArea : insect->getBoundingBox();
        // A killed insect is hidden but keeps its box, so without the flag a second tap on the
        // same spot would count it again.
        if (!area.containsPoint(p) || insect_killed[n])
            continue;
        Audio::get().playEffect("phase7_Insects_kill.mp3");
        hands[2]->setVisible(false);
        insect_killed[n] = 1;
        ++insects_killed;
        insect->setVisible(false);
        splat->setColor(insectKind(n).splat_tint);
        // The one splat sprite serves all insects and moves to the latest hit. For the spider it
        // uses the tapped point, since that sprite's position is its top edge.
        splat->setPosition(n == kSpiderIndex ? p : insect->getPosition() + Vec2(0.0f, 20.0f));
        splat->stopAllActions();
        splat->runAction(Animate::create(framesOf(
            {"cocroach_germs_blast_1.png", "cocroach_germs_blast_2.png", "cocroach_germs_blast_3.png",
             "cocroach_germs_blast_4.png", "cocroach_germs_blast_5.png"},
            0.13f, false)));
    }
    if (insects_killed <= 15)
        return;

    Audio::get().playEffect("phase7_Kill all the insects.mp3");
    scheduleOnce(&Garden_PH7::LayerStart, 1.5f);
    // Back to 0 because this function still runs on later touches: with the count left at 16, each
    // of them would start the next stage again.
    insects_killed = 0;
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("puzzleSuccess.plist", kCentre);
    top_view->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.01f, Vec2(0.0f, 0.0f))));
    // The bunches change at 0.5 s, the moment the top view arrives in front of them.
    for (int i = 0; i < kPots; ++i) {
        green_bunches[i]->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
        red_bunches[i]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    }
}

// ---- turning the pots and the harvest ----

void Garden_PH7::CreateLayer()
{
    top_view = Layer::create();
    top_view->setPosition(Vec2(kParked, 0.0f));
    addChild(top_view, 13);
    SceneSupport::addSprite(top_view, "phase7_BG_2.png", kCentre, 10);
    // The children of this layer share z 10, so the order of creation decides what covers what:
    // pots, leaves, half-ripe fruit, ripe fruit. Merging the loops would change that order between
    // neighbouring pots.
    for (int k = 0; k < kPots; ++k)
        top_pots[k] = SceneSupport::addSprite(top_view, "phase7_Pot_Top_View.png", kTopPotPlaces[k], 10);
    for (int k = 0; k < kPots; ++k)
        top_leaves[k] = SceneSupport::addSprite(top_view, "Ph7_Leafs_Green3.png", kTopPotPlaces[k], 10);
    for (int k = 0; k < kPots; ++k)
        top_half_ripe[k] =
            SceneSupport::addSprite(top_view, "phase7_Red_Green_Strawberry.png", kTopPotPlaces[k], 10);
    for (int k = 0; k < kPots; ++k) {
        top_ripe[k] = SceneSupport::addSprite(top_view, "ph7_red-straberry_bunch.png", kTopPotPlaces[k], 10);
        top_ripe[k]->setVisible(false);
    }
    sunbeams = SceneSupport::addSprite(top_view, "phase7_Sun_Raises.png", Vec2(0.0f, 768.0f), 10);
    sunbeams->setAnchorPoint(Vec2(0.0f, 1.0f));
    sunbeams->runAction(RepeatForever::create(
        Sequence::create(RotateBy::create(10.0f, -5.0f), RotateBy::create(10.0f, 5.0f))));

    const Vec2 potSize = pictureSize(top_pots[0]);
    circling_hint = SceneSupport::addSprite(top_pots[0], "phase7_moving.png", potSize * 0.5f, 10);
    circling_hint->runAction(RepeatForever::create(RotateBy::create(5.0f, 360.0f)));

    basket_layer = Layer::create();
    basket_layer->setPosition(Vec2(kParked, 0.0f));
    addChild(basket_layer, 11);
    // Back, bunches and front share z 0 and are added in this order, so the bunches appear inside
    // the basket.
    SceneSupport::addSprite(basket_layer, "Ph2_basket_Back.png", Vec2(kBasketX, 128.0f), 0);
    for (int i = 0; i < kPots; ++i) {
        basket_bunches[i] =
            SceneSupport::addSprite(basket_layer, "ph7_red-straberry_bunch.png", kBasketBunchPlaces[i], 0);
        basket_bunches[i]->setVisible(false);
    }
    SceneSupport::addSprite(basket_layer, "Ph2_basket_Front.png", Vec2(kBasketX, 128.0f), 0);
}

void Garden_PH7::LayerStart()
{
    Audio::get().playEffect((random32() & 1u) ? "phase7_I love strawberry.mp3"
                                              : "phase7_wow so fress & juicy strawbarrys.mp3");
    // Goes to 1 after the insects, which opens the turning, and to 2 after the last turned pot,
    // which opens the picking.
    ++stage;
}

// Called for each move inside the selected pot's box. The pot takes the angle of the finger around
// its centre instead of adding up small turns.
void Garden_PH7::turnPot(int k, Touch* touch)
{
    // Starts the loop once per drag; without the check each move would add another loop and lose
    // the id of the one before.
    if (!drag_sound) {
        drag_sound_id = Audio::get().playEffect("phase7_Drag.mp3", true);
        drag_sound = 1;
    }
    const Vec2 previous = convertToNodeSpace(touch->getPreviousLocation());
    const Vec2 d = previous - top_pots[k]->getPosition();
    // atan2 counts anticlockwise and the sprite's rotation clockwise, hence the minus sign;
    // 57.29578 turns radians into degrees. A finger straight above the centre gives -90.
    const float degrees = -std::atan2(d.y, d.x) * 57.29578f;
    for (Sprite* part : {top_pots[k], top_leaves[k], top_half_ripe[k], top_ripe[k]})
        part->setRotation(degrees);

    // Progress is the number of moves, not the angle covered. It is kept when the finger lifts, so
    // a pot can be finished over several drags.
    move_counter[k] += 1.0f;
    if (move_counter[k] < static_cast<float>(kTurnMoves))
        return;
    for (Sprite* part : {top_pots[k], top_leaves[k], top_half_ripe[k], top_ripe[k]})
        part->setRotation(0.0f);
    pot_turned[k] = 1;
    ++turned_pots;
    top_half_ripe[k]->setVisible(false);
    top_ripe[k]->setVisible(true);
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("star.plist", top_pots[k]->getPosition());

    if (turned_pots <= 5)
        return;
    hands[3]->runAction(Sequence::create(DelayTime::create(1.0f), Show::create()));
    // A plain layer has no opacity: the fade only takes its time.
    top_view->runAction(Sequence::create(FadeOut::create(0.5f), DelayTime::create(0.5f),
                                         MoveTo::create(0.01f, kParkedAt)));
    // The basket arrives at 1.0 s, just as the top view leaves, and LayerStart() allows picking at
    // 1.5 s, when both are in place.
    basket_layer->runAction(
        Sequence::create(DelayTime::create(0.5f), MoveTo::create(0.5f, Vec2(0.0f, 0.0f))));
    Audio::get().playEffect("Partical_small.mp3");
    addBurst("puzzleSuccess.plist", kCentre);
    scheduleOnce(&Garden_PH7::LayerStart, 1.5f);
}

void Garden_PH7::pickBunch(int i)
{
    Audio::get().playEffect("phase7_strawberry pick.mp3");
    hands[3]->setVisible(false);

    Sprite* bunch = red_bunches[i];
    bunch->runAction(MoveTo::create(0.5f, Vec2(bunch->getPositionX(), 170.0f)));
    bunch->runAction(RotateBy::create(1.0f, 360.0f * SceneSupport::unitOpen()));
    bunch->runAction(Sequence::create(DelayTime::create(0.5f), Hide::create()));
    basket_bunches[i]->runAction(Sequence::create(DelayTime::create(0.5f), Show::create()));
    // The whole layer shifts to bring the basket under the bunch: for a bunch at x = 212 it moves
    // to -500, and 712 - 500 = 212. It takes 0.3 s, so the basket is there before the 0.5 s fall
    // ends.
    basket_layer->runAction(MoveTo::create(0.3f, Vec2(bunch->getPositionX() - kBasketX, 0.0f)));

    bunch_picked[i] = 1;
    // Holds off further touches for 1.0 s, so the basket is not called away while this bunch is
    // still falling.
    busy = 1;
    scheduleOnce(&Garden_PH7::setMover, 1.0f);
    ++picked_counter;
    // The sixth bunch ends the level; the 2.0 s leave time for its fall and the burst.
    if (picked_counter > 5) {
        Audio::get().playEffect("Partical_small.mp3");
        addBurst("puzzleSuccess.plist", kCentre);
        scheduleOnce(&Garden_PH7::GameComplete, 2.0f);
    }
}

void Garden_PH7::setMover()
{
    busy = 0;
}

// ---- touches ----

Touch* Garden_PH7::pickTouch(const TouchSet& touches) const
{
    if (touches.empty())
        return nullptr;
    // During a drag the finger that started it is preferred. If it is not in this set the first
    // touch is returned instead, which is why touchesEnded() compares the id once more.
    if (isDragging())
        for (Touch* touch : touches)
            if (touch->getID() == drag_touch_id)
                return touch;
    return touches.front();
}

void Garden_PH7::touchesBegan(const TouchSet& touches)
{
    Touch* touch = pickTouch(touches);
    if (!touch)
        return;
    touch_point = touch->getLocation();

    if (seed_packet->getBoundingBox().containsPoint(touch_point)) {
        drag_mode = 1;
        drag_touch_id = touch->getID();
        hands[0]->setVisible(false);
        Audio::get().playEffect("phase7_Drag.mp3");
    }
    // Tested after the packet, so where both boxes hold the point the can wins.
    if (water_active && water_can->getBoundingBox().containsPoint(touch_point)) {
        drag_mode = 2;
        drag_touch_id = touch->getID();
        hands[1]->setVisible(false);
        Audio::get().playEffect("phase7_Drag.mp3");
    }
    if (insects_active == 1)
        tapInsects(touch_point);

    if (selected_pot == 0 && stage == 1) {
        for (int k = 0; k < kPots; ++k) {
            if (!top_pots[k]->getBoundingBox().containsPoint(touch_point))
                continue;
            // Stored from 1, as 0 means that no pot is selected.
            selected_pot = k + 1;
            drag_touch_id = touch->getID();
            Audio::get().playEffect("phase7_pick.mp3");
            circling_hint->setVisible(false);
        }
    }

    if (stage == 2 && !busy) {
        for (int i = 0; i < kPots; ++i)
            if (red_bunches[i]->getBoundingBox().containsPoint(touch_point) && !bunch_picked[i])
                pickBunch(i);
    }
}

void Garden_PH7::touchesMoved(const TouchSet& touches)
{
    Touch* touch = pickTouch(touches);
    if (!touch)
        return;
    touch_point = touch->getLocation();

    if (drag_mode == 1) {
        seed_packet->setPosition(touch_point);
        LevelFrame::setOverlayVisible(this, false);
        const Rect packet = seed_packet->getBoundingBox();
        for (int i = 0; i < kPots; ++i) {
            // The tool's whole box counts, not the finger. The loop must stop at the first match,
            // because sowPot() moves the packet and the box measured above no longer fits it.
            if (!pot_sown[i] && pots[i]->getBoundingBox().intersectsRect(packet)) {
                sowPot(i);
                break;
            }
        }
    } else if (drag_mode == 2) {
        water_can->setPosition(touch_point);
        LevelFrame::setOverlayVisible(this, false);
        const Rect can = water_can->getBoundingBox();
        for (int i = 0; i < kPots; ++i) {
            if (!pot_watered[i] && pots[i]->getBoundingBox().intersectsRect(can)) {
                waterPot(i);
                break;
            }
        }
    }

    if (selected_pot != 0) {
        LevelFrame::setOverlayVisible(this, false);
        const int k = selected_pot - 1;
        // A finished pot stays selected until the finger lifts, so pot_turned keeps further moves
        // from counting it twice.
        if (top_pots[k]->getBoundingBox().containsPoint(touch_point) && !pot_turned[k])
            turnPot(k, touch);
    }
}

void Garden_PH7::touchesEnded(const TouchSet& touches)
{
    Touch* touch = pickTouch(touches);
    if (!touch)
        return;
    touch_point = touch->getLocation();
    // Another finger lifting leaves a drag in progress alone.
    if (isDragging() && touch->getID() != drag_touch_id)
        return;

    if (drag_mode == 1) {
        drag_mode = 0;
    } else if (drag_mode == 2) {
        // Reached when the can is let go without watering: waterPot() has already cleared
        // drag_mode, so lifting the finger afterwards does not cut its pouring sound.
        Audio::get().stopAllEffects();
        drag_mode = 0;
    }
    if (selected_pot != 0) {
        selected_pot = 0;
        Audio::get().stopEffect(drag_sound_id);
        drag_sound = 0;
    }
    drag_touch_id = -1;
    LevelFrame::setOverlayVisible(this, true);
}

// ---- the frame ----

void Garden_PH7::addBurst(const char* file, const Vec2& where)
{
    // z 16 puts the bursts in front of the top view at 13 and the red bunches at 12.
    SceneSupport::addBurst(this, file, where, 16);
}

void Garden_PH7::GameComplete()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
