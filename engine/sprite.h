// Sprite: a textured quad.
#pragma once

#include <string>

#include "engine/node.h"

namespace engine {

class Texture2D;

// Draws a rectangle of a texture at its content size (anchor (0.5,0.5) by default). A missing
// picture still gives a sprite (the texture cache's placeholder). Colour tint and opacity
// multiply the texture; with a premultiplied texture the vertex colour is premultiplied too.
class Sprite : public Node {
 public:
  // From a picture file by bare asset name or absolute path (through the texture cache).
  static Sprite* create(const std::string& file);
  // The whole texture.
  static Sprite* createWithTexture(Texture2D* texture);
  // A rectangle of the texture, in texture pixels (origin top left).
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  // No texture: draws nothing until given one.
  static Sprite* create();

  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect);

  // Gives the sprite another picture and keeps its texture rect and content size (a sprite
  // without a texture yet takes the whole new texture). The texture is retained.
  virtual void setTexture(Texture2D* texture);
  // Same, through the texture cache.
  void setTexture(const std::string& file);
  Texture2D* getTexture() const { return texture_; }
  // Texture rect in texture pixels; the content size becomes the rect's size.
  virtual void setTextureRect(const Rect& rect);
  const Rect& getTextureRect() const { return rect_; }
  // Texture and rect at once (frame animations: rect = the whole new texture when null-sized).
  virtual void setTextureAndRect(Texture2D* texture, const Rect& rect);
  // The whole texture as picture, size included.
  void setTextureAndFullRect(Texture2D* texture);

  // Mirror the picture only; children and the bounding box are not mirrored.
  void setFlipX(bool flip) { flipX_ = flip; }
  void setFlipY(bool flip) { flipY_ = flip; }
  bool isFlipX() const { return flipX_; }
  bool isFlipY() const { return flipY_; }

  // Default {ONE, ONE_MINUS_SRC_ALPHA} for premultiplied textures, {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
  // otherwise; an explicit setting wins over later texture changes.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return blend_; }

  bool hasOpacity() const override { return true; }
  void draw(Renderer& renderer, const AffineTransform& toTarget) override;
  void describe(NodeDescription& out) const override;

  // The four vertices draw() would send, in target space (tests and render textures).
  struct QuadCorners {
    Vec2 bl, br, tl, tr;
  };
  QuadCorners cornersIn(const AffineTransform& toTarget) const;

 protected:
  Sprite();
  ~Sprite() override;

 private:
  void updateDefaultBlend();

  Texture2D* texture_ = nullptr;  // retained
  Rect rect_;
  bool flipX_ = false;
  bool flipY_ = false;
  bool blendSet_ = false;
  BlendFunc blend_;
};

}  // namespace engine
