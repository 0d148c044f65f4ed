#include "engine/draw_node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
constexpr int kCapSegments = 10;  // per half circle: smooth at the radii the game draws
constexpr float kPi = 3.14159265358979f;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

DrawNode* DrawNode::create() {
    auto* node = new DrawNode();
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->autorelease();
    return node;
}

DrawNode::~DrawNode() = default;

void DrawNode::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color) {
    if (!(radius > 0.0f)) return;
    // Premultiplied, to go with the {ONE, ONE_MINUS_SRC_ALPHA} blend.
    const float a = std::clamp(color.a, 0.0f, 1.0f);
    const uint8_t r = toByte(color.r * a), g = toByte(color.g * a), b = toByte(color.b * a);
    const uint8_t ab = toByte(a);
    auto vtx = [&](const Vec2& p) { return Vertex{p.x, p.y, r, g, b, ab, 0.0f, 0.0f}; };

    Vec2 dir = to - from;
    const float len = dir.length();
    dir = len > 0.0f ? dir / len : Vec2(1.0f, 0.0f);
    const Vec2 n(-dir.y * radius, dir.x * radius);  // left normal, radius long

    if (len > 0.0f) {
        const Vertex v0 = vtx(from + n), v1 = vtx(from - n), v2 = vtx(to + n), v3 = vtx(to - n);
        vertices_.insert(vertices_.end(), {v0, v1, v2, v1, v3, v2});
    }
    // Half-circle fans: behind `from` (facing -dir) and ahead of `to` (facing +dir).
    const float base = std::atan2(n.y, n.x);
    auto cap = [&](const Vec2& centre, float start) {
        for (int i = 0; i < kCapSegments; ++i) {
            const float a0 = start + kPi * static_cast<float>(i) / kCapSegments;
            const float a1 = start + kPi * static_cast<float>(i + 1) / kCapSegments;
            const Vec2 p0 = centre + Vec2(std::cos(a0), std::sin(a0)) * radius;
            const Vec2 p1 = centre + Vec2(std::cos(a1), std::sin(a1)) * radius;
            vertices_.insert(vertices_.end(), {vtx(centre), vtx(p0), vtx(p1)});
        }
    };
    cap(from, base);        // from +n round the back to -n
    cap(to, base + kPi);    // from -n round the front to +n
    ++segments_;
}

void DrawNode::clear() {
    vertices_.clear();
    segments_ = 0;
}

void DrawNode::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (vertices_.empty()) return;
    scratch_.resize(vertices_.size());
    for (size_t i = 0; i < vertices_.size(); ++i) {
        Vertex v = vertices_[i];
        const Vec2 p = toTarget.apply(Vec2(v.x, v.y));
        v.x = p.x;
        v.y = p.y;
        scratch_[i] = v;
    }
    renderer.drawTriangles(nullptr, BlendFunc::ALPHA_PREMULTIPLIED, scratch_.data(),
                           scratch_.size());
}

}  // namespace engine
