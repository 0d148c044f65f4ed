/*
 * Drives a single pouring step from one row of a constant table, which build() selects by step
 * number and the later calls look up again, so build() has to run first. The front and back
 * container sprites get the same actions and so move as one body. Pose and stream are separate
 * pairs of calls: the pose calls set the pouring flag, the stream calls run the particles and
 * their looping sound together. The static functions at the end keep no state and work on the
 * position passed in.
 */
#include "Garden_PH2_PourStep.h"

#include "Garden_PH2.h"
#include "SceneSupport.h"
#include "engine/actions.h"
#include "engine/audio.h"
#include "engine/ease.h"
#include "engine/particles.h"
#include "engine/sprite.h"
#include "engine/touch.h"

using namespace engine;

namespace {

// What the four pouring steps differ in.
struct PourValues {
    int dragMode;
    const char* front;
    const char* back;
    int frontZ;
    float restRotation;  // the watering can rests tilted
    const char* particle;
    float startSize, startSizeVar, endSize, endSizeVar;
    float speed;  // < 0: the file's own
    Vec2 particleAt;
    const char* loop;
    const char* voice;
    float pourRotation;
};

// Indexed by the step number given to build(), so the order of the rows matters. The water row
// names one picture for both front and back, and both copies stand at z 18.
const PourValues kPour[Garden_PH2::kPourSteps] = {
    {Garden_PH2::kDragSand, "Ph2_SAND_bag_Front.png", "Ph2_SAND_bag_Back.png", 25, 0.0f,
     "Sand_Particle_NEw.plist", 0, 10, 18, 0, -1.0f, Vec2(595, 541), "Ph2_manure sound.mp3",
     "Ph2_Take some mud in the port.mp3", -50.0f},
    {Garden_PH2::kDragSeed, "ph2_Seed_bag_Front.png", "ph2_Seed_bag_Back.png", 25, 0.0f,
     "Seed_Particle.plist", 0, 10, 18, 0, -1.0f, Vec2(595, 541), "Ph2_seeds.mp3",
     "Ph2_put some seeds in to it.mp3", -50.0f},
    {Garden_PH2::kDragFertilizer, "Ph2_fretilizer-bag-front.png", "Ph2_fretilizer-bag-back.png",
     25, 0.0f, "Fertilizer_Particle.plist", 0, 15, 18, 0, 110.0f, Vec2(595, 541),
     "Ph2_manure sound.mp3", "Ph2_add some Menyore.mp3", -50.0f},
    {Garden_PH2::kDragWater, "Ph2_Water_Pot.png", "Ph2_Water_Pot.png", 18, 35.0f,
     "Pot_water_particle.plist", 0, 0, 15, 0, 80.0f, Vec2(635, 439), "ph2_water_sound.m4a",
     "Ph2_water the plant.mp3", 0.0f},
};

const Vec2 kContainerOff(1300, 554);
const Vec2 kContainerOn(765, 554);
// The blurred background's travel: the tilt indicator.
constexpr float kTiltMinX = 472.0f, kTiltMaxX = 512.0f;
constexpr float kTiltMinY = 483.0f, kTiltMaxY = 523.0f;

bool within(float v, float lo, float hi)
{
    return v >= lo && v <= hi;
}

}  // namespace

void Garden_PH2_PourStep::build(Node* garden, int step)
{
    step_ = step;
    const PourValues& v = kPour[step];
    const Vec2 centre(0.5f, 0.5f);
    front = SceneSupport::addSprite(garden, v.front, kContainerOff, v.frontZ, centre);
    back = SceneSupport::addSprite(garden, v.back, kContainerOff, 18, centre);
    front->setRotation(v.restRotation);
    back->setRotation(v.restRotation);
    particle = ParticleSystem::create(v.particle);
    particle->setStartSize(v.startSize);
    particle->setStartSizeVar(v.startSizeVar);
    particle->setEndSize(v.endSize);
    particle->setEndSizeVar(v.endSizeVar);
    // A speed of 0 in the table would be applied as a real speed; just a negative value leaves the
    // one from the particle file.
    if (v.speed >= 0.0f)
        particle->setSpeed(v.speed);
    particle->setPosition(v.particleAt);
    particle->stopSystem();
    garden->addChild(particle, 19);
}

