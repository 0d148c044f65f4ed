// Plain geometry and colour types in design units (origin bottom left, y up).
#pragma once

#include <cstdint>

namespace engine {

// A point or a vector.
struct Vec2 {
  float x = 0.0f;
  float y = 0.0f;

  constexpr Vec2() = default;
  constexpr Vec2(float px, float py) : x(px), y(py) {}

  Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
  Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
  Vec2 operator-() const { return {-x, -y}; }
  Vec2 operator*(float s) const { return {x * s, y * s}; }
  Vec2 operator/(float s) const { return {x / s, y / s}; }
  Vec2& operator+=(const Vec2& o) { x += o.x; y += o.y; return *this; }
  Vec2& operator-=(const Vec2& o) { x -= o.x; y -= o.y; return *this; }
  Vec2& operator*=(float s) { x *= s; y *= s; return *this; }
  bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const Vec2& o) const { return !(*this == o); }

  float length() const;
  float lengthSquared() const { return x * x + y * y; }
  float distance(const Vec2& o) const { return (*this - o).length(); }
  float dot(const Vec2& o) const { return x * o.x + y * o.y; }
  // Unit vector in the same direction; the zero vector stays zero.
  Vec2 normalized() const;
};

struct Size {
  float width = 0.0f;
  float height = 0.0f;

  constexpr Size() = default;
  constexpr Size(float w, float h) : width(w), height(h) {}
  bool operator==(const Size& o) const { return width == o.width && height == o.height; }
  bool operator!=(const Size& o) const { return !(*this == o); }
  Size operator*(float s) const { return {width * s, height * s}; }
};

// Axis-aligned rectangle. Edge tests are inclusive: a point on an edge is inside, touching
// rectangles intersect, and a zero-size rectangle holds exactly its origin.
struct Rect {
  Vec2 origin;
  Size size;

  constexpr Rect() = default;
  constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
  constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}

  float getMinX() const { return origin.x; }
  float getMaxX() const { return origin.x + size.width; }
  float getMidX() const { return origin.x + size.width * 0.5f; }
  float getMinY() const { return origin.y; }
  float getMaxY() const { return origin.y + size.height; }
  float getMidY() const { return origin.y + size.height * 0.5f; }

  bool containsPoint(const Vec2& p) const;
  bool intersectsRect(const Rect& r) const;
  // Smallest rectangle holding both.
  Rect unionWithRect(const Rect& r) const;
  bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
  bool operator!=(const Rect& o) const { return !(*this == o); }
};

struct Color3B {
  uint8_t r = 255, g = 255, b = 255;
  constexpr Color3B() = default;
  constexpr Color3B(uint8_t cr, uint8_t cg, uint8_t cb) : r(cr), g(cg), b(cb) {}
  bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
  bool operator!=(const Color3B& o) const { return !(*this == o); }
  static const Color3B WHITE;
  static const Color3B BLACK;
};

struct Color4B {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  constexpr Color4B() = default;
  constexpr Color4B(uint8_t cr, uint8_t cg, uint8_t cb, uint8_t ca) : r(cr), g(cg), b(cb), a(ca) {}
  bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
  bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Float colour, each channel 0..1.
struct Color4F {
  float r = 1.0f, g = 1.0f, b = 1.0f, a = 1.0f;
  constexpr Color4F() = default;
  constexpr Color4F(float cr, float cg, float cb, float ca) : r(cr), g(cg), b(cb), a(ca) {}
  bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2-D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f;
  float tx = 0.0f, ty = 0.0f;

  static AffineTransform identity() { return {}; }
  static AffineTransform translation(float x, float y);
  static AffineTransform scaling(float sx, float sy);
  // Clockwise on screen for positive degrees (y up), as node rotation is.
  static AffineTransform rotationClockwise(float degrees);

  Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Axis-aligned box of the four mapped corners (normalised: never a negative size).
  Rect apply(const Rect& r) const;
  // this * other as "first other, then this": result.apply(p) == apply(other.apply(p)).
  AffineTransform operator*(const AffineTransform& other) const;
  float determinant() const { return a * d - b * c; }
  // True when the transform cannot be inverted (a zero scale somewhere).
  bool isSingular() const;
  // Inverse; for a singular transform every point maps to a far away point (so nothing is
  // hit), never NaN.
  AffineTransform inverse() const;
  bool operator==(const AffineTransform& o) const;
};

// GL blend factor values, so game code can name blend pairs without a GL header.
namespace blend {
constexpr unsigned ZERO = 0;
constexpr unsigned ONE = 1;
constexpr unsigned SRC_COLOR = 0x0300;
constexpr unsigned ONE_MINUS_SRC_COLOR = 0x0301;
constexpr unsigned SRC_ALPHA = 0x0302;
constexpr unsigned ONE_MINUS_SRC_ALPHA = 0x0303;
constexpr unsigned DST_ALPHA = 0x0304;
constexpr unsigned ONE_MINUS_DST_ALPHA = 0x0305;
constexpr unsigned DST_COLOR = 0x0306;
constexpr unsigned ONE_MINUS_DST_COLOR = 0x0307;
constexpr unsigned SRC_ALPHA_SATURATE = 0x0308;
}  // namespace blend

// A glBlendFunc pair (applied to colour and alpha alike).
struct BlendFunc {
  unsigned src = blend::ONE;
  unsigned dst = blend::ONE_MINUS_SRC_ALPHA;

  constexpr BlendFunc() = default;
  constexpr BlendFunc(unsigned s, unsigned d) : src(s), dst(d) {}
  bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
  bool operator!=(const BlendFunc& o) const { return !(*this == o); }

  static const BlendFunc ALPHA_PREMULTIPLIED;      // {ONE, ONE_MINUS_SRC_ALPHA}
  static const BlendFunc ALPHA_NON_PREMULTIPLIED;  // {SRC_ALPHA, ONE_MINUS_SRC_ALPHA}
  static const BlendFunc ADDITIVE;                 // {SRC_ALPHA, ONE}
  static const BlendFunc DISABLE;                  // {ONE, ZERO}
};

}  // namespace engine
