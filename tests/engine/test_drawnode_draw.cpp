// Draw node on a real offscreen GL context: a segment covers its line and round ends only.
#include <gtest/gtest.h>

#include "engine/draw_node.h"
#include "engine/render_texture.h"
#include "test_gl_support.h"

using namespace engine;

namespace {

class DrawNodeDraw : public gltest::GLFixture {
protected:
    void TearDown() override {
        AutoreleasePool::drain();
        GLFixture::TearDown();
    }
};

TEST_F(DrawNodeDraw, SegmentWithRoundEnds) {
    RefPtr<RenderTexture> rt = RenderTexture::create(64, 64);
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSegment(Vec2(10, 32), Vec2(54, 32), 3.0f, Color4F(1, 1, 1, 1));
    rt->begin();
    rt->visitNode(node.get());
    rt->end();
    RefPtr<Image> img(rt->newImage());
    img->release();
    auto at = [&](int x, int y) { return img->pixelAt(x, 63 - y); };
    const Color4B white(255, 255, 255, 255), clear(0, 0, 0, 0);
    EXPECT_TRUE(gltest::near(at(32, 32), white));
    EXPECT_TRUE(gltest::near(at(32, 30), white));   // width 2 x radius
    EXPECT_TRUE(gltest::near(at(32, 37), clear));
    EXPECT_TRUE(gltest::near(at(8, 32), white));    // the cap goes past the end point
    EXPECT_TRUE(gltest::near(at(55, 32), white));
    EXPECT_TRUE(gltest::near(at(5, 32), clear));
    EXPECT_TRUE(gltest::near(at(8, 35), clear));    // round, not square: the corner is empty
}

TEST_F(DrawNodeDraw, ClearedNodeDrawsNothing) {
    RefPtr<RenderTexture> rt = RenderTexture::create(16, 16);
    RefPtr<DrawNode> node = DrawNode::create();
    node->drawSegment(Vec2(0, 8), Vec2(16, 8), 2.0f, Color4F(1, 1, 1, 1));
    node->clear();
    rt->begin();
    rt->visitNode(node.get());
    rt->end();
    RefPtr<Image> img(rt->newImage());
    img->release();
    EXPECT_TRUE(gltest::near(img->pixelAt(8, 8), Color4B(0, 0, 0, 0)));
}

}  // namespace
