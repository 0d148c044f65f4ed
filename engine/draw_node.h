#pragma once
// A node that draws line segments with round ends.

#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/renderer.h"

namespace engine {

// Collects segments until clear(); draws them all each frame as plain-colour triangles
// (premultiplied colour, blend {ONE, ONE_MINUS_SRC_ALPHA}). Content size stays 0.
class DrawNode : public Node {
public:
    // Autoreleased.
    static DrawNode* create();

    // A segment from `from` to `to` (node space) of width 2 x radius with round caps of that
    // radius; colour channels 0..1. A non-positive radius adds nothing.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4F& color);
    // Forgets every segment.
    void clear();

    size_t segmentCount() const { return segments_; }
    // The triangles drawn, in node space (three vertices each).
    const std::vector<Vertex>& triangles() const { return vertices_; }

    void draw(Renderer& renderer, const AffineTransform& toTarget) override;

protected:
    DrawNode() = default;
    ~DrawNode() override;

    std::vector<Vertex> vertices_;
    std::vector<Vertex> scratch_;
    size_t segments_ = 0;
};

}  // namespace engine
