/*
 * Runs a milkshake-making scene as a fixed chain of touch steps: the cap comes off, strawberries
 * and milk are dragged to the jar, the cap goes back on, a button blends, the cap comes off again
 * and the jar fills a glass. The step field decides what touchesBegan accepts; it sets a held
 * flag, touchesMoved carries the piece until it overlaps drop_target and then advances step, and
 * touchesEnded sends an undropped piece home. Sounds, voice lines, sparkles and hand hints read
 * shared fields (effect_id, voice_id, particle_point, hint_stage) when their timers fire, so those
 * are set beforehand. Blending leaves the touch path: it switches touch off and a timer moves on
 * to step 6.
 */
#include "Juice_maker.h"

#include <string>
#include <vector>

#include "Globals.h"
#include "LevelFrame.h"
#include "SceneSupport.h"
#include "Setting_Button.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/progress_timer.h"
#include "engine/scene.h"
#include "engine/sprite.h"

using namespace engine;

namespace {

// Tints both the glass filling and the pouring stream, so the two match while the jar empties.
const Color3B kMilkshakePink(255, 110, 207);

// Where the bowl, the strawberries, the milk carton and the jar rest between drags.
const Vec2 kBowlHome(335.0f, 351.0f);
const Vec2 kStrawberriesHome(338.0f, 354.0f);
const Vec2 kMilkHome(792.0f, 396.0f);
const Vec2 kJarHome(500.0f, 415.0f);
// The cap on the jar, and where it lies after it was first taken off.
const Vec2 kCapOnJar(486.0f, 562.0f);
const Vec2 kCapOnCounter(208.0f, 208.0f);
// The strawberries tipped into the jar (also where their sparkles show).
const Vec2 kInTheJar(481.0f, 327.0f);
// The hand's opening and stage-5 path: towards the cap.
const Vec2 kHandAtCapStart(190.0f, 545.0f);
const Vec2 kHandAtCapEnd(321.0f, 541.0f);

// Gives the middle of a node in its own space, whose origin is the lower left corner, so the
// result can be used as a position for its children. A 200 x 100 node gives (100, 50), wherever
// the node stands on screen.
Vec2 centreOf(const Node* node)
{
    const Size size = node->getContentSize();
    return Vec2(size.width / 2.0f, size.height / 2.0f);
}

// The bar starts empty. With a change rate of 0 in x it keeps its full width, so of the midpoint
// just the y value matters: 0 pins the bottom edge and the picture is revealed from there. That is
// why the glass with (0, 0) and the jar with (1, 0) fill alike.
ProgressTimer* addBar(Node* parent, const char* picture, const Vec2& position, int z,
                      const Vec2& midpoint)
{
    ProgressTimer* bar = ProgressTimer::create(Sprite::create(picture));
    bar->setType(ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(Vec2(0.0f, 1.0f));  // fills upwards
    bar->setPercentage(0.0f);
    bar->setPosition(position);
    parent->addChild(bar, z);
    return bar;
}

RepeatForever* framesForever(std::vector<std::string> files, float delay)
{
    return RepeatForever::create(Animate::create(Animation::createWithFiles(files, delay)));
}

}  // namespace

// The comparison keeps the pointer intact when another layer has already stored its own overlay
// there; it is cleared just when it still refers to this one.
Juice_maker::~Juice_maker()
{
    // call_setting_juice is not owning: it must not outlive this layer's overlay.
    if (call_setting_juice == setting_overlay)
        call_setting_juice = nullptr;
}

bool Juice_maker::init()
{
    if (!Layer::init())
        return false;
    setting_overlay = LevelFrame::addCommonFrame(this, 9, 110000, true);
    call_setting_juice = setting_overlay;

    step = 1;
    build_layout();

    // The gate has to be open and the line chosen before the timer fires, because
    // sound_APPRECIATION() reads both at that moment.
    voice_gate = true;
    voice_id = 1;
    scheduleOnce(&Juice_maker::sound_APPRECIATION, 1.0f);

    LevelFrame::finishSetUp(this, "Tindlebrook_Juice_maker");
    return true;
}

void Juice_maker::build_layout()
{
    // Added in this order: it decides the drawing order among equal z-orders.
    background = SceneSupport::addSprite(this, "JUCE_MAKER_bg.png", Vec2(512.0f, 384.0f), 1);
    carpet = SceneSupport::addSprite(this, "JUCE_MAKER_carpet.png", Vec2(506.0f, 204.0f), 1);

    // The bowl and the strawberries are siblings, not parent and child, so a drag has to move
    // both. That also lets the fruit tip out and stay behind when the bowl goes home.
    bowl = SceneSupport::addSprite(this, "JUCE_MAKER_bowl-back.png", kBowlHome, 2);
    bowl_copy = SceneSupport::addSprite(bowl, "JUCE_MAKER_bowl-back.png", centreOf(bowl), 2);

    // Off screen until the cap comes off the second time.
    glass = SceneSupport::addSprite(this, "JUCE_MAKER_glass.png", Vec2(-200.0f, 283.0f), 2);
    glass_fill = addBar(glass, "JUCE_MAKER_glass_in_1.png", centreOf(glass), 0, Vec2(0.0f, 0.0f));
    glass_fill->setColor(kMilkshakePink);

    blender = SceneSupport::addSprite(this, "JUCE_MAKER_juicer-machin.png", Vec2(479.0f, 228.0f), 2);
    blender_button = SceneSupport::addSprite(this, "JUCE_MAKER_machine_button.png", Vec2(480.0f, 174.0f), 2);

    strawberries = SceneSupport::addSprite(this, "ph7_red-straberry_bunch.png", kStrawberriesHome, 2);
    strawberries->setScale(0.8f);

    jar = SceneSupport::addSprite(this, "JUCE_MAKER_juicer-font.png", kJarHome, 2);
    const Vec2 jarCentre = centreOf(jar);
    jar_copy = SceneSupport::addSprite(jar, "JUCE_MAKER_juicer-font.png", jarCentre, 2);
    milk_in_jar = addBar(jar, "milk_in_jar_0.png", jarCentre + Vec2(-18.0f, -35.0f), 1,
                         Vec2(1.0f, 0.0f));
    // Stands in for the milk bar from blending onwards. The anchor at the bottom edge lets the
    // later scale to zero height drain it downwards instead of shrinking it towards its middle.
    jar_contents = SceneSupport::addSprite(jar, "milk_in_jar_0.png", jarCentre + Vec2(-18.0f, -120.0f), 1);
    jar_contents->setAnchorPoint(Vec2(0.5f, 0.0f));
    jar_contents->setVisible(false);
    jar_back = SceneSupport::addSprite(jar, "JUCE_MAKER_juicer-back.png", jarCentre + Vec2(-17.0f, 135.0f), 2);

    cap = SceneSupport::addSprite(this, "JUCE_MAKER_jar-cap.png", kCapOnJar, 2);

    // Only its box counts: the jar's mouth, later the glass.
    drop_target = SceneSupport::addSprite(this, "White_Dot.png", Vec2(546.0f, 650.0f), 2);
    drop_target->setVisible(false);

    shadow = SceneSupport::addSprite(this, "JUCE_MAKER_juicer-shadow.png", Vec2(517.0f, 210.0f), 1);

    milk_carton = SceneSupport::addSprite(this, "JUCE_MAKER_milk.png", kMilkHome, 1);
    // A child of the carton, so it follows the drag and the tilt. Its frames loop from the start
    // while it is hidden; the pouring code merely shows and hides it, and stopping all its actions
    // would freeze the picture.
    milk_stream = SceneSupport::addSprite(milk_carton, "sMilk_Anim_1.png",
                            centreOf(milk_carton) + Vec2(-55.0f, 45.0f), 2);
    milk_stream->setVisible(false);
    milk_stream->setRotation(10.0f);
    milk_stream->runAction(
        framesForever({"sMilk_Anim_1.png", "sMilk_Anim_2.png", "sMilk_Anim_3.png"}, 0.3f));

    // A child of the layer, not of the jar, so it stays in place while the jar tilts and travels
    // back. As with the milk, the loop runs unseen until the pour shows it.
    pour_stream = SceneSupport::addSprite(this, "JUCE_MAKER_jar_to_glass_01.png", Vec2(198.0f, 392.0f), 2);
    pour_stream->setColor(kMilkshakePink);
    pour_stream->runAction(framesForever({"JUCE_MAKER_jar_to_glass_02.png",
                                          "JUCE_MAKER_jar_to_glass_03.png",
                                          "JUCE_MAKER_jar_to_glass_04.png"},
                                         0.3f));
    pour_stream->setVisible(false);

    hand = SceneSupport::addSprite(this, "COMMON_HAND_HINT.png", kHandAtCapStart, 1000);
    hand->setScale(0.7f);
    hand->setRotation(180.0f);
    hand->setVisible(false);
    // The opening path: the hand already stands at its start.
    const float openingSeconds = 0.8f;
    run_hand_path(120.0f, kHandAtCapStart, false, &kHandAtCapEnd, &openingSeconds, 1);
}

// ---- the hand ----

void Juice_maker::run_hand_path(float rotation, const Vec2& start, bool jumpFirst, const Vec2* ends,
                                const float* durations, int moves)
{
    std::vector<FiniteTimeAction*> path;
    path.push_back(RotateTo::create(0.0f, rotation));
    if (jumpFirst)
        path.push_back(Place::create(start));
    path.push_back(Show::create());
    for (int i = 0; i < moves; ++i)
        path.push_back(MoveTo::create(durations[i], ends[i]));
    path.push_back(Hide::create());
    path.push_back(Place::create(start));
    hand->runAction(RepeatForever::create(Sequence::createWithList(path)));
}

// Two legs, lifting the bowl for 0.8 s and then carrying it sideways for 0.5 s. It does not stop
// the hand's earlier actions; both callers do that just before.
void Juice_maker::run_bowl_path()
{
    const Vec2 ends[] = {Vec2(348.0f, 665.0f), Vec2(487.0f, 665.0f)};
    const float durations[] = {0.8f, 0.5f};
    run_hand_path(200.0f, Vec2(295.0f, 453.0f), true, ends, durations, 2);
}

// Stopping the actions is as necessary as hiding: a path still running would show the hand again
// at its next round.
void Juice_maker::hide_hand()
{
    hand->setVisible(false);
    hand->stopAllActions();
}

// Starts the hand path for hint_stage, usually from a timer, so the stage is the one set when the
// timer fires. The table begins at stage 2, hence the index hint_stage - 2: stage 6 reads entry 4.
// The range check keeps that index inside the table, and stages outside 2 to 6 leave the hand as
// it is.
void Juice_maker::indication()
{
    struct Path {
        float rotation;
        Vec2 start, end;
        float duration;
    };
    static const Path kPaths[] = {
        {200.0f, Vec2(804.0f, 586.0f), Vec2(523.0f, 637.0f), 1.2f},  // 2: milk to the jar
        {200.0f, Vec2(194.0f, 302.0f), Vec2(512.0f, 637.0f), 1.5f},  // 3: cap to the jar
        {120.0f, Vec2(269.0f, 171.0f), Vec2(392.0f, 171.0f), 1.0f},  // 4: press the button
        {120.0f, kHandAtCapStart, kHandAtCapEnd, 0.8f},              // 5: tap the cap
        {200.0f, Vec2(481.0f, 618.0f), Vec2(190.0f, 485.0f), 1.2f},  // 6: jar to the glass
    };
    if (hint_stage < 2 || hint_stage > 6)
        return;
    hand->stopAllActions();
    const Path& p = kPaths[hint_stage - 2];
    // Stage 5 is placed at its start, stage 6 starts where the hand stands; neither jumps.
    if (hint_stage == 5)
        hand->setPosition(p.start);
    const bool jumpFirst = hint_stage <= 4;
    run_hand_path(p.rotation, p.start, jumpFirst, &p.end, &p.duration, 1);
}

// ---- sounds and sparkles ----

void Juice_maker::sound_APPRECIATION()
{
    if (!LevelFrame::passVoiceGate(this, voice_gate, 1.0f))
        return;
    static const char* const kLines[] = {
        "VIEW_9_Lets make some milkshake.mp3",
        "VIEW_9_pore some milk.mp3",
        "VIEW_9_switch on the mixer.mp3",
        "VIEW_9_pore it in the glass.mp3",
        "VIEW_9_hey the delicious milkshake is hear.mp3",
    };
    if (voice_id >= 1 && voice_id <= 5)
        Audio::get().playEffect(kLines[voice_id - 1]);
}

// Sets the same flag that sound_APPRECIATION() hands to the voice gate, so a later line can pass.
void Juice_maker::enable_appreciation()
{
    voice_gate = true;
}

// Plays the effect for effect_id, counted from 1. Taps set the id and call this at once, while
// drops call it through a timer; in that case the value present when the timer fires decides the
// sound.
void Juice_maker::sound_SFX()
{
    static const char* const kEffects[] = {
        "VIEW_9_drag swoosh.mp3", "VIEW_9_jar close.mp3", "VIEW_9_jar open.mp3",
        "VIEW_9_Milk pour.mp3",   "VIEW_9_Mixer on.mp3",  "VIEW_9_Pick.mp3",
    };
    if (effect_id >= 1 && effect_id <= 6)
        Audio::get().playEffect(kEffects[effect_id - 1]);
}

// Shows the sparkles at particle_point, or the closing burst in mid-screen once the pour has set
// final_particles. Both values are read when the timer fires.
void Juice_maker::particles()
{
    if (final_particles) {
        SceneSupport::addBurst(this, "puzzleSuccess.plist", Vec2(512.0f, 384.0f), 100);
        Audio::get().playEffect("VIEW_DONEParticle 2.mp3");
    } else {
        SceneSupport::addBurst(this, "sparkles.plist", particle_point, 10000);
        Audio::get().playEffect("PARTICLE.mp3");
    }
}

// Puts the strawberries below the jar's z-order of 2, after the drag had raised them to 100. It is
// called between tipping and falling, so they drop behind the jar's front instead of across it.
void Juice_maker::change_z_order()
{
    strawberries->setLocalZOrder(1);
}

// ---- the steps ----

void Juice_maker::run_cap_lift(float x)
{
    cap->runAction(Sequence::create(
        Spawn::create(RotateTo::create(0.8f, -45.0f), MoveTo::create(1.0f, Vec2(x, 231.0f))),
        RotateTo::create(0.1f, 0.0f), MoveTo::create(0.1f, Vec2(x, 211.0f)),
        RotateTo::create(0.1f, -20.0f), MoveTo::create(0.1f, Vec2(x, 220.0f)),
        RotateTo::create(0.1f, 0.0f), MoveTo::create(0.1f, Vec2(x, 208.0f))));
}

void Juice_maker::touchesBegan(const TouchSet& touches)
{
    // Touches beyond kTouchSlots are ignored, which also bounds the index into touch_points.
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;

        // The cap is tested first because it can lie over other pieces. When the step makes use of
        // it, continue stops the same point from also reaching the jar or the button; otherwise
        // the tests below still get their turn.
        if (cap->getBoundingBox().containsPoint(p)) {
            if (step == 4) {
                if (!cap_held) {
                    cap_held = true;
                    hide_hand();
                    effect_id = 6;
                    sound_SFX();
                }
                continue;
            }
            if (step == 1) {
                step = 2;
                run_cap_lift(208.0f);
                hand->stopAllActions();
                run_bowl_path();
                effect_id = 3;
                sound_SFX();
                continue;
            }
            // The second opening: the glass slides in from x -200 to 200 while the cap goes to the
            // right, out of its way. The jar can be picked up from now on, and the hint for it
            // follows after 0.8 s.
            if (step == 6) {
                step = 7;
                glass->runAction(EaseBackOut::create(MoveTo::create(0.5f, Vec2(200.0f, 283.0f))));
                run_cap_lift(728.0f);
                hide_hand();
                hint_stage = 6;
                scheduleOnce(&Juice_maker::indication, 0.8f);
                effect_id = 6;
                sound_SFX();
                voice_id = 4;
                scheduleOnce(&Juice_maker::sound_APPRECIATION, 1.0f);
                continue;
            }
            // Any other step: the cap is not in play, the point may be on something else.
        }

        if (bowl->getBoundingBox().containsPoint(p) && step == 2 && !bowl_held) {
            bowl_held = true;
            hide_hand();
            effect_id = 6;
            sound_SFX();
        } else if (milk_carton->getBoundingBox().containsPoint(p) && step == 3 && !milk_held) {
            milk_held = true;
            hide_hand();
            effect_id = 6;
            sound_SFX();
        } else if (blender_button->getBoundingBox().containsPoint(p) && step == 5) {
            strawberries->setVisible(false);
            blender_button->stopAllActions();
            blender_button->runAction(Sequence::create(ScaleTo::create(0.2f, 0.9f),
                                                       DelayTime::create(0.1f),
                                                       ScaleTo::create(0.2f, 1.0f)));
            hide_hand();
            effect_id = 5;
            sound_SFX();
            juice_animation();
        } else if (jar->getBoundingBox().containsPoint(p) && step == 7) {
            jar_held = true;
            hide_hand();
            effect_id = 6;
            sound_SFX();
        }
    }
}

