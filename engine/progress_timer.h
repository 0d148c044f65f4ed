#pragma once
// A progress bar: shows the part of a sprite's picture that the percentage uncovers.

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ref.h"

namespace engine {

class Sprite;

// Shows a rectangle of its sprite's picture. The bar grows from the midpoint (normalised in the
// picture) along the axes whose bar change rate is 1; an axis with rate 0 always shows in full.
// Midpoint (0,0) with rate (0,1) fills from the bottom at full width. The timer's own colour and
// opacity tint the picture (fades act on it); the sprite's blend pair is used.
class ProgressTimer : public Node {
public:
    // Only the bar kind exists; Radial is accepted and drawn as a bar.
    enum class Type { Radial, Bar };

    // Retains the sprite (it is not a child; its own position, scale and parent do not matter).
    // Content size = the sprite's. Null (and a log line) when sprite is null. Autoreleased.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return rate_; }
    // Clamped to 0..100.
    void setPercentage(float percent);
    float getPercentage() const { return percent_; }
    Sprite* getSprite() const { return sprite_.get(); }

    // The shown part of the picture in the timer's own space (0,0 .. content size).
    Rect shownRect() const;

    bool hasOpacity() const override { return true; }
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    void describe(NodeDescription& out) const override;

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override;
    bool initWithSprite(Sprite* sprite);

    RefPtr<Sprite> sprite_;
    Type type_ = Type::Bar;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 rate_{1.0f, 1.0f};
    float percent_ = 0.0f;
};

}  // namespace engine
