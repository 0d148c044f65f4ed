/*
 * Lets a sprite play a list of pictures as an interval action. Animation holds the frames and the
 * delay, and Animate holds what belongs to one run: the sprite, the frame last shown and the
 * picture to give back. startWithTarget() notes the starting picture, update() turns progress into
 * a frame index, and stop() may restore the picture before it forgets the sprite.
 */
#include "engine/animation.h"

#include <cmath>

#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

Animation* Animation::createWithFiles(const std::vector<std::string>& files, float delayPerFrame,
                                      bool restoreOriginalFrame) {
    Animation* a = create();
    for (const std::string& file : files) a->addFrameWithFile(file);
    a->setDelayPerUnit(delayPerFrame);
    a->setRestoreOriginalFrame(restoreOriginalFrame);
    return a;
}

void Animation::addFrameWithFile(const std::string& file) {
    Texture2D* texture = TextureCache::get().addImage(file);
    const Size size = texture->contentSize();
    addFrame(texture, Rect(0.0f, 0.0f, size.width, size.height));
}

void Animation::addFrame(Texture2D* texture, const Rect& rect) {
    if (!texture) {
        logTag(LogPriority::Error, "engine", "Animation: a frame without a picture was left out");
        return;
    }
    frames_.push_back(Frame{texture, rect});
}

// The length is fixed here: a delay or frame added to the animation later does not change it. The
// pointer is used at once, so create() refuses null first.
Animate::Animate(Animation* animation)
    : ActionInterval(animation->getDuration()), animation_(animation) {}

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        logTag(LogPriority::Error, "engine", "Animate without an animation");
        return nullptr;
    }
    auto* a = new Animate(animation);
    a->autorelease();
    return a;
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    // -1 matches no index, so the first update() of a replay sets its picture again.
    shown_ = -1;
    originalTexture_.reset();
    if (sprite_) {
        originalTexture_ = sprite_->getTexture();
        originalRect_ = sprite_->getTextureRect();
    }
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!target_ || !sprite_ || frames.empty()) return;
    const double n = static_cast<double>(frames.size());
    // A hair of slack so that a frame due exactly at i x delay is not missed by rounding.
    double pos = std::floor(static_cast<double>(t) * n + 1e-6);
    if (pos < 0.0) pos = 0.0;
    // Progress 1 would land one past the end: with 4 frames, 1 x 4 gives 4, cut back to index 3.
    if (pos > n - 1.0) pos = n - 1.0;
    const int index = static_cast<int>(pos);
    if (index == shown_) return;
    shown_ = index;
    const Animation::Frame& frame = frames[static_cast<size_t>(index)];
    sprite_->setTextureAndRect(frame.texture.get(), frame.rect);
}

void Animate::stop() {
    if (target_ && sprite_ && animation_->getRestoreOriginalFrame() && originalTexture_) {
        sprite_->setTextureAndRect(originalTexture_.get(), originalRect_);
    }
    sprite_ = nullptr;
    originalTexture_.reset();
    ActionInterval::stop();
}

}  // namespace engine
