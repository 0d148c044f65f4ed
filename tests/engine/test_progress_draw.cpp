// Progress bars on a real offscreen GL context: the uncovered part shows the matching part of
// the picture, upright, tinted by the timer's colour.
#include <gtest/gtest.h>

#include "engine/progress_timer.h"
#include "engine/render_texture.h"
#include "engine/sprite.h"
#include "test_gl_support.h"

using namespace engine;

namespace {

// Renders a progress bar over a two-coloured picture into a texture of the same size and compares
// single pixels. Each test sets the timer's state and then calls the pixel helper, which draws
// afresh, so a reading shows the state at that moment.
const Color4B kRed(255, 0, 0, 255), kBlue(0, 0, 255, 255), kClear(0, 0, 0, 0);

class ProgressDraw : public gltest::GLFixture {
protected:
    void SetUp() override {
        GLFixture::SetUp();
        // 20 x 40: top half red, bottom half blue.
        std::vector<Color4B> px;
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 20; ++x) px.push_back(y < 20 ? kRed : kBlue);
        texture = gltest::makeTexture(20, 40, px);
        // The RefPtr now owns the texture, so the reference from its creation is given back.
        texture->release();
        timer = ProgressTimer::create(Sprite::createWithTexture(texture.get()));
        timer->setAnchorPoint(Vec2(0, 0));
        // Midpoint at the bottom and change along y only: the bar grows upwards at full width.
        timer->setMidpoint(Vec2(0, 0));
        timer->setBarChangeRate(Vec2(0, 1));
        rt = RenderTexture::create(20, 40);
    }
    void TearDown() override {
        AutoreleasePool::drain();
        GLFixture::TearDown();
    }
    // Clearing before each draw keeps an earlier reading's pixels from showing through.
    Color4B at(int x, int yFromBottom) {
        rt->clear(0, 0, 0, 0);
        rt->begin();
        rt->visitNode(timer.get());
        rt->end();
        RefPtr<Image> img(rt->newImage());
        img->release();
        // 39 is the last row of 40, turning a height from the bottom into a row from the top.
        return img->pixelAt(x, 39 - yFromBottom);
    }
    RefPtr<Texture2D> texture;
    RefPtr<ProgressTimer> timer;
    RefPtr<RenderTexture> rt;
};

TEST_F(ProgressDraw, FullBarShowsThePictureUpright) {
    timer->setPercentage(100);
    EXPECT_TRUE(gltest::near(at(10, 35), kRed));
    EXPECT_TRUE(gltest::near(at(10, 5), kBlue));
}

TEST_F(ProgressDraw, QuarterBarShowsOnlyTheBottomOfThePicture) {
    // 25 % of 40 rows is 10, so heights 5 and 8 are covered and 12 is not.
    timer->setPercentage(25);
    EXPECT_TRUE(gltest::near(at(10, 5), kBlue));
    EXPECT_TRUE(gltest::near(at(1, 8), kBlue));   // full width
    EXPECT_TRUE(gltest::near(at(18, 8), kBlue));
    EXPECT_TRUE(gltest::near(at(10, 12), kClear));
    EXPECT_TRUE(gltest::near(at(10, 35), kClear));
}

TEST_F(ProgressDraw, EmptyBarDrawsNothing) {
    timer->setPercentage(0);
    EXPECT_TRUE(gltest::near(at(10, 1), kClear));
}

TEST_F(ProgressDraw, TintAndOpacityOfTheTimerApply) {
    timer->setPercentage(100);
    timer->setColor(Color3B(255, 110, 207));
    EXPECT_TRUE(gltest::near(at(10, 35), Color4B(255, 0, 0, 255)));
    // The tint multiplies channel by channel: blue 255 becomes 207, while the red half has only
    // its red channel, which the tint leaves at 255.
    EXPECT_TRUE(gltest::near(at(10, 5), Color4B(0, 0, 207, 255)));
    timer->setOpacity(0);
    EXPECT_TRUE(gltest::near(at(10, 5), kClear));
}

}  // namespace
