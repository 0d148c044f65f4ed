/*
 * Draws a rectangular part of a sprite's picture, sized by a percentage, as one textured quad. The
 * setters clamp and store; shownRect turns percentage, midpoint and change rate into a rectangle
 * in node space, and draw maps it to texels for the renderer. Texture, texture rectangle, flips
 * and blend pair are read from the sprite at each draw, while colour, opacity and size are the
 * timer's own.
 */
#include "engine/progress_timer.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/texture.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) {
        logTag(LogPriority::Error, "engine", "ProgressTimer without a sprite");
        return nullptr;
    }
    auto* timer = new ProgressTimer();
    if (!timer->initWithSprite(sprite)) {
        timer->release();
        return nullptr;
    }
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWithSprite(Sprite* sprite) {
    if (!Node::init()) return false;
    sprite_ = sprite;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The size is taken once, so resizing the sprite later does not resize the bar.
    setContentSize(sprite->getContentSize());
    return true;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    midpoint_ = Vec2(std::clamp(midpoint.x, 0.0f, 1.0f), std::clamp(midpoint.y, 0.0f, 1.0f));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    rate_ = Vec2(std::clamp(rate.x, 0.0f, 1.0f), std::clamp(rate.y, 0.0f, 1.0f));
}

void ProgressTimer::setPercentage(float percent) {
    // NaN stays out: it would poison every later comparison.
    if (!(percent >= 0.0f)) percent = 0.0f;
    percent_ = std::min(percent, 100.0f);
}

Rect ProgressTimer::shownRect() const {
    const float alpha = percent_ / 100.0f;
    // Per axis: rate 0 -> always the whole axis, rate 1 -> the fraction alpha.
    const Vec2 shown(1.0f - rate_.x + rate_.x * alpha, 1.0f - rate_.y + rate_.y * alpha);
    // Both sides of the midpoint shrink towards it, so hi - lo equals shown. With size 200x100,
    // midpoint (0.5, 0), rate (1, 0) and 25 percent, x runs from 0.375 to 0.625: 50 wide from x =
    // 75, at full height.
    const Vec2 lo(midpoint_.x * (1.0f - shown.x), midpoint_.y * (1.0f - shown.y));
    const Vec2 hi(midpoint_.x + (1.0f - midpoint_.x) * shown.x,
                  midpoint_.y + (1.0f - midpoint_.y) * shown.y);
    const Size& size = getContentSize();
    return Rect(lo.x * size.width, lo.y * size.height, (hi.x - lo.x) * size.width,
                (hi.y - lo.y) * size.height);
}

void ProgressTimer::draw(Renderer& renderer, const AffineTransform& toTarget) {
    Texture2D* texture = sprite_->getTexture();
    const Rect shown = shownRect();
    if (!texture || shown.size.width <= 0.0f || shown.size.height <= 0.0f) return;
    if (texture->isLoading()) texture->finishLoad();
    const Size& size = getContentSize();
    if (size.width <= 0.0f || size.height <= 0.0f) return;

    const Rect& tr = sprite_->getTextureRect();
    const float tw = static_cast<float>(texture->pixelsWide());
    const float th = static_cast<float>(texture->pixelsHigh());
    if (tw <= 0.0f || th <= 0.0f) return;
    const bool flipX = sprite_->isFlipX();
    // A flipped sprite on a texture stored upside down needs no flip: the two cancel.
    const bool flipY = sprite_->isFlipY() != texture->isFlippedVertically();

    const uint8_t op = getOpacity();
    const Color3B& c = getColor();
    const bool pm = texture->hasPremultipliedAlpha();
    auto channel = [&](uint8_t v) {
        // Premultiplied texels need the tint scaled by opacity too: 200 at opacity 128 becomes
        // 100. Otherwise only the vertex alpha carries the opacity.
        return pm ? static_cast<uint8_t>(v * op / 255) : v;
    };
    const uint8_t r = channel(c.r), g = channel(c.g), b = channel(c.b);

    // Local point (x, y) -> vertex with the texel of the same spot of the picture.
    auto vertex = [&](float x, float y) {
        float nx = x / size.width, ny = y / size.height;  // 0..1, y up
        // Mirroring is within the whole picture, so the bar stays in place: its left quarter (nx 0
        // to 0.25) shows the picture's right quarter (1 to 0.75).
        if (flipX) nx = 1.0f - nx;
        if (flipY) ny = 1.0f - ny;
        const float u = (tr.origin.x + nx * tr.size.width) / tw;
        const float v = (tr.origin.y + (1.0f - ny) * tr.size.height) / th;  // rect rows top-down
        const Vec2 p = toTarget.apply(Vec2(x, y));
        return Vertex{p.x, p.y, r, g, b, op, u, v};
    };
    Quad q;
    q.bl = vertex(shown.getMinX(), shown.getMinY());
    q.br = vertex(shown.getMaxX(), shown.getMinY());
    q.tl = vertex(shown.getMinX(), shown.getMaxY());
    q.tr = vertex(shown.getMaxX(), shown.getMaxY());
    renderer.drawQuads(texture, sprite_->getBlendFunc(), &q, 1);
}

void ProgressTimer::describe(NodeDescription& out) const {
    Node::describe(out);
    if (Texture2D* texture = sprite_->getTexture()) out.textureName = texture->name();
    out.progressPercent = percent_;
}

}  // namespace engine
