/*
 * Makes sprites from picture files; the parent version also attaches the sprite, and returns it
 * with or without a parent.
 */
#include "ZULImage.h"

#include "engine/sprite.h"

engine::Sprite* ZULImage::imageAdd(const std::string& file)
{
    return engine::Sprite::create(file);
}

engine::Sprite* ZULImage::imageAdd(engine::Node* parent, const std::string& file)
{
    engine::Sprite* sprite = imageAdd(file);
    if (parent != nullptr && sprite != nullptr) {
        parent->addChild(sprite, 0);
    }
    return sprite;
}
