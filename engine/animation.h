#pragma once
// Frame animations: an Animation is a list of pictures shown for a fixed time each; Animate plays
// one on a sprite.

#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

class Sprite;
class Texture2D;

// A list of frames (texture + rect) with one delay per frame. Plain data: several Animate
// actions may share one (the game keeps some as members and replays them).
class Animation : public Ref {
public:
    struct Frame {
        RefPtr<Texture2D> texture;  // retained, so a texture-cache purge leaves frames intact
        Rect rect;                  // in texture pixels: the whole picture for file frames
    };

    // Empty; add frames, then set the delay. Autoreleased.
    static Animation* create();
    // One frame per picture file (bare asset names, loaded now through the texture cache; a
    // missing picture gives its placeholder). Autoreleased.
    static Animation* createWithFiles(const std::vector<std::string>& files, float delayPerFrame,
                                      bool restoreOriginalFrame = false);

    // Appends the whole picture of a file as a frame.
    void addFrameWithFile(const std::string& file);
    // Appends a frame; a null texture is refused with a log line.
    void addFrame(Texture2D* texture, const Rect& rect);

    // Seconds each frame stays up.
    void setDelayPerUnit(float delay) { delay_ = delay < 0.0f ? 0.0f : delay; }
    float getDelayPerUnit() const { return delay_; }
    // On: when the playing Animate stops (finished, each repeat cycle, or stopAllActions) the
    // sprite gets back the picture it had when the Animate started. Off: it keeps the last frame.
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }

    // Frames x delay.
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    const std::vector<Frame>& getFrames() const { return frames_; }

protected:
    Animation() = default;
    std::vector<Frame> frames_;
    float delay_ = 0.0f;
    bool restore_ = false;
};

// Plays an Animation on a Sprite: frame i shows from i x delay, frame 0 at once; when several
// frames fall due in one step the last one is shown. A frame sets texture and rect. On a node
// that is not a sprite it only takes time.
class Animate : public ActionInterval {
public:
    // Retains the animation; null (and a log line) when it is null.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_.get(); }
    // Index of the frame shown last by this Animate, -1 before the first.
    int currentFrameIndex() const { return shown_; }

protected:
    explicit Animate(Animation* animation);
    RefPtr<Animation> animation_;
    Sprite* sprite_ = nullptr;
    RefPtr<Texture2D> originalTexture_;
    Rect originalRect_;
    int shown_ = -1;
};

}  // namespace engine