// Moves the held piece to the touch point and completes the step as soon as its box meets
// drop_target, without waiting for the finger to lift. The chain of held flags lets one piece at
// most follow a given point.
void Juice_maker::touchesMoved(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        const Vec2 p = touches[index]->getLocation();
        touch_points[index] = p;

        if (bowl_held) {
            LevelFrame::setOverlayVisible(this, false);
            bowl->setPosition(p);
            bowl->setLocalZOrder(100);
            strawberries->setLocalZOrder(100);
            strawberries->setPosition(p);
            if (bowl->getBoundingBox().intersectsRect(drop_target->getBoundingBox()) && !bowl_done) {
                // Clearing the held flag hands the bowl over to its actions; otherwise the next
                // move event would pull it back under the finger. The done flag keeps the drop
                // from counting twice.
                bowl_done = true;
                bowl_held = false;
                effect_id = 1;
                scheduleOnce(&Juice_maker::sound_SFX, 0.5f);
                voice_id = 2;
                scheduleOnce(&Juice_maker::sound_APPRECIATION, 1.5f);

                bowl->setPosition(drop_target->getPosition());
                strawberries->setPosition(drop_target->getPosition());
                bowl->setLocalZOrder(90);
                // Tip it over the jar, then carry it home with a little wobble.
                bowl->runAction(Sequence::create(DelayTime::create(0.3f), RotateTo::create(0.5f, -45.0f),
                                                 DelayTime::create(0.3f), RotateTo::create(0.5f, 0.0f)));
                // Runs beside the tipping sequence, which takes 0.3 + 0.5 + 0.3 + 0.5 = 1.6 s. The
                // equal delay here makes the bowl set off just as it is upright again, and both
                // need changing together.
                bowl->runAction(Sequence::create(
                    DelayTime::create(1.6f),
                    Spawn::create(RotateTo::create(0.8f, -45.0f),
                                  MoveTo::create(1.0f, Vec2(335.0f, 365.0f))),
                    RotateTo::create(0.1f, 0.0f), MoveTo::create(0.1f, Vec2(335.0f, 355.0f)),
                    RotateTo::create(0.1f, -20.0f), MoveTo::create(0.1f, Vec2(335.0f, 355.0f)),
                    RotateTo::create(0.1f, 0.0f), MoveTo::create(0.1f, kBowlHome)));
                hint_stage = 2;
                scheduleOnce(&Juice_maker::indication, 1.5f);
                // The strawberries fall in and wait behind the jar's front until blending.
                strawberries->runAction(Sequence::create(
                    DelayTime::create(0.3f), RotateTo::create(0.5f, -45.0f),
                    CallFunc::create(this, &Juice_maker::change_z_order),
                    MoveTo::create(0.8f, kInTheJar)));
                step = 3;
                particle_point = kInTheJar;
                // The strawberries land after 0.3 + 0.5 + 0.8 = 1.6 s, so the sparkles appear 0.1
                // s later.
                scheduleOnce(&Juice_maker::particles, 1.7f);
            }
        } else if (milk_held) {
            LevelFrame::setOverlayVisible(this, false);
            milk_carton->setPosition(p);
            milk_carton->setLocalZOrder(100);
            if (milk_carton->getBoundingBox().intersectsRect(drop_target->getBoundingBox()) &&
                !milk_done) {
                milk_done = true;
                milk_held = false;
                effect_id = 4;
                scheduleOnce(&Juice_maker::sound_SFX, 0.3f);

                // Shifts the carton from the target's centre, (546, 650), to (606, 590), beside
                // the jar's mouth, so that the stream on its left side is the part over the jar.
                milk_carton->setPosition(drop_target->getPosition() + Vec2(60.0f, -60.0f));
                milk_carton->runAction(Sequence::create(
                    DelayTime::create(0.3f), RotateTo::create(0.5f, -20.0f), DelayTime::create(1.8f),
                    RotateTo::create(0.5f, 0.0f), MoveTo::create(1.0f, Vec2(792.0f, 420.0f)),
                    RotateTo::create(0.1f, 0.0f), MoveTo::create(0.1f, kMilkHome)));
                milk_stream->runAction(Sequence::create(RotateTo::create(0.0f, 20.0f), Show::create(),
                                                        DelayTime::create(2.0f), Hide::create()));
                // Fills over the same 2.0 s that the stream is visible, so the level stops rising
                // as the milk stops.
                milk_in_jar->runAction(
                    Sequence::create(Show::create(), ProgressFromTo::create(2.0f, 0.0f, 100.0f)));

                hint_stage = 3;
                scheduleOnce(&Juice_maker::indication, 2.5f);
                step = 4;
                particle_point = kInTheJar;
                // The point was set 4 s ahead and is read late. By then the carton has poured and
                // straightened, 3.1 s, and is nearly back at its place.
                scheduleOnce(&Juice_maker::particles, 4.0f);
            }
        } else if (cap_held) {
            LevelFrame::setOverlayVisible(this, false);
            cap->setPosition(p);
            cap->setLocalZOrder(200);
            if (cap->getBoundingBox().intersectsRect(drop_target->getBoundingBox())) {
                cap_held = false;
                cap->runAction(MoveTo::create(0.5f, kCapOnJar));
                hand->stopAllActions();
                effect_id = 2;
                scheduleOnce(&Juice_maker::sound_SFX, 0.3f);
                voice_id = 3;
                scheduleOnce(&Juice_maker::sound_APPRECIATION, 0.3f);
                particle_point = kCapOnJar;
                // The cap needs 0.5 s to settle on the jar; the sparkles follow at 0.6 s and the
                // button hint at 0.7 s.
                scheduleOnce(&Juice_maker::particles, 0.6f);
                hint_stage = 4;
                scheduleOnce(&Juice_maker::indication, 0.7f);
                step = 5;
            }
        } else if (jar_held) {
            LevelFrame::setOverlayVisible(this, false);
            jar->setLocalZOrder(400);
            jar->setPosition(p);
            // The target leaves the jar's mouth for a spot above the glass. This has to come
            // before the overlap test, or the jar would be checked against the old place, close to
            // where it stands.
            drop_target->setPosition(Vec2(224.0f, 492.0f));
            if (jar->getBoundingBox().intersectsRect(drop_target->getBoundingBox())) {
                jar_held = false;
                step = 8;
                hand->stopAllActions();
                effect_id = 4;
                scheduleOnce(&Juice_maker::sound_SFX, 0.3f);
                voice_id = 5;
                // Cancels the hint timer set when the cap came off. If the jar is dropped within
                // that 0.8 s, the hand would otherwise reappear and point at a finished step.
                unschedule(&Juice_maker::indication);
                hide_hand();
                scheduleOnce(&Juice_maker::sound_APPRECIATION, 1.0f);

                // The glass fills, the jar's contents shrink and the stream shows for the same 2.0
                // s; change these durations together. The jar stays tilted for 2.2 s and is home
                // after 3.5 s, with the burst at 2.3 s in between.
                glass_fill->runAction(ProgressFromTo::create(2.0f, 0.0f, 100.0f));
                jar_contents->runAction(ScaleTo::create(2.0f, 0.8f, 0.0f));
                jar->runAction(Sequence::create(Place::create(Vec2(371.0f, 488.0f)),
                                                RotateTo::create(0.0f, -45.0f), DelayTime::create(2.2f),
                                                RotateTo::create(0.3f, 0.0f),
                                                MoveTo::create(1.0f, kJarHome)));
                pour_stream->runAction(
                    Sequence::create(Show::create(), DelayTime::create(2.0f), Hide::create()));

                final_particles = true;
                scheduleOnce(&Juice_maker::particles, 2.3f);
                scheduleOnce(&Juice_maker::go_to_next_phase, 5.0f);
            }
        }
    }
}

