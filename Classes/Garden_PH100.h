// Level 10: help a spider spin its web, feed a caterpillar and hatch a butterfly.
#pragma once

#include <box2d/box2d.h>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class DrawNode;
class Layer;
class ParticleSystem;
class RenderTexture;
class Scene;
class Sprite;
}

class MyContactListener;

class Garden_PH100 : public LevelLayer<Garden_PH100> {
public:
    // Design units per metre.
    static constexpr float kPtm = 32.0f;
    static constexpr int kStrands = 6;
    static constexpr int kCheckPoints = 68;
    // Threads that finish the web, and the most a take allows.
    static constexpr int kWebThreads = 15;
    static constexpr int kTakeLimit = 25;
    // Rubs of the nest that bring the butterfly out.
    static constexpr int kRubsToHatch = 41;
    // Tag of the spider marker (the spider body's sprite).
    static constexpr int kMarkerTag = 1111;

    bool init() override;

    // Steps the web world, moves the marker with the spider body, lays threads.
    void update(float dt) override;
    // Each uses the first touch of the set: choose, take and drag the spider; take and drag
    // the caterpillar, rub the nest, tap the butterfly.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // 4.0 s after set-up: the touches come on.
    void Touch_On();

    // One-shot end of the level: the level map through a 0.5 s fade.
    void Redirect_Scene();

    // Set-up: the two choice spiders, the six strand pictures and the spider sprite.
    void Create_Choose_Spider();
    // The hand hints, each from a one-shot timer: the opening (with its voice), the web, the leaf.
    void Start_Sound();
    void Spider_Hint();
    void Caterpiller_Hint();
    // 4.0 s after the web is complete: the caterpillar view over the web.
    void Create_BugView();
    // The bursts, each with "Partical_small.mp3", restarted where they stand.
    void Particle_Big_On();
    void Particle_Small_On();

    // -- read-only views for tests (everything owned by the layer, its tree or its world) --
    int dragMode() const { return drag_mode; }
    int threadCount() const { return thread_count; }
    bool isSlowMove() const { return slow_move; }
    int chosenSpider() const { return chosen_spider; }
    engine::Vec2 webAnchor() const { return web_anchor; }
    int webVoiceState() const { return web_voice_state; }
    bool isStrandActive(int k) const;
    b2Body* strandBody(int k) const;
    b2Fixture* strandFixture(int k) const;
    b2Body* spiderBody() const { return spider_body; }
    b2Fixture* spiderFixture() const { return spider_fixture; }
    b2MouseJoint* spiderJoint() const { return spider_joint; }
    b2World* physicsWorld() const { return world; }
    const MyContactListener* contactListener() const { return listener; }
    engine::Sprite* choiceSpider(int n) const;   // n 1 or 2
    engine::Sprite* choiceHitArea(int n) const;  // n 1 or 2
    engine::Sprite* strandPicture(int k) const;
    engine::Sprite* spiderSprite() const { return spider_sprite; }
    engine::Sprite* spiderMarker() const { return spider_marker; }
    engine::DrawNode* previewLine() const { return preview_line; }
    engine::DrawNode* threadLines() const { return thread_lines; }
    engine::Sprite* hand() const { return hand_sprite; }
    engine::ParticleSystem* smallParticles() const { return small_particles; }
    engine::ParticleSystem* bigParticles() const { return big_particles; }
    bool isCaterpillarViewOn() const { return caterpillar_view_on; }
    bool isLeafDone() const { return leaf_done; }
    bool isRubPhase() const { return rub_phase; }
    bool isButterflyReady() const { return butterfly_ready; }
    bool isShadowAnimOn() const { return shadow_anim_on; }
    int rubCount() const { return rub_count; }
    bool isInsectsLoopOn() const { return insects_loop_on; }
    unsigned webLoopId() const { return web_loop_id; }
    unsigned insectsLoopId() const { return insects_loop_id; }
    engine::Layer* caterpillarLayer() const { return caterpillar_layer; }
    engine::Sprite* caterpillar() const { return caterpillar_sprite; }
    engine::Sprite* leaf() const { return leaf_sprite; }
    engine::Sprite* brush() const { return brush_sprite; }
    engine::RenderTexture* leafTexture() const { return leaf_texture; }
    engine::Sprite* checkSprite(int n) const;  // n 0..67
    bool isCheckDone(int n) const;             // n 0..67
    engine::Sprite* nest() const { return nest_sprite; }
    engine::Sprite* nestShadow(int n) const;   // n 0 or 1
    engine::Sprite* nestHint() const { return nest_hint; }
    engine::Sprite* rubArea(int n) const;      // n 0 (A) or 1 (B)
    engine::Sprite* butterfly() const { return butterfly_sprite; }

protected:
    friend class MadeLayer<Garden_PH100>;
    Garden_PH100() = default;
    ~Garden_PH100() override;

private:
    void createWorld();
    void createScenery();
    // Active strands produce contacts with the spider (group 1), inactive ones never (group -1).
    void setStrandActive(int k, bool active);
    void threadRule();
    // Stops the hand and puts it far off screen.
    void parkHand();
    // The hint family: from `start`, a press and a jump, then the moves, 0.5 s or `seconds` each.
    void runHandHint(const engine::Vec2& start, const engine::Vec2* moves, int count, float seconds);
    void setTouchPoint(const engine::Vec2& p);
    void faceTowardsPrevious(engine::Sprite* sprite, const engine::Touch* touch);

