/*
 * Keeps a retained texture, a rect in texture pixels and a content size, and turns them into one
 * quad per draw. The factories pass through make() to an init method, and those that take a
 * picture end in setTextureAndRect(), which swaps the reference, refreshes the default blend and
 * sets rect and size together. draw() takes texture coordinates from the rect but corner positions
 * from the content size, so changing the size alone stretches the picture.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

namespace {
// The caller passes in the new object because the constructor is protected and this free function
// could not call it. On success the object is autoreleased, so whoever wants to keep it must
// retain it; on failure it is released and the caller gets nullptr.
template <class F>
Sprite* make(F&& initialise, Sprite* s) {
  if (!initialise(s)) {
    s->release();
    return nullptr;
  }
  s->autorelease();
  return s;
}
}  // namespace

Sprite* Sprite::create(const std::string& file) {
  return make([&](Sprite* s) { return s->initWithFile(file); }, new Sprite());
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  return make([&](Sprite* s) { return s->initWithTexture(texture); }, new Sprite());
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  return make([&](Sprite* s) { return s->initWithTexture(texture, rect); }, new Sprite());
}

Sprite* Sprite::create() {
  return make([](Sprite* s) { return s->init(); }, new Sprite());
}

Sprite::Sprite() = default;

Sprite::~Sprite() {
  // Actions that restore a picture when stopped must see a whole sprite.
  stopAllActions();
  if (texture_) texture_->release();
}

bool Sprite::init() {
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  return initWithTexture(TextureCache::get().addImage(file));
}

bool Sprite::initWithTexture(Texture2D* texture) {
  Rect rect;
  if (texture) rect = Rect(0, 0, static_cast<float>(texture->pixelsWide()),
                           static_cast<float>(texture->pixelsHigh()));
  return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
  // init() is virtual, so a subclass override runs here, before a new sprite has its texture.
  if (!init()) return false;
  setTextureAndRect(texture, rect);
  return true;
}

void Sprite::updateDefaultBlend() {
  if (blendSet_) return;
  blend_ = (!texture_ || texture_->hasPremultipliedAlpha()) ? BlendFunc::ALPHA_PREMULTIPLIED
                                                            : BlendFunc::ALPHA_NON_PREMULTIPLIED;
}

void Sprite::setTexture(Texture2D* texture) {
  if (texture == texture_) return;
  // Read before texture_ is overwritten. A sprite showing a 64x64 rect keeps it when given a
  // 128x128 texture; an untextured one with an empty rect takes 128x128, and one whose rect was
  // set beforehand keeps that rect.
  bool hadTexture = texture_ != nullptr;
  if (texture) texture->retain();
  if (texture_) texture_->release();
  texture_ = texture;
  updateDefaultBlend();
  // A swap keeps the rect and size; only a first picture sets them.
  if (!hadTexture && texture_ && rect_.size.width == 0.0f && rect_.size.height == 0.0f) {
    setTextureRect(Rect(0, 0, static_cast<float>(texture_->pixelsWide()),
                        static_cast<float>(texture_->pixelsHigh())));
  }
}

void Sprite::setTexture(const std::string& file) { setTexture(TextureCache::get().addImage(file)); }

void Sprite::setTextureRect(const Rect& rect) {
  rect_ = rect;
  setContentSize(rect.size);
}

void Sprite::setTextureAndRect(Texture2D* texture, const Rect& rect) {
  if (texture != texture_) {
    if (texture) texture->retain();
    if (texture_) texture_->release();
    texture_ = texture;
    updateDefaultBlend();
  }
  // Only a rect with both sides zero means the whole texture, whatever its origin; 0x10 is used as
  // given.
  if (rect.size.width == 0.0f && rect.size.height == 0.0f && texture_) {
    setTextureRect(Rect(0, 0, static_cast<float>(texture_->pixelsWide()),
                        static_cast<float>(texture_->pixelsHigh())));
  } else {
    setTextureRect(rect);
  }
}

void Sprite::setTextureAndFullRect(Texture2D* texture) { setTextureAndRect(texture, Rect()); }

void Sprite::setBlendFunc(const BlendFunc& blend) {
  blend_ = blend;
  blendSet_ = true;
}

Sprite::QuadCorners Sprite::cornersIn(const AffineTransform& toTarget) const {
  const Size& s = getContentSize();
  return {toTarget.apply(Vec2(0, 0)), toTarget.apply(Vec2(s.width, 0)),
          toTarget.apply(Vec2(0, s.height)), toTarget.apply(Vec2(s.width, s.height))};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& toTarget) {
  if (!texture_) return;
  if (texture_->isLoading()) texture_->finishLoad();
  float w = static_cast<float>(texture_->pixelsWide());
  float h = static_cast<float>(texture_->pixelsHigh());
  if (w <= 0.0f || h <= 0.0f) return;
  // In a 128x128 texture, rect (32, 0, 64, 64) gives u from 0.25 to 0.75 and v from 0 at the top
  // to 0.5 at the bottom.
  float u0 = rect_.getMinX() / w, u1 = rect_.getMaxX() / w;
  float vTop = rect_.getMinY() / h, vBottom = rect_.getMaxY() / h;
  if (flipX_) std::swap(u0, u1);
  if (flipY_) std::swap(vTop, vBottom);

  const Color3B& c = getColor();
  uint8_t a = getOpacity();
  uint8_t r = c.r, g = c.g, b = c.b;
  // The tint must carry the same alpha factor as the texels: red 200 at opacity 128 becomes 200 *
  // 128 / 255 = 100.
  if (texture_->hasPremultipliedAlpha()) {
    r = static_cast<uint8_t>(c.r * a / 255);
    g = static_cast<uint8_t>(c.g * a / 255);
    b = static_cast<uint8_t>(c.b * a / 255);
  }
  QuadCorners k = cornersIn(toTarget);
  Quad q{{k.bl.x, k.bl.y, r, g, b, a, u0, vBottom},
         {k.br.x, k.br.y, r, g, b, a, u1, vBottom},
         {k.tl.x, k.tl.y, r, g, b, a, u0, vTop},
         {k.tr.x, k.tr.y, r, g, b, a, u1, vTop}};
  renderer.drawQuads(texture_, blend_, &q, 1);
}

void Sprite::describe(NodeDescription& out) const {
  if (texture_) out.textureName = texture_->name();
}

}  // namespace engine
