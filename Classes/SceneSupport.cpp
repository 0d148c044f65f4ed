/*
 * Small stateless helpers that create a node, place it and hand it to a parent, or turn one 32-bit
 * draw into a fraction. The returned node pointers are for further set-up only, since the parent
 * owns the nodes.
 */
#include "SceneSupport.h"

#include <cstdio>

#include "engine/node.h"
#include "engine/particles.h"
#include "engine/random.h"
#include "engine/sprite.h"

using engine::Node;
using engine::ParticleSystem;
using engine::Sprite;
using engine::Vec2;

Sprite* SceneSupport::addSprite(Node* parent, const char* picture, const Vec2& position, int z)
{
    Sprite* sprite = Sprite::create(picture);
    sprite->setPosition(position);
    parent->addChild(sprite, z);
    return sprite;
}

Sprite* SceneSupport::addSprite(Node* parent, const char* picture, const Vec2& position, int z, const Vec2& anchor)
{
    Sprite* sprite = addSprite(parent, picture, position, z);
    sprite->setAnchorPoint(anchor);
    return sprite;
}

std::string SceneSupport::numbered(const char* format, int n)
{
    char name[96];
    // Names are cut at 95 characters, the last byte being kept for the terminator.
    std::snprintf(name, sizeof name, format, n);
    return name;
}

float SceneSupport::unitClosed()
{
    // The divisor is the largest 32-bit value, so the top draw gives exactly 1.
    return static_cast<float>(static_cast<double>(engine::random32()) / 4294967295.0);
}

float SceneSupport::unitOpen()
{
    return static_cast<float>(unitRandom());
}

double SceneSupport::unitRandom()
{
    // The divisor is one more than the largest draw: 2147483648 gives 0.5.
    return static_cast<double>(engine::random32()) / 4294967296.0;
}

ParticleSystem* SceneSupport::addBurst(Node* layer, const char* file, const Vec2& position, int z)
{
    ParticleSystem* system = ParticleSystem::create(file);
    system->setPosition(position);
    // A finite system leaves the tree when it ends, so callers should not keep its pointer beyond
    // that.
    if (system->getDuration() != ParticleSystem::kDurationInfinity)
        system->setAutoRemoveOnFinish(true);
    layer->addChild(system, z);
    return system;
}
