/*
 * Holds the geometry behind placing and hit-testing nodes: vectors, rectangles and 2-D affine
 * transforms, along with the shared colour and blend constants. Transforms are built one step at a
 * time and joined by multiplication, and the inverse takes points back the other way. The
 * functions work on values and keep no state, so they can be called in any order.
 */
#include "engine/math.h"

#include <algorithm>
#include <cmath>

namespace engine {

// These constants, like the blend pairs below, have constexpr constructors and constant arguments,
// so they are set before any dynamic initialiser runs and other static objects may read them.
const Color3B Color3B::WHITE{255, 255, 255};
const Color3B Color3B::BLACK{0, 0, 0};

const BlendFunc BlendFunc::ALPHA_PREMULTIPLIED{blend::ONE, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ALPHA_NON_PREMULTIPLIED{blend::SRC_ALPHA, blend::ONE_MINUS_SRC_ALPHA};
const BlendFunc BlendFunc::ADDITIVE{blend::SRC_ALPHA, blend::ONE};
const BlendFunc BlendFunc::DISABLE{blend::ONE, blend::ZERO};

float Vec2::length() const { return std::sqrt(x * x + y * y); }

// (3, 4) has length 5 and gives (0.6, 0.8). Only an exact zero length is caught, which avoids
// dividing by zero.
Vec2 Vec2::normalized() const {
  float len = length();
  if (len == 0.0f) return *this;
  return {x / len, y / len};
}

bool Rect::containsPoint(const Vec2& p) const {
  return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
}

// Looks for a gap on either axis. The comparisons are strict, so spans 0..10 and 10..20 leave no
// gap and count as intersecting.
bool Rect::intersectsRect(const Rect& r) const {
  return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
           r.getMaxY() < getMinY());
}

// An empty rectangle is not skipped: its origin still stretches the result.
Rect Rect::unionWithRect(const Rect& r) const {
  float minX = std::min(getMinX(), r.getMinX());
  float minY = std::min(getMinY(), r.getMinY());
  float maxX = std::max(getMaxX(), r.getMaxX());
  float maxY = std::max(getMaxY(), r.getMaxY());
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

AffineTransform AffineTransform::translation(float x, float y) {
  AffineTransform t;
  t.tx = x;
  t.ty = y;
  return t;
}

AffineTransform AffineTransform::scaling(float sx, float sy) {
  AffineTransform t;
  t.a = sx;
  t.d = sy;
  return t;
}

// The angle is negated because cosine and sine turn counter-clockwise with y up. For 90 degrees c
// is 0 and s is -1, so (1, 0) maps to (0, -1).
AffineTransform AffineTransform::rotationClockwise(float degrees) {
  // Exact values at the quarter turns keep boxes of right-angled nodes clean.
  double rad = -static_cast<double>(degrees) * M_PI / 180.0;
  double c = std::cos(rad);
  double s = std::sin(rad);
  double quarter = std::fmod(static_cast<double>(degrees), 90.0);
  // Also true for negative quarter turns, where fmod gives -0.0, which equals 0.0. Rounding then
  // removes leftovers such as a cosine of about 6e-17 at 90 degrees.
  if (quarter == 0.0) {
    c = std::round(c);
    s = std::round(s);
  }
  AffineTransform t;
  t.a = static_cast<float>(c);
  t.b = static_cast<float>(s);
  t.c = static_cast<float>(-s);
  t.d = static_cast<float>(c);
  return t;
}

// All four corners are needed, since a rotation can make any of them the extreme. Scaling by (-1,
// 1) turns x 0..10 into -10..0, returned as minimum -10 and width 10.
Rect AffineTransform::apply(const Rect& r) const {
  Vec2 p[4] = {apply(Vec2(r.getMinX(), r.getMinY())), apply(Vec2(r.getMaxX(), r.getMinY())),
               apply(Vec2(r.getMinX(), r.getMaxY())), apply(Vec2(r.getMaxX(), r.getMaxY()))};
  float minX = p[0].x, maxX = p[0].x, minY = p[0].y, maxY = p[0].y;
  for (const Vec2& q : p) {
    minX = std::min(minX, q.x);
    maxX = std::max(maxX, q.x);
    minY = std::min(minY, q.y);
    maxY = std::max(maxY, q.y);
  }
  return Rect(minX, minY, maxX - minX, maxY - minY);
}

// The other transform's translation passes through this one's linear part, so order matters:
// scaling by 2 times a translation of 3 gives tx = 6, while the reverse order gives 3.
AffineTransform AffineTransform::operator*(const AffineTransform& o) const {
  AffineTransform t;
  t.a = a * o.a + c * o.b;
  t.b = b * o.a + d * o.b;
  t.c = a * o.c + c * o.d;
  t.d = b * o.c + d * o.d;
  t.tx = a * o.tx + c * o.ty + tx;
  t.ty = b * o.tx + d * o.ty + ty;
  return t;
}

// An infinite or NaN determinant also counts as singular, so inverse() never divides by one.
bool AffineTransform::isSingular() const {
  double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  return !std::isfinite(det) || std::fabs(det) < 1e-12;
}

AffineTransform AffineTransform::inverse() const {
  if (isSingular()) {
    // Nothing maps onto a degenerate node: send every point far away, finitely.
    AffineTransform t;
    t.a = t.d = 0.0f;
    t.tx = t.ty = 1e30f;
    return t;
  }
  double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
  double ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
  AffineTransform t;
  t.a = static_cast<float>(ia);
  t.b = static_cast<float>(ib);
  t.c = static_cast<float>(ic);
  t.d = static_cast<float>(id);
  // The translation is undone after the linear part. With scale 2 and tx 6, ia is 0.5 and tx
  // becomes -3, so 10 maps back to 2.
  t.tx = static_cast<float>(-(ia * tx + ic * ty));
  t.ty = static_cast<float>(-(ib * tx + id * ty));
  return t;
}

// Exact comparison without tolerance; a transform holding NaN does not even equal itself.
bool AffineTransform::operator==(const AffineTransform& o) const {
  return a == o.a && b == o.b && c == o.c && d == o.d && tx == o.tx && ty == o.ty;
}

}  // namespace engine
