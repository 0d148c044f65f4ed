// Level 2: grow one strawberry plant from sand to picking, with tilt pouring.
#pragma once

#include <functional>

#include "Garden_PH2_PourStep.h"
#include "LevelLayer.h"

namespace engine {
class ActionInterval;
class Node;
class ParticleSystem;
class ProgressTimer;
class Scene;
class Sprite;
}

class Garden_PH2 : public LevelLayer<Garden_PH2> {
public:
    // A node is taken out of view by moving it here.
    static constexpr float kParked = 1000000.0f;
    static constexpr int kBugs = 4;
    static constexpr int kSpiders = 4;
    static constexpr int kRottenLeaves = 8;
    static constexpr int kFreshLeaves = 4;
    static constexpr int kStrawberries = 5;
    static constexpr int kSeeds = 5;

    // Drag modes: what the finger works on.
    enum DragMode {
        kDragNone = 0,
        kDragSand = 1,
        kDragSeed = 2,
        kDragWater = 3,
        kDragBug = 4,
        kDragScissor = 5,
        kDragFruit = 6,
        kDragFertilizer = 9
    };
    // The four pouring steps, in the order they come.
    enum PourStep { kSand = 0, kSeed = 1, kFertilizer = 2, kWater = 3, kPourSteps = 4 };

    bool init() override;

    // One touch of the set drives the level; the others are ignored.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;
    // Tilt pouring: moves the blurred background and starts or stops the pour of the step on.
    void didAccelerate(const engine::Acceleration& acceleration) override;

    // One-shot end of the level: the level map, plain replace (no transition).
    void ReplaceScene();

    // -- the opening view and the curtain --
    // Builds the window and the two trees, parked.
    void Create_Start_View();
    // Runs the opening (5 s) and schedules the curtain, the first voice and its end.
    void Active_Start_View();
    // Parks the opening view; the sand step follows 1.0 s later.
    void Finish_Start_View();
    // Builds the black curtain, parked.
    void Create_Shift_View();
    // The black curtain: in 0.5 s, holds 0.1 s, out in 1.0 s.
    void Active_Shift_Animation();
    // Builds the garden and starts its entrance behind the opening view.
    void Create_Plant_View();
    // "Let's grow some plant".
    void First_Sound();
    // The touch flag and the layer's touches together.
    void Touch_On();
    void Touch_Off();
    // The looping hand hints of the pouring steps, the insects and the strawberries.
    void Common_Indication();
    void Bug_Indication();
    void Fruit_Indication();
    // A random praise line.
    void Sound_Appriciation();
    // The success bursts, with their sound.
    void Particle_Small_On();
    void Particle_Big_On();

    // -- the pouring steps (one family; each step's values, containers and stream are a
    // Garden_PH2_PourStep). Create_* build the containers, Active_* start a step,
    // Action_On_/Off_* start and stop a pour, the *_particle_* members run the stream and its
    // loop, Increase_* are the 1 s ticks and Action_Finish_* end a step and chain the next. --
    void Create_Sand_View();
    void Create_Seed_View();
    void Create_Fertilizer_View();
    void Create_Water_View();
    void Active_Sand_View();
    void Active_Seed_View();
    void Active_Fertilizer_View();
    void Active_Water_View();
    void Action_On_Sand();
    void Action_On_Seed();
    void Action_On_Fertilizer();
    void Action_On_Water();
    void Action_Off_Sand();
    void Action_Off_Seed();
    void Action_Off_Fertilizer();
    void Action_Off_Water();
    void sand_particle_On();
    void Seed_particle_On();
    void Fertilizer_particle_On();
    void Water_particle_On();
    void sand_particle_Off();
    void Seed_particle_Off();
    void Fertilizer_particle_Off();
    void Water_particle_Off();
    void Increase_Pot_Sand();
    void Increase_Seed_Count();
    void Increase_Pot_Fertilizer();
    void Increase_Water_Count();
    void Action_Finish_Sand();
    void Action_Finish_Seed();
    void Action_Finish_Fertilizer();
    void Action_Finish_Water();

    // -- the night-to-morning interlude --
    // Builds the sky layer and its sprites, parked.
    void Create_Day_Night_View();
    // Plays the interlude; what follows depends on the time-lapse phase (1, 2 or 3).
    void Active_DayNight_Action();
    // Parks the sky sprites again.
    void Finish_DayNight_Action();

