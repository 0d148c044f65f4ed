#pragma once
// A node that owns an offscreen picture other nodes can be drawn into.

#include <string>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class Renderer;

// A w x h RGBA target, initially transparent (0,0,0,0); contents persist until cleared. Inside
// begin()/end() one design unit is one texture pixel, origin bottom left, and visitNode draws a node
// with its own transform only. The texture is stored bottom-up as GL draws it: a sprite made from
// texture() shows upside down unless flipped; the node itself (added to a layer, anchor centre)
// shows its content upright. After a GL context re-creation the contents are lost (transparent).
class RenderTexture : public Node {
public:
    // A new autoreleased target, or null for a size below 1 x 1.
    static RenderTexture* create(int width, int height);

    // Redirects drawing into this target until end(). Calls may not nest on the same target.
    void begin();
    // Draws node and its subtree with the node's own transform (its parents are ignored);
    // an invisible node draws nothing. Only between begin() and end().
    void visitNode(Node* node);
    // Finishes drawing into the target and restores the previous one.
    void end();

    // Fills the whole target with a colour (components 0..1); allowed at any time.
    void clear(float r, float g, float b, float a);

    // The contents read back upright (row 0 = top). A new image the caller owns (count 1, not
    // autoreleased; wrap in RefPtr or release). An empty image without a GL context.
    Image* newImage();
    // Saves the contents upright as "<writable dir><fileName>" (PNG 8-bit, RGBA or RGB), atomically.
    // Pixels are written as the target holds them (colour already multiplied by alpha).
    bool saveToFile(const std::string& fileName, bool withAlpha);

    // The target's texture; lives as long as this node (retain it to keep it longer).
    Texture2D* texture() const { return texture_.get(); }
    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }

    // Shows the contents upright over (0,0,w,h) in node space; draws nothing into itself.
    void draw(Renderer& r, const AffineTransform& toTarget) override;
    void describe(NodeDescription& out) const override;

    RenderTexture();
    ~RenderTexture() override;

private:
    bool initWithSize(int width, int height);
    bool ensureFramebuffer();
    void releaseFramebuffer();

    int width_ = 0;
    int height_ = 0;
    RefPtr<Texture2D> texture_;
    unsigned framebuffer_ = 0;
    int framebufferGeneration_ = -1;  // renderer generation the framebuffer belongs to
    int previousFramebuffer_ = 0;
    bool drawing_ = false;
};

}  // namespace engine