    void webBegan(const engine::Touch* touch);
    void webMoved(const engine::Touch* touch);
    void webEnded();
    void takeSpider();
    void webComplete();
    void destroySpiderJoint();

    void bugBegan();
    void bugMoved(const engine::Touch* touch);
    void bugEnded();
    void eatAlong(const engine::Vec2& current, const engine::Vec2& previous);
    void leafEaten();
    void rub();

    // Physics: the world owns the bodies, fixtures and joint; the layer owns the world and
    // the listener.
    b2World* world = nullptr;
    MyContactListener* listener = nullptr;
    b2Body* frame_bodies[2] = {};
    b2Body* strand_bodies[kStrands] = {};
    b2Fixture* strand_fixtures[kStrands] = {};
    bool strand_active[kStrands] = {};
    b2Body* spider_body = nullptr;
    b2Fixture* spider_fixture = nullptr;
    b2MouseJoint* spider_joint = nullptr;

    // Game state.
    int drag_mode = 0;
    int thread_count = 0;
    bool slow_move = false;
    int chosen_spider = -1;
    engine::Vec2 web_anchor;
    engine::Vec2 last_move_point;
    int web_voice_state = 1;
    bool caterpillar_view_on = false;
    bool leaf_done = false;
    bool rub_phase = false;
    bool butterfly_ready = false;
    bool shadow_anim_on = false;
    int rub_count = 0;
    bool insects_loop_on = false;
    unsigned intro_voice_id = 0;
    unsigned web_loop_id = 0;
    unsigned insects_loop_id = 0;
    int check_done[kCheckPoints] = {};

    // The current touch point, in design units and in metres.
    engine::Vec2 touch_point;
    b2Vec2 touch_metres{0.0f, 0.0f};

    // Nodes (children of the layer or of the caterpillar layer).
    engine::Sprite* spider_marker = nullptr;
    engine::Sprite* choice_spiders[2] = {};
    engine::Sprite* choice_hits[2] = {};
    engine::Sprite* strand_pictures[kStrands] = {};
    engine::Sprite* spider_sprite = nullptr;
    engine::DrawNode* preview_line = nullptr;
    engine::DrawNode* thread_lines = nullptr;
    engine::DrawNode* spare_lines = nullptr;
    engine::ParticleSystem* small_particles = nullptr;
    engine::ParticleSystem* big_particles = nullptr;
    engine::Sprite* hand_sprite = nullptr;

    engine::Layer* caterpillar_layer = nullptr;
    engine::Sprite* leaf_sprite = nullptr;
    engine::Sprite* bitten_leaf = nullptr;
    engine::Sprite* brush_sprite = nullptr;
    engine::RenderTexture* leaf_texture = nullptr;
    engine::Sprite* check_sprites[kCheckPoints] = {};
    engine::Sprite* caterpillar_sprite = nullptr;
    engine::Sprite* nest_sprite = nullptr;
    engine::Sprite* nest_shadows[2] = {};
    engine::Sprite* nest_hint = nullptr;
    engine::Sprite* rub_areas[2] = {};
    engine::Sprite* butterfly_sprite = nullptr;
};