    // -- the insects --
    // Builds the bugs, the spiders and the pruning step's leaves.
    void Create_Bugs_View();
    // Starts the insect step: bugs crawl, spiders come down, the jar comes up.
    void Active_Bugs_View();
    // After every catch and tap; ends the step when all eight insects are gone.
    void Finish_Bugs_View();
    // Puts a caught bug inside the jar (z 13).
    void Bugs_Order_Change(int bug);

    // -- pruning and picking --
    // Build the scissors with their cutting point, and the strawberries with the basket.
    void Create_Scissor_View();
    void Create_Fruit_View();
    // Starts pruning: the scissors come in from the right.
    void Active_Scissor_View();
    // Completion check of pruning; one-shot, asked for on every scissors move.
    void Finish_Scissor();
    // Starts picking: the basket comes in and the strawberries pop up.
    void Active_Fruit_View();
    // Completion check after each strawberry put in the basket.
    void Finish_Fruit_Action();
    // Puts a picked strawberry between the basket's back and front (z 29).
    void Change_Fruit_Order(int fruit);
    // "Collect the fruits in the basket".
    void Sound_Fruit_Vocal();

    // -- read by tests: plain views of the level's state, valid while the layer lives --
    int dragMode() const { return Drag_Mode; }
    int timeLapsePhase() const { return Time_Lapse_Phase; }
    bool touchFlag() const { return Is_Touch; }
    const engine::Vec2& touchPoint() const { return Touch_Point; }
    bool pourActive(int step) const { return Pour[step].active; }
    bool pourHeld(int step) const { return Pour[step].held; }
    bool pourDone(int step) const { return Pour[step].done; }
    int pourFlag(int step) const { return Pour[step].pouring; }
    int pourTicks(int step) const { return Pour[step].ticks; }
    engine::Sprite* containerFront(int step) const { return Pour[step].front; }
    engine::ParticleSystem* pourParticle(int step) const { return Pour[step].particle; }
    engine::Sprite* blurBackground() const { return Blur_BG; }
    engine::Sprite* sandFill() const { return Sand_Big; }
    engine::Sprite* seed(int i) const { return Seed_Sprite[i]; }
    engine::Sprite* smallPlant() const { return Plant_Small; }
    engine::Sprite* mediumPlant() const { return Plant_Medium; }
    engine::Sprite* bigPlant() const { return Plant_Big; }
    engine::ProgressTimer* waterMeter() const { return Water_Meter_Fill; }
    engine::Sprite* waterMeterDot() const { return Water_Meter_Dot; }
    engine::Sprite* curtain() const { return Curtain; }
    engine::Sprite* hand() const { return Hand; }
    engine::Sprite* jarRim() const { return Jar_Cut; }
    engine::Sprite* bug(int i) const { return Bug[i]; }
    bool bugCaught(int i) const { return Bug_Caught[i] != 0; }
    int currentBug() const { return Bug_Index; }
    engine::Sprite* spiderThread(int i) const { return Spider_Thread[i]; }
    engine::Sprite* spiderBody(int i) const { return Spider_Body[i]; }
    bool spiderTapped(int i) const { return Spider_Tapped[i] != 0; }
    engine::Sprite* rottenLeaf(int i) const { return Leaf_Cut[i]; }
    bool leafCut(int i) const { return Leaf_Cut_Flag[i] != 0; }
    engine::Sprite* freshLeaf(int j) const { return Leaf_Fresh[j]; }
    engine::Sprite* scissors() const { return Scissor; }
    engine::Sprite* cuttingPoint() const { return Scissor_Hit; }
    engine::Sprite* strawberry(int i) const { return Fruit[i]; }
    bool strawberryPicked(int i) const { return Fruit_Picked[i] != 0; }
    int currentStrawberry() const { return Fruit_Index; }
    engine::Sprite* dropBox() const { return Basket_Drop; }
    engine::Node* dayNightLayer() const { return Day_Night_Layer; }
    engine::Sprite* nightSky() const { return Night_BG; }
    engine::Sprite* sun() const { return Sun; }
    engine::Sprite* moon() const { return Moon; }

protected:
    friend class MadeLayer<Garden_PH2>;
    Garden_PH2() = default;
    ~Garden_PH2() override;

private:
    // Shared services and the touch dispatch: each handler stores the touch point, then hands
    // it to the steps below in the level's order.
    void runHint(const engine::Vec2& start, const engine::Vec2& middle, const engine::Vec2& end,
                 float endAngle);
    void parkHand();
    // A drag onto target: moves dragged to the finger; when it touches target, plays sound,
    // ends the drag, stops the sprite's actions and returns true.
    bool dropOnto(engine::Sprite* dragged, const engine::Sprite* target, const char* sound);
    // Runs the dropped sprite's path in, and settle 0.2 s later.
    void land(engine::Sprite* dropped, engine::ActionInterval* path, std::function<void()> settle);
    void restartTouchOn(float delay);
    void setOverlayVisible(bool visible);
    engine::Vec2 touchPointOf(const engine::TouchSet& touches) const;

