// What the physics levels share: the sprite a body carries, the per-frame walk that puts each
// sprite where its body is, and the mouse joint a finger drags a body with. Every helper here
// runs on the frame-loop thread, between world steps.
#pragma once

#include <box2d/box2d.h>

#include <cstddef>
#include <functional>

#include "engine/math.h"

namespace engine {
class Sprite;
}

class PhysicsSupport {
public:
    // The sprite whose address the body's user data holds, or null. The layer owns the sprite.
    static engine::Sprite* spriteOf(b2Body* body);

    // Walks the world's bodies; for each that carries a sprite, moves the sprite to the body
    // (ptm points a metre, rotation in degrees, clockwise) and then calls each(body, sprite).
    // The next body is taken before the call, so each may destroy the body it is given.
    static void followBodies(b2World* world, float ptm,
                             const std::function<void(b2Body*, engine::Sprite*)>& each);

    // The first body whose sprite's box holds p (points), skipping sprites tagged 0 when
    // taggedOnly; null when none.
    static b2Body* bodyAt(b2World* world, const engine::Vec2& p, bool taggedOnly);

    // A new mouse joint pulling body towards target (metres) from anchor, not colliding with it,
    // its stiffness and damping from frequency (Hz) and dampingRatio. The world owns the joint.
    static b2MouseJoint* makeMouseJoint(b2World* world, b2Body* anchor, b2Body* body, const b2Vec2& target,
                                        float maxForce, float frequency, float dampingRatio);

    // The fixture of a level's static scenery (walls, floor, roof): friction 0.2, no bounce, no density, category 1,
    // colliding with all, in groupIndex. The shape stays the caller's.
    static b2FixtureDef sceneryFixture(const b2Shape* shape, int16 groupIndex);

    // A new body at the origin with one two-sided edge per pair of points (design units, ptm a
    // metre), each made with fixture (its shape is replaced). The world owns the body.
    static b2Body* addEdges(b2World* world, b2FixtureDef fixture, const engine::Vec2 (*edges)[2], size_t count,
                            float ptm);

    // A new static body at position (metres) with a flat box halfWidth wide, made with fixture
    // (its shape is replaced): the body A of a level's mouse joints. The world owns the body.
    static b2Body* addFlatLine(b2World* world, b2FixtureDef fixture, const b2Vec2& position, float halfWidth);

    // Destroys the joint, when there is one, and forgets it.
    static void destroyJoint(b2World* world, b2MouseJoint*& joint);
};