void Garden_PH2_PourStep::activate()
{
    Audio::get().playEffect(kPour[step_].voice);
    active = true;
    pouring = 0;
    for (Sprite* c : {front, back}) {
        c->stopAllActions();
        c->runAction(EaseIn::create(MoveTo::create(2.0f, kContainerOn), 1.0f));
    }
}

void Garden_PH2_PourStep::pourPose()
{
    pouring = 1;
    for (Sprite* c : {front, back}) {
        c->stopAllActions();
        // stopAllActions() also ends a slide still running, so a pose change within activate()'s
        // 2.0 s leaves the containers where they have got to.
        c->runAction(Spawn::create(RotateTo::create(0.5f, kPour[step_].pourRotation), ScaleTo::create(0.5f, 1.2f)));
    }
}

void Garden_PH2_PourStep::restPose()
{
    pouring = 0;
    for (Sprite* c : {front, back}) {
        c->stopAllActions();
        c->runAction(Spawn::create(RotateTo::create(0.5f, kPour[step_].restRotation), ScaleTo::create(0.5f, 1.0f)));
    }
}

// Running actions are not stopped here, so a 0.5 s turn begun by restPose() just before can end
// within the 0.6 s wait.
void Garden_PH2_PourStep::leave()
{
    for (Sprite* c : {front, back})
        c->runAction(
            Sequence::create(DelayTime::create(0.6f), MoveTo::create(1.0f, Vec2(1500, c->getPositionY()))));
}

void Garden_PH2_PourStep::streamOn()
{
    particle->resetSystem();
    // Without this stop the new id would overwrite the old one, and the earlier loop could no
    // longer be stopped.
    if (looping_)
        Audio::get().stopEffect(loop_id_);
    loop_id_ = Audio::get().playEffect(kPour[step_].loop, true);
    looping_ = true;
}

void Garden_PH2_PourStep::streamOff()
{
    if (looping_)
        Audio::get().stopEffect(loop_id_);
    looping_ = false;
    particle->stopSystem();
}

bool Garden_PH2_PourStep::holds(const Vec2& p) const
{
    return !done && front->getBoundingBox().containsPoint(p);
}

int Garden_PH2_PourStep::dragMode() const
{
    return kPour[step_].dragMode;
}

Vec2 Garden_PH2_PourStep::tilted(const Vec2& p, const Acceleration& a)
{
    if (!within(p.x, kTiltMinX, kTiltMaxX) || !within(p.y, kTiltMinY, kTiltMaxY))
        return p;
    // Single-precision constants, double-precision sums, stored as floats.
    const double k1 = 0.1f, k2 = 0.9f;
    // Example: p = (492, 503) and a = (0.1, 0) give fx = 49.2 + 90 = 139.2 and fy = 50.3, so the
    // indicator moves to about (493.39, 502.50).
    const float fx = static_cast<float>(k1 * p.x + k2 * 1000.0 * a.x);
    const float fy = static_cast<float>(k1 * p.y + k2 * 1000.0 * a.y);
    Vec2 q(p.x + fx / 100, p.y - fy / 100);
    // The clamp keeps the indicator movable: a point outside the box is returned unchanged above,
    // so one overshoot would freeze it there.
    if (q.x <= kTiltMinX)
        q.x = kTiltMinX;
    else if (q.x >= kTiltMaxX)
        q.x = kTiltMaxX;
    if (q.y <= kTiltMinY)
        q.y = kTiltMinY;
    else if (q.y >= kTiltMaxY)
        q.y = kTiltMaxY;
    return q;
}

bool Garden_PH2_PourStep::startsPour(float x)
{
    return within(x, 471.0f, 475.0f);
}

// Between 475 and 480 neither startsPour() nor stopsPour() is true, so small wobbles there do not
// flip the pour. Both ends of a range count: 480 itself stops an unheld pour but keeps a released
// one going.
bool Garden_PH2_PourStep::stopsPour(float x)
{
    return within(x, 480.0f, 502.0f);
}

bool Garden_PH2_PourStep::keepsPouring(float x)
{
    return within(x, 471.0f, 480.0f);
}