    // The pouring steps: timers, pour and stream, and the containers under the finger.
    void activatePourStep(int step);
    void startPouring(int step);
    void stopPouring(int step);
    void streamOn(int step);
    void streamOff(int step);
    void scheduleTick(int step);
    void unscheduleTick(int step);
    void scheduleStreamOn(int step);
    void unscheduleStreamOn(int step);
    // Each seed shows (or hides) in 0.5 s after its own random 0.5 to 1.5 s.
    void fadeSeeds(bool in);
    void pourTouchBegan();
    void pourTouchEnded();

    // The insects: a bug's crawl, and the bug and spider touches.
    void crawl(int bug);
    void bugTouchBegan();
    void bugTouchMoved();
    void bugTouchEnded();

    // Pruning and picking: the scissors and strawberry touches, a strawberry's squash loop.
    void scissorTouchBegan();
    void scissorTouchMoved();
    void scissorTouchEnded();
    void squashForever(int fruit, float wait);
    void fruitTouchBegan();
    void fruitTouchMoved();
    void fruitTouchEnded();

    engine::Vec2 Touch_Point;
    int Drag_Mode = kDragNone;
    int Time_Lapse_Phase = 0;
    bool Is_Touch = false;
    Garden_PH2_PourStep Pour[kPourSteps];

    engine::Node* Garden = nullptr;
    engine::Sprite* Blur_BG = nullptr;
    engine::Sprite* Window_Frame = nullptr;
    engine::Sprite* Sand_Big = nullptr;
    engine::Sprite* Sand_Small = nullptr;
    engine::Sprite* Plant_Small = nullptr;
    engine::Sprite* Plant_Medium = nullptr;
    engine::Sprite* Plant_Big = nullptr;
    engine::Sprite* Water_Meter_Back = nullptr;
    engine::ProgressTimer* Water_Meter_Fill = nullptr;
    engine::Sprite* Water_Meter_Dot = nullptr;
    engine::Sprite* Jar = nullptr;
    engine::Sprite* Jar_Cut = nullptr;
    engine::Sprite* Seed_Sprite[kSeeds] = {};

    engine::Node* Start_Layer = nullptr;
    engine::Sprite* Start_Window = nullptr;
    engine::Sprite* Start_Tree_1 = nullptr;
    engine::Sprite* Start_Tree_2 = nullptr;

    engine::Node* Day_Night_Layer = nullptr;
    engine::Sprite* Day_BG = nullptr;
    engine::Sprite* Night_BG = nullptr;
    engine::Sprite* Cloud[2] = {};
    engine::Sprite* Moon = nullptr;
    engine::Sprite* Sun = nullptr;
    engine::Sprite* Dark_Veil = nullptr;

    engine::Sprite* Hand = nullptr;
    engine::Sprite* Curtain = nullptr;
    engine::ParticleSystem* Small_Burst = nullptr;
    engine::ParticleSystem* Big_Burst = nullptr;

    int Bugs_Active = 0;
    int Bug_Index = -1;
    engine::Sprite* Bug[kBugs] = {};
    int Bug_Caught[kBugs] = {};
    engine::Sprite* Spider_Thread[kSpiders] = {};
    engine::Sprite* Spider_Body[kSpiders] = {};  // retained: they move to the layer when tapped
    int Spider_Tapped[kSpiders] = {};

    engine::Sprite* Leaf_Cut[kRottenLeaves] = {};
    int Leaf_Cut_Flag[kRottenLeaves] = {};
    engine::Sprite* Leaf_Fresh[kFreshLeaves] = {};
    engine::Sprite* Scissor = nullptr;
    engine::Sprite* Scissor_Hit = nullptr;

    int Fruits_Active = 0;
    int Fruit_Index = -1;
    engine::Sprite* Fruit[kStrawberries] = {};
    int Fruit_Picked[kStrawberries] = {};
    engine::Sprite* Basket_Back = nullptr;
    engine::Sprite* Basket_Front = nullptr;
    engine::Sprite* Basket_Drop = nullptr;
};