// Deals with pieces let go before reaching the target: they jump home and, except for the jar,
// their hint starts again. After a successful drop the held flag is already false, so nothing is
// reset and the running animation is left alone.
void Juice_maker::touchesEnded(const TouchSet& touches)
{
    for (size_t index = 0; index < touches.size() && index < kTouchSlots; ++index) {
        touch_points[index] = touches[index]->getLocation();

        if (bowl_held && !bowl_done) {
            bowl_held = false;
            hand->setVisible(true);
            bowl->setPosition(kBowlHome);
            strawberries->setPosition(kStrawberriesHome);
            hand->stopAllActions();
            run_bowl_path();
        }
        if (milk_held && !milk_done) {
            milk_held = false;
            hand->setVisible(true);
            milk_carton->setPosition(kMilkHome);
            hint_stage = 2;
            indication();
        }
        if (cap_held) {
            cap_held = false;
            hand->setVisible(true);
            cap->setPosition(kCapOnCounter);
            // Goes back to the cap's own hint stage, so the hand again shows the way from the
            // counter to the jar.
            hint_stage = 3;
            scheduleOnce(&Juice_maker::indication, 0.0f);
        }
        if (jar_held) {
            // No path is restarted: the hand stands where it was stopped.
            jar_held = false;
            hand->setVisible(true);
            jar->setPosition(kJarHome);
        }
        // Undoes the hiding done during a drag. It runs for drops and misses alike, so the overlay
        // also returns when no piece is held any more.
        LevelFrame::setOverlayVisible(this, true);
    }
}

