#include "MyEffect.h"

#include "engine/actions.h"
#include "engine/node.h"

void MyEffect::ShakingJelly(engine::Node* sprite, float d, float)
{
    if (sprite == nullptr) {
        return;
    }
    // Targets are absolute scales; the game runs at its fixed design size, so no window factor.
    sprite->runAction(engine::Sequence::create(
        engine::ScaleTo::create(d, 1.2f),
        engine::ScaleTo::create(d, 1.0f, 1.2f),
        engine::ScaleTo::create(d, 1.2f, 1.0f),
        engine::ScaleTo::create(d, 1.0f, 1.2f),
        engine::ScaleTo::create(d, 1.0f)));
}
