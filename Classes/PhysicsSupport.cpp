/*
 * Links Box2D bodies to sprites and builds common joints and static scenery. Each body's user data
 * holds its sprite's address or zero, and both the frame update and the touch lookup rely on that.
 * The world owns the bodies and joints made here.
 */
#include "PhysicsSupport.h"

#include "engine/sprite.h"

using engine::Sprite;
using engine::Vec2;

Sprite* PhysicsSupport::spriteOf(b2Body* body)
{
    return reinterpret_cast<Sprite*>(body->GetUserData().pointer);
}

void PhysicsSupport::followBodies(b2World* world, float ptm, const std::function<void(b2Body*, Sprite*)>& each)
{
    for (b2Body* body = world->GetBodyList(); body;) {
        // The successor is read first so that the callback may destroy the current body; it must
        // not destroy the next one.
        b2Body* next = body->GetNext();
        if (Sprite* sprite = spriteOf(body)) {
            const b2Vec2 p = body->GetPosition();
            sprite->setPosition(Vec2(p.x * ptm, p.y * ptm));
            // Box2D angles are anticlockwise radians and sprite rotation is clockwise degrees, so
            // a quarter turn of pi/2 becomes -90.
            sprite->setRotation(-body->GetAngle() * 180.0f / b2_pi);
            each(body, sprite);
        }
        body = next;
    }
}

// Tests the sprite's bounding box, not the fixtures. Box2D lists new bodies first, so the newest
// match wins where sprites overlap.
b2Body* PhysicsSupport::bodyAt(b2World* world, const Vec2& p, bool taggedOnly)
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        Sprite* sprite = spriteOf(body);
        if (!sprite || (taggedOnly && sprite->getTag() == 0))
            continue;
        if (sprite->getBoundingBox().containsPoint(p))
            return body;
    }
    return nullptr;
}

b2MouseJoint* PhysicsSupport::makeMouseJoint(b2World* world, b2Body* anchor, b2Body* body, const b2Vec2& target,
                                             float maxForce, float frequency, float dampingRatio)
{
    b2MouseJointDef def;
    def.bodyA = anchor;
    def.bodyB = body;
    def.collideConnected = false;
    def.target = target;
    def.maxForce = maxForce;
    // Stiffness is worked out from the masses of both bodies, so they must be set before this
    // call.
    b2LinearStiffness(def.stiffness, def.damping, frequency, dampingRatio, def.bodyA, def.bodyB);
    return static_cast<b2MouseJoint*>(world->CreateJoint(&def));
}

b2FixtureDef PhysicsSupport::sceneryFixture(const b2Shape* shape, int16 groupIndex)
{
    b2FixtureDef fixture;
    fixture.shape = shape;
    fixture.friction = 0.2f;
    fixture.density = 0.0f;
    fixture.restitution = 0.0f;
    fixture.filter.categoryBits = 1;
    fixture.filter.maskBits = 0xFFFF;
    fixture.filter.groupIndex = groupIndex;
    return fixture;
}

b2Body* PhysicsSupport::addEdges(b2World* world, b2FixtureDef fixture, const Vec2 (*edges)[2], size_t count,
                                 float ptm)
{
    b2BodyDef def;
    def.position.Set(0.0f, 0.0f);
    b2Body* body = world->CreateBody(&def);
    b2EdgeShape edge;
    // CreateFixture copies the shape, so one local edge serves every segment.
    fixture.shape = &edge;
    for (size_t i = 0; i < count; ++i) {
        // Points become metres: with ptm 32, x 64 gives 2.
        edge.SetTwoSided(b2Vec2(edges[i][0].x / ptm, edges[i][0].y / ptm),
                         b2Vec2(edges[i][1].x / ptm, edges[i][1].y / ptm));
        body->CreateFixture(&fixture);
    }
    return body;
}

b2Body* PhysicsSupport::addFlatLine(b2World* world, b2FixtureDef fixture, const b2Vec2& position, float halfWidth)
{
    b2BodyDef def;
    def.position = position;
    b2Body* body = world->CreateBody(&def);
    b2PolygonShape line;
    line.SetAsBox(halfWidth, 0.0f);
    fixture.shape = &line;
    body->CreateFixture(&fixture);
    return body;
}

void PhysicsSupport::destroyJoint(b2World* world, b2MouseJoint*& joint)
{
    if (joint)
        world->DestroyJoint(joint);
    // Clearing the caller's pointer makes a repeated call harmless.
    joint = nullptr;
}
