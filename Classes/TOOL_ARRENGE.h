// Level 12: put seven garden tools back in their places.
#pragma once

#include <box2d/box2d.h>

#include "LevelLayer.h"
#include "engine/math.h"

namespace engine {
class Scene;
class Sprite;
}

class TOOL_ARRENGE : public LevelLayer<TOOL_ARRENGE> {
public:
    static constexpr int kTools = 7;
    // Touch points kept per event; a touch further down the set is ignored.
    static constexpr int kTouchSlots = 10;
    // Design units per metre.
    static constexpr float kPtm = 32.0f;

    bool init() override;

    // A fixed physics step, the bodies' sprites, the snap into the slots and the level's end.
    void update(float dt) override;
    // Each walks the touches in set order (the first kTouchSlots only): take a tool on the
    // mouse joint, steer it, let it go; taps on the flower and the frame jiggle them.
    void touchesBegan(const engine::TouchSet& touches) override;
    void touchesMoved(const engine::TouchSet& touches) override;
    void touchesEnded(const engine::TouchSet& touches) override;

    // One-shot end of the level: the level map through a 0.5 s fade.
    void go_to_next_phase();

    // The tool builders, each once, in this order, from the set-up step: sprite k (tag k),
    // its shape file, a dynamic bullet body carrying the sprite.
    void create_tool();
    void create_pakkad();
    void create_rax();
    void create_shovel();
    void create_scroo_driver();
    void create_shower();
    void create_cutter();

    // Plays the effect of sfx_id (1 pick, 3 snap, 4 let go; any other id nothing).
    void sound_SFX();
    // Speaks the line of voice_id if the voice gate is open, then shuts the gate for 0.5 s and
    // shows the settings overlay; a line asked for while the gate is shut is dropped.
    void sound_APPRECIATION();
    // Opens the voice gate again.
    void enable_appreciation();
    // A new sparkle at particle_spot, or the success burst at the centre once all are placed;
    // either way the burst sound.
    void particles();

    // -- read-only views for tests (tools count from 1; all owned by the layer or its world) --
    engine::Sprite* toolSprite(int k) const;
    b2Body* toolBody(int k) const;
    engine::Sprite* slotSprite(int k) const;
    engine::Sprite* slotMarker(int k) const;
    engine::Sprite* flower() const { return flower_sprite; }
    engine::Sprite* frame() const { return frame_sprite; }
    b2World* physicsWorld() const { return world; }
    b2Body* anchorBody() const { return anchor_body; }
    b2MouseJoint* toolJoint() const { return tool_joint; }
    bool isHolding() const { return holding; }
    bool isFingerDown() const { return finger_down; }
    int heldTag() const { return held_tag; }
    bool isToolHeld(int k) const;
    bool isToolPlaced(int k) const;
    bool isAllDone() const { return all_done; }
    int voiceId() const { return voice_id; }
    bool isVoiceGateOpen() const { return voice_gate; }

protected:
    friend class MadeLayer<TOOL_ARRENGE>;
    TOOL_ARRENGE() = default;
    ~TOOL_ARRENGE() override;

private:
    struct ToolDef {
        const char* picture;
        engine::Vec2 start;
        const char* shapeFile;
        const char* bodyName;
    };

    void createWorld();
    void createScenery();
    void createSlots();
    void buildTool(int k, const ToolDef& entry);

    void takeTool(const engine::Vec2& p);
    void letGo();
    // Destroys the joint (if any) and forgets it.
    void destroyJoint();
    // Snap test of the body at hand for every tool; true when it snapped (the body is gone).
    bool snapTest(b2Body* body);
    void placeTool(int k);
    void completionTest();
    void jiggle(engine::Sprite* sprite);
    void setOverlayVisible(bool visible);

    engine::Sprite* tool_sprites[kTools] = {};
    b2Body* tool_bodies[kTools] = {};
    engine::Sprite* slot_sprites[kTools] = {};   // by tool: [k-1] is the place of tool k
    engine::Sprite* slot_markers[kTools] = {};
    engine::Sprite* flower_sprite = nullptr;
    engine::Sprite* frame_sprite = nullptr;

    b2World* world = nullptr;
    b2Body* anchor_body = nullptr;
    b2MouseJoint* tool_joint = nullptr;

    bool holding = false;
    bool finger_down = false;
    int held_tag = 0;
    bool tool_held[kTools] = {};
    bool tool_placed[kTools] = {};
    bool all_done = false;
    engine::Vec2 particle_spot;
    int voice_id = 0;
    int sfx_id = 0;
    bool voice_gate = false;

    engine::Vec2 touch_points[kTouchSlots];
    b2Vec2 physics_point{0.0f, 0.0f};
};