// ---- blending ----

void Juice_maker::juice_animation()
{
    setTouchEnabled(false);
    jar_contents->setVisible(true);
    milk_in_jar->setVisible(false);
    jar_contents->runAction(framesForever({"milk_in_jar_1.png", "milk_in_jar_2.png", "milk_in_jar_3.png",
                                           "milk_in_jar_4.png", "milk_in_jar_5.png", "milk_in_jar_6.png",
                                           "milk_in_jar_7.png"},
                                          0.1f));
    scheduleOnce(&Juice_maker::stop_juice_animation, 3.0f);
}

// Touch must come back on here, since the next step is a tap on the cap. Stopping the frames also
// leaves jar_contents free of other actions for its later shrink. The sparkles and the cap hint
// follow in turn, at 0.2 s and 0.4 s.
void Juice_maker::stop_juice_animation()
{
    setTouchEnabled(true);
    // The contents keep the frame they show.
    jar_contents->stopAllActions();
    particle_point = kJarHome;
    scheduleOnce(&Juice_maker::particles, 0.2f);
    hint_stage = 5;
    scheduleOnce(&Juice_maker::indication, 0.4f);
    step = 6;
}

// ---- the frame ----

void Juice_maker::go_to_next_phase()
{
    LevelFrame::goToLevelMap(LevelFrame::kLevelEndFade);
}
