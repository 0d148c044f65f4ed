// Pictures: PNG decode and encode, premultiplied alpha, placeholders, sampling, the cache.

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>
#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <thread>
#include <ostream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/render_texture.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/testing/headless.h"
#include "test_gl_support.h"

using engine::Color4B;
using engine::Image;
using engine::Renderer;
using engine::Texture2D;
using engine::TextureCache;
namespace blend = engine::blend;
namespace events = engine::events;

namespace {

// The source colour is added at full strength and the destination is scaled by 1 - alpha, which
// suits colours already multiplied by their alpha. A source-alpha factor here would apply alpha a
// second time.
const engine::BlendFunc kPremul(blend::ONE, blend::ONE_MINUS_SRC_ALPHA);

// A file that cannot be opened gives an empty vector rather than an error, so tests that take a
// fixed range or offset from the result assert its size first.
std::vector<uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Replaces any earlier content. The stream closes on return, so a load right after the call sees
// every byte; an empty vector leaves a zero-length file.
void writeBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

using TextureTest = gltest::GLFixture;

TEST_F(TextureTest, HalfTransparentPNGIsPremultipliedOnLoad) {
    writePNG("half.png", 2, 1, {{200, 100, 50, 128}, {10, 20, 30, 255}});
    // Decoding alone keeps the file's straight colours.
    Image image;
    ASSERT_TRUE(image.initWithFile(dir + "half.png"));
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.pixelAt(0, 0), Color4B(200, 100, 50, 128));

    Texture2D* t = TextureCache::get().addImage("half.png");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_TRUE(t->hasPremultipliedAlpha());
    EXPECT_EQ(t->pixelsWide(), 2);
    EXPECT_EQ(t->pixelsHigh(), 1);
    EXPECT_EQ(t->contentSize(), engine::Size(2, 1));
    // Nearest sampling keeps the two texels apart when they are stretched to 20 pixels: x=5 shows
    // only the left one and x=15 only the right one.
    t->setAliasTexParameters();
    // Over black with the sprite default pair: colour * alpha, exactly once.
    gltest::drawRect(t, kPremul, 0, 0, 20, 10);
    // 200 * 128 / 255 is about 100. Had alpha been applied both on load and in the blend, red
    // would be about 50, far outside the tolerance.
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {100, 50, 25, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(15, 5), {10, 20, 30, 255}));
}

// Every colour value under every alpha: premultiplying gives c*a/255 rounded, as the blend
// pairs and the pictures the game writes expect.
TEST(ImagePremultiply, RoundsEveryValueUnderEveryAlpha) {
    Image image;
    ASSERT_TRUE(image.initWithSize(256, 256));
    // One picture holds every pair: the column is the colour value and the row is the alpha. Red,
    // green and blue use different one-to-one mappings of c, so each channel meets all 256 values
    // under each alpha.
    for (int c = 0; c < 256; ++c) {
        for (int a = 0; a < 256; ++a) {
            uint8_t* p = &image.data()[(static_cast<size_t>(a) * 256 + c) * 4];
            p[0] = static_cast<uint8_t>(c);
            p[1] = static_cast<uint8_t>(255 - c);
            p[2] = static_cast<uint8_t>(c ^ 0x55);
            p[3] = static_cast<uint8_t>(a);
        }
    }
    image.premultiplyAlpha();
    EXPECT_TRUE(image.hasPremultipliedAlpha());
    int wrong = 0;
    // The limit on wrong pixels is tested per column only, so a broken rounding reports at most a
    // few hundred failures instead of tens of thousands.
    for (int c = 0; c < 256 && wrong < 5; ++c) {
        for (int a = 0; a < 256; ++a) {
            const Color4B got = image.pixelAt(c, a);
            // Adding 127 before the integer division rounds to nearest; 255 is odd, so there are
            // no ties. For c=200, a=128: red (25600 + 127) / 255 = 100, green from 55 gives 28,
            // and blue from 200 ^ 0x55 = 157 gives 79.
            const int want[3] = {(c * a + 127) / 255, ((255 - c) * a + 127) / 255, ((c ^ 0x55) * a + 127) / 255};
            if (got.r != want[0] || got.g != want[1] || got.b != want[2] || got.a != a) {
                ADD_FAILURE() << "c=" << c << " a=" << a << ": " << int(got.r) << "," << int(got.g) << "," << int(got.b);
                ++wrong;
            }
        }
    }
    image.premultiplyAlpha();  // once only
    // A second multiplication would have turned red 100 into 50, so these values show that the
    // repeated call changed nothing.
    EXPECT_EQ(image.pixelAt(200, 128), Color4B(100, 28, 79, 128));
}

// A layer that runs one piece of code in its next frame's update.
class OnceLayer : public engine::Layer {
public:
    static OnceLayer* create() { return engine::createNode<OnceLayer>(); }
    std::function<void()> once;
    void update(float) override {
        if (once) {
            // The function is moved out and the member cleared before the call, so the code may
            // set a new one while it runs without losing it. The explicit null matters because a
            // moved-from std::function is left in an unspecified state.
            std::function<void()> run = std::move(once);
            once = nullptr;
            run();
        }
    }
};

// Pictures a frame asks for are decoded on workers while the frame goes on, and are on the GPU
// before anything draws: a render pass later in the same frame and the frame's own draw show
// them; a file whose header reads but whose pixels do not is the placeholder of the header's
// size, logged once by the end of that frame.
TEST_F(TextureTest, PicturesAskedForInAFrameAreReadyBeforeAnythingDraws) {
    writePNG("wide.png", 64, 32, std::vector<Color4B>(64 * 32, Color4B(0, 255, 0, 255)));
    writePNG("cut.png", 40, 20, std::vector<Color4B>(40 * 20, Color4B(1, 2, 3, 255)));
    std::vector<uint8_t> cut = readBytes(dir + "cut.png");
    // Keeping the first half leaves the signature and the header with its size intact, while the
    // pixel data breaks off.
    cut.resize(cut.size() / 2);
    writeBytes(dir + "cut.png", cut);

    engine::testing::Headless engine(true);
    ASSERT_TRUE(engine.hasGL());
    OnceLayer* layer = OnceLayer::create();
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    engine.run(scene);
    layer->scheduleUpdate();
    Texture2D* wide = nullptr;
    Texture2D* broken = nullptr;
    Color4B inPass;
    // The code captures locals by reference, which works because it runs inside the step call
    // below, while they are all still alive.
    layer->once = [&]() {
        wide = TextureCache::get().addImage("wide.png");
        broken = TextureCache::get().addImage("cut.png");
        EXPECT_EQ(wide->pixelsWide(), 64);  // known at once
        EXPECT_EQ(broken->pixelsHigh(), 20);
        // Where fewer than two hardware threads are reported, or the count is unknown and given as
        // 0, the picture need not still be loading at this point.
        EXPECT_TRUE(wide->isLoading() || std::thread::hardware_concurrency() < 2);
        engine::RenderTexture* pass = engine::RenderTexture::create(64, 32);
        engine::Sprite* sprite = engine::Sprite::createWithTexture(wide);
        sprite->setPosition(32, 16);
        pass->begin();
        pass->visitNode(sprite);
        pass->end();
        // The smart pointer holds a reference of its own, so the one that came with the new image
        // is dropped straight away; the image then lives exactly as long as this pointer.
        engine::RefPtr<Image> shot(pass->newImage());
        shot->release();
        inPass = shot->pixelAt(32, 16);
        // This second sprite stays in the layer, so the scene visit after the step can draw it at
        // (100, 100).
        engine::Sprite* shown = engine::Sprite::createWithTexture(wide);
        shown->setPosition(100, 100);
        layer->addChild(shown);
    };
    // Clearing here makes the later count of missing pictures cover this one step alone.
    engine.clearEvents();
    // SetUp left a frame open; it is closed before the engine steps. A new one is begun further
    // down, which also gives the endFrame in TearDown its partner.
    Renderer::get().endFrame();
    engine.step();
    // Read inside the update, straight after the pass: the pass itself had to wait for the decoded
    // pixels, not just the frame's final draw.
    EXPECT_EQ(inPass, Color4B(0, 255, 0, 255));
    EXPECT_FALSE(wide->isLoading());
    EXPECT_NE(wide->glName(), 0u);
    EXPECT_FALSE(wide->isPlaceholder());
    EXPECT_FALSE(broken->isLoading());
    EXPECT_TRUE(broken->isPlaceholder());
    // The placeholder keeps the 40 pixel width read from the header instead of falling back to 64,
    // so sizes handed out earlier in the frame stay true.
    EXPECT_EQ(broken->pixelsWide(), 40);
    EXPECT_EQ(engine.events(events::Kind::Missing).size(), 1u);
    Renderer::get().beginFrame();
    layer->getParent()->visit(Renderer::get(), engine::AffineTransform::identity());
    EXPECT_TRUE(gltest::near(gltest::readPixel(100, 100), {0, 255, 0, 255}));
}

TEST_F(TextureTest, PictureRowsComeUprightOnScreen) {
    // Top row red, bottom row blue.
    writePNG("updown.png", 1, 2, {{255, 0, 0, 255}, {0, 0, 255, 255}});
    Texture2D* t = TextureCache::get().addImage("updown.png");
    t->setAliasTexParameters();
    gltest::drawRect(t, kPremul, 0, 0, 10, 20);
    // Pixel rows count from the bottom, so y=15 lies in the upper half of the 20 pixel high quad,
    // where the first row of the file belongs.
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 15), {255, 0, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {0, 0, 255, 255}));
}

TEST_F(TextureTest, NearestSamplingShowsHardEdgesAndLinearBlends) {
    writePNG("bw.png", 2, 1, {{0, 0, 0, 255}, {255, 255, 255, 255}});
    Texture2D* t = TextureCache::get().addImage("bw.png");
    EXPECT_FALSE(t->isAliased());
    gltest::drawRect(t, kPremul, 0, 0, 100, 10);
    // Stretched to 100 pixels, the texel centres fall at x=25 and x=75, so x=50 is close to an
    // even mix of black and white. The bounds are wide because only the blending matters, not the
    // exact value.
    const int linearMid = gltest::readPixel(50, 5).r;
    EXPECT_GT(linearMid, 60);
    EXPECT_LT(linearMid, 200);

    // The read above has already flushed the first quad, so changing the filter now cannot affect
    // it. Each draw also uses its own strip of the screen.
    t->setAliasTexParameters();
    EXPECT_TRUE(t->isAliased());
    gltest::drawRect(t, kPremul, 0, 20, 100, 30);
    // The edge between the texels lies at x=50. Linear sampling would give greys all through this
    // range, while nearest may give only the two source values.
    for (int x = 40; x < 60; ++x) {
        const int v = gltest::readPixel(x, 25).r;
        EXPECT_TRUE(v == 0 || v == 255) << "x=" << x << " v=" << v;
    }
    EXPECT_EQ(gltest::readPixel(45, 25).r, 0);
    EXPECT_EQ(gltest::readPixel(55, 25).r, 255);

    t->setAntiAliasTexParameters();
    gltest::drawRect(t, kPremul, 0, 40, 100, 50);
    // An exact match is fair here: the quad has the same width and the same column is read, so a
    // restored linear filter gives the same mix.
    EXPECT_EQ(gltest::readPixel(50, 45).r, linearMid);
}

TEST_F(TextureTest, MissingPictureIsAMagentaPlaceholderLoggedOnce) {
    Texture2D* t = TextureCache::get().addImage("Nowhere.png");
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(t->isPlaceholder());
    EXPECT_EQ(t->pixelsWide(), 64);
    EXPECT_EQ(t->pixelsHigh(), 64);
    EXPECT_EQ(t->name(), "Nowhere.png");
    EXPECT_EQ(TextureCache::get().addImage("Nowhere.png"), t);
    // Even after the cache is emptied the name is not logged again.
    TextureCache::get().removeAllTextures();
    // The first pointer must not be used past this point, because emptying the cache dropped the
    // reference that kept the texture alive.
    Texture2D* again = TextureCache::get().addImage("Nowhere.png");
    EXPECT_TRUE(again->isPlaceholder());
    const auto missing = eventsOf(events::Kind::Missing);
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].details, "Nowhere.png");
    bool logged = false;
    // Other log entries may be present, so the test looks for the name anywhere in their text and
    // does not count them.
    for (const auto& e : eventsOf(events::Kind::Log)) logged |= e.details.find("Nowhere.png") != std::string::npos;
    EXPECT_TRUE(logged);

    // Drawn 1:1: magenta inside, a darker border and cross, so it reads as "missing".
    again->setAliasTexParameters();
    // At 64 by 64 each texel covers one pixel, so the points can be picked exactly: (32, 12) is
    // plain fill, (0, 32) is on the left border and (32, 32) is where the cross meets.
    gltest::drawRect(again, kPremul, 0, 0, 64, 64);
    EXPECT_TRUE(gltest::near(gltest::readPixel(32, 12), {255, 0, 255, 255}));
    const Color4B edge = gltest::readPixel(0, 32);
    EXPECT_LT(edge.r, 200);
    EXPECT_EQ(edge.g, 0);
    const Color4B centre = gltest::readPixel(32, 32);
    EXPECT_LT(centre.r, 200);
}

TEST_F(TextureTest, PlaceholderTakesTheGeneratorsListedSize) {
    std::ofstream tsv(dir + "picture-sizes.tsv");
    // Rows are name, width and height split by tabs. A line without tabs, a negative size and a
    // number with trailing letters must each be passed over without spoiling the rows after them;
    // a carriage return at the end of a line is accepted.
    tsv << "Big Tree.png\t300\t200\n"
        << "bad line without tabs\n"
        << "Neg.png\t-5\t10\n"
        << "Junk.png\t12x\t10\n"
        << "Crlf.png\t7\t9\r\n";
    // Closing flushes the rows to disk before the first lookup; the stream object itself lives on
    // to the end of the test.
    tsv.close();
    struct Row { const char* name; int w, h; };
    // None of these pictures exists as a file, so each one becomes a placeholder. Names without a
    // usable row get the default of 64 by 64.
    const Row rows[] = {{"Big Tree.png", 300, 200}, {"Neg.png", 64, 64}, {"Junk.png", 64, 64},
                        {"Crlf.png", 7, 9}, {"Unlisted.png", 64, 64}};
    for (const Row& row : rows) {
        Texture2D* t = TextureCache::get().addImage(row.name);
        EXPECT_TRUE(t->isPlaceholder()) << row.name;
        EXPECT_EQ(t->pixelsWide(), row.w) << row.name;
        EXPECT_EQ(t->pixelsHigh(), row.h) << row.name;
    }
}

TEST_F(TextureTest, BrokenFilesGivePlaceholdersAndOneLogEach) {
    writePNG("good.png", 4, 4, std::vector<Color4B>(16, Color4B(1, 2, 3, 255)));
    const std::vector<uint8_t> good = readBytes(dir + "good.png");
    ASSERT_GT(good.size(), 40u);
    writeBytes(dir + "garbage.png", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'n', 'g'});
    // The 8 byte signature and the 25 byte header chunk take 33 bytes, so 40 bytes end inside the
    // opening of the next chunk. The expected size is the default 64, not the 4 in the header.
    writeBytes(dir + "truncated.png", std::vector<uint8_t>(good.begin(), good.begin() + 40));
    writeBytes(dir + "empty.png", {});
    for (const char* name : {"garbage.png", "truncated.png", "empty.png"}) {
        Texture2D* t = TextureCache::get().addImage(name);
        EXPECT_TRUE(t->isPlaceholder()) << name;
        EXPECT_EQ(t->pixelsWide(), 64) << name;
        // With the cache emptied, the second request has to try the file again instead of
        // returning the cached placeholder. There must still be only one missing event per name.
        TextureCache::get().removeAllTextures();
        TextureCache::get().addImage(name);
    }
    const auto missing = eventsOf(events::Kind::Missing);
    ASSERT_EQ(missing.size(), 3u);
    EXPECT_EQ(missing[0].details, "garbage.png");
    EXPECT_EQ(missing[1].details, "truncated.png");
    EXPECT_EQ(missing[2].details, "empty.png");
    EXPECT_FALSE(TextureCache::get().addImage("good.png")->isPlaceholder());
}

TEST_F(TextureTest, AbsolutePathsLoadAndCacheByThatPath) {
    writePNG("abs.png", 3, 5, std::vector<Color4B>(15, Color4B(9, 9, 9, 255)));
    Texture2D* t = TextureCache::get().addImage(dir + "abs.png");
    EXPECT_FALSE(t->isPlaceholder());
    EXPECT_EQ(t->pixelsHigh(), 5);
    EXPECT_EQ(TextureCache::get().textureForName(dir + "abs.png"), t);
    // Both spellings lead to the same file, since the scratch folder is the resources folder, but
    // the cache key is the path as it was asked for.
    EXPECT_EQ(TextureCache::get().textureForName("abs.png"), nullptr);
}

TEST_F(TextureTest, RemoveAllKeepsTexturesInUseAndRereadsFiles) {
    writePNG("swap.png", 1, 1, {{255, 0, 0, 255}});
    Texture2D* held = TextureCache::get().addImage("swap.png");
    // This reference keeps the texture alive once the cache lets go of its own; without it the
    // draw below would use a deleted object.
    held->retain();  // as a sprite does
    TextureCache::get().removeAllTextures();
    EXPECT_EQ(TextureCache::get().textureCount(), 0u);
    EXPECT_EQ(TextureCache::get().textureForName("swap.png"), nullptr);
    // The held texture still draws its old picture.
    gltest::drawRect(held, kPremul, 0, 0, 10, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {255, 0, 0, 255}));
    // The file changes on disk; a new load reads it anew.
    writePNG("swap.png", 1, 1, {{0, 255, 0, 255}});
    Texture2D* fresh = TextureCache::get().addImage("swap.png");
    // Comparing addresses is meaningful because the old texture is still alive, so its memory
    // cannot have been reused for the new one.
    EXPECT_NE(fresh, held);
    gltest::drawRect(fresh, kPremul, 20, 0, 30, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(25, 5), {0, 255, 0, 255}));
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {255, 0, 0, 255}));
    // Only the test's own reference is left, so neither the cache nor the finished draws still
    // hold the texture. The release that follows frees it.
    EXPECT_EQ(held->referenceCount(), 1u);
    held->release();
}

// Prepared pictures are the ones addImage would load; while held, an addImage after the cache
// was emptied takes them back without reading a file; once let go, the file is read anew.
// Files of the writable folder (the game writes them) and missing ones are never prepared.
TEST_F(TextureTest, PreparedPicturesComeBackAfterTheCacheIsEmptiedWhileHeld) {
    // The writable folder is moved into a subfolder so that it differs from the resources folder;
    // otherwise every picture here would count as written by the game. SetUp points it back for
    // the next test.
    const std::string writable = dir + "own/";
    ASSERT_EQ(::mkdir(writable.c_str(), 0755), 0);
    engine::FileUtils::get().setWritableDir(writable);
    writePNG("held.png", 2, 2, std::vector<Color4B>(4, Color4B(255, 0, 0, 255)));
    writePNG("cached.png", 1, 1, {{0, 0, 255, 255}});
    writePNG("own/written.png", 1, 1, {{9, 9, 9, 255}});
    // Loaded before the prepare call, so that one of the requested names is already in the cache.
    Texture2D* cached = TextureCache::get().addImage("cached.png");

    std::vector<engine::RefPtr<Texture2D>> held =
        TextureCache::get().prepare({"held.png", "cached.png", "Nowhere.png", writable + "written.png"});
    // Four names go in and two textures come out, in the order asked. The missing file and the one
    // in the writable folder are left out, so results cannot be matched to names by index.
    ASSERT_EQ(held.size(), 2u);
    EXPECT_EQ(held[1].get(), cached);  // a cached texture is taken as it is
    EXPECT_EQ(TextureCache::get().addImage("held.png"), held[0].get());
    EXPECT_TRUE(eventsOf(events::Kind::Missing).empty());

    TextureCache::get().removeAllTextures();
    // The counters are running totals that include earlier loads in this test, so the checks
    // compare against this snapshot.
    const TextureCache::LoadTimes before = TextureCache::get().loadTimes();
    EXPECT_EQ(TextureCache::get().addImage("held.png"), held[0].get());
    EXPECT_EQ(TextureCache::get().addImage("cached.png"), cached);
    EXPECT_EQ(TextureCache::get().loadTimes().pictures, before.pictures);
    // Both held textures count as taken back, the one that was merely cached as well as the one
    // that was prepared, while the count of pictures read stays the same.
    EXPECT_EQ(TextureCache::get().loadTimes().prepared, before.prepared + 2);
    gltest::drawRect(held[0].get(), kPremul, 0, 0, 10, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {255, 0, 0, 255}));

    // Let go (the cache's references dropped too): a changed file is read anew.
    TextureCache::get().removeAllTextures();
    // Both owners have to let go: the cache was emptied just above, and this drops the last
    // references. With either still in place, the old picture could come back.
    held.clear();
    writePNG("held.png", 1, 1, {{0, 255, 0, 255}});
    Texture2D* fresh = TextureCache::get().addImage("held.png");
    // The new file is one pixel wide and the old one was two, so the width alone shows which was
    // read.
    EXPECT_EQ(fresh->pixelsWide(), 1);
    EXPECT_EQ(TextureCache::get().loadTimes().pictures, before.pictures + 1);
    gltest::drawRect(fresh, kPremul, 0, 0, 10, 10);
    EXPECT_TRUE(gltest::near(gltest::readPixel(5, 5), {0, 255, 0, 255}));
}

TEST_F(TextureTest, CountsAndBytesCoverCachedTextures) {
    writePNG("a.png", 10, 10, std::vector<Color4B>(100, Color4B()));
    writePNG("b.png", 20, 5, std::vector<Color4B>(100, Color4B()));
    TextureCache::get().addImage("a.png");
    TextureCache::get().addImage("b.png");
    TextureCache::get().addImage("a.png");
    TextureCache::get().addImage("missing.png");
    EXPECT_EQ(TextureCache::get().textureCount(), 3u);
    // Four bytes per pixel: 10 * 10 and 20 * 5 give 400 each, and the 64 by 64 placeholder adds
    // 16384. The repeated request for the first picture adds nothing.
    EXPECT_EQ(TextureCache::get().textureBytes(), 400u + 400u + 64u * 64u * 4u);
}

// One way of saving; the name also serves as the file name in the scratch folder.
struct SaveCase {
    const char* name;
    bool withAlpha;
    int colourType;  // PNG IHDR colour type
    int bytesPerPixel;
};

// GoogleTest finds this by argument type and uses it when it prints the parameter; without it, the
// raw bytes of the struct would be shown.
void PrintTo(const SaveCase& c, std::ostream* os) { *os << c.name; }

// The parameter interface is added separately because the fixture already derives from
// ::testing::Test; TestWithParam would bring in a second copy of that base.
class PNGSave : public gltest::GLFixture, public ::testing::WithParamInterface<SaveCase> {};

// Written by our encoder, read back by an independent decoder.
TEST_P(PNGSave, WritesEightBitRGBOrRGBAThatDecodesToThePixels) {
    const SaveCase& c = GetParam();
    // The alphas include 0 and several low values on purpose: colours under them must come back
    // unchanged, which fails if the encoder premultiplies or clears transparent pixels.
    const std::vector<Color4B> px = {{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 0},
                                     {10, 20, 30, 40}, {250, 251, 252, 253}, {1, 2, 3, 4}};
    writePNG(c.name, 3, 2, px, c.withAlpha);
    const std::vector<uint8_t> bytes = readBytes(dir + c.name);
    ASSERT_GT(bytes.size(), 26u);
    // The signature takes 8 bytes, the chunk length and type 4 each, and the width and height 4
    // each, which puts the bit depth at offset 24 and the colour type at 25.
    EXPECT_EQ(bytes[24], 8);  // bit depth
    EXPECT_EQ(bytes[25], c.colourType);

    SDL_Surface* s = IMG_Load((dir + c.name).c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 3);
    EXPECT_EQ(s->h, 2);
    EXPECT_EQ(s->format->BytesPerPixel, c.bytesPerPixel);
    // One fixed layout with bytes in the order R, G, B, A lets both formats share the loop below;
    // a file without alpha converts to 255. The result is a separate surface, so the first can be
    // freed at once.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    ASSERT_NE(rgba, nullptr);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            // Rows are stepped by the pitch, because a surface may pad its rows beyond width * 4
            // bytes.
            const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch + x * 4;
            const Color4B& want = px[y * 3 + x];
            EXPECT_EQ(p[0], want.r);
            EXPECT_EQ(p[1], want.g);
            EXPECT_EQ(p[2], want.b);
            EXPECT_EQ(p[3], c.withAlpha ? want.a : 255);
        }
    }
    SDL_FreeSurface(rgba);
    // The write went through the atomic writer, which reports it.
    const auto writes = eventsOf(events::Kind::Write);
    ASSERT_FALSE(writes.empty());
    // The event names the file relative to the writable folder, without the scratch path in front.
    EXPECT_EQ(writes.back().details, c.name);
}

INSTANTIATE_TEST_SUITE_P(Formats, PNGSave,
                         ::testing::Values(SaveCase{"rgb.png", false, 2, 3}, SaveCase{"rgba.png", true, 6, 4}),
                         [](const ::testing::TestParamInfo<SaveCase>& info) {
                             // Test names may hold only letters, digits and underscores, so the
                             // file name with its dot cannot be used.
                             return std::string(info.param.withAlpha ? "RGBA" : "RGB");
                         });

// A PNG file of any colour type and depth, written by hand: the game's art may be replaced by
// files from other tools (palettes, grey, 16 bits, colour keys) under the same names.
std::vector<uint8_t> handMadePNG(int w, int h, int depth, int colourType, const std::vector<uint8_t>& rows,
                                 const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks) {
    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // PNG stores its numbers with the most significant byte first, whatever the byte order of the
    // machine: 300 becomes 0, 0, 1, 44.
    auto u32 = [](std::vector<uint8_t>& v, uint32_t x) {
        for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
    };
    // The length counts the data alone, while the checksum covers the type and the data. That is
    // why the two are joined in one buffer before the CRC is taken.
    auto chunk = [&](const std::string& type, const std::vector<uint8_t>& data) {
        u32(out, static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> body(type.begin(), type.end());
        body.insert(body.end(), data.begin(), data.end());
        out.insert(out.end(), body.begin(), body.end());
        u32(out, static_cast<uint32_t>(crc32(0, body.data(), static_cast<uInt>(body.size()))));
    };
    std::vector<uint8_t> ihdr;
    u32(ihdr, static_cast<uint32_t>(w));
    u32(ihdr, static_cast<uint32_t>(h));
    // The three zeros choose the standard compression, the standard filter method and no
    // interlacing.
    ihdr.insert(ihdr.end(), {static_cast<uint8_t>(depth), static_cast<uint8_t>(colourType), 0, 0, 0});
    chunk("IHDR", ihdr);
    // Extra chunks go between the header and the pixel data in the order given, so a palette has
    // to be listed before the transparency that refers to it.
    for (const auto& c : chunks) chunk(c.first, c.second);
    // The size starts as the largest possible output and is overwritten with the real length by
    // compress2; the buffer is then cut to that, or the data chunk would carry stray bytes.
    uLongf size = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(size);
    compress2(packed.data(), &size, rows.data(), static_cast<uLong>(rows.size()), 6);
    packed.resize(size);
    chunk("IDAT", packed);
    chunk("IEND", {});
    return out;
}

// One kind of PNG with its raw row and the two pixels it must decode to. The row is compressed as
// it stands, so it has to match the depth and colour type.
struct DecodeCase {
    const char* name;
    int depth, colourType;
    std::vector<uint8_t> row;  // one row of two pixels, filter byte first
    std::vector<std::pair<std::string, std::vector<uint8_t>>> chunks;
    Color4B left, right;       // straight RGBA
};

void PrintTo(const DecodeCase& c, std::ostream* os) { *os << c.name; }

// Decoding from memory needs neither a GL context nor a scratch folder, so the shared fixture is
// not used.
class PNGDecode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(PNGDecode, EveryKindGivesStraightRGBA) {
    const DecodeCase& c = GetParam();
    const std::vector<uint8_t> png = handMadePNG(2, 1, c.depth, c.colourType, c.row, c.chunks);
    Image image;
    ASSERT_TRUE(image.initWithPNGData(png.data(), png.size()));
    ASSERT_EQ(image.width(), 2);
    ASSERT_EQ(image.height(), 1);
    EXPECT_FALSE(image.hasPremultipliedAlpha());
    EXPECT_EQ(image.pixelAt(0, 0), c.left);
    EXPECT_EQ(image.pixelAt(1, 0), c.right);
}

// Palette index 0 is red and index 1 is green.
const std::vector<std::pair<std::string, std::vector<uint8_t>>> kRedGreen = {{"PLTE", {255, 0, 0, 0, 255, 0}}};

// A transparency chunk shorter than the palette leaves the remaining entries opaque: with the
// single value 0, red turns clear and green keeps 255. The colour key lists three 16-bit samples,
// here black, and a matching pixel gets alpha 0. In the 16-bit row each sample takes two bytes, so
// 128, 128 comes down to 128.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PNGDecode,
    ::testing::Values(
        DecodeCase{"PaletteOneClearEntry", 8, 3, {0, 0, 1}, {kRedGreen[0], {"tRNS", {0}}}, {255, 0, 0, 0}, {0, 255, 0, 255}},
        DecodeCase{"PaletteHalfAlpha", 8, 3, {0, 0, 1}, {kRedGreen[0], {"tRNS", {128, 255}}}, {255, 0, 0, 128}, {0, 255, 0, 255}},
        DecodeCase{"PaletteOpaque", 8, 3, {0, 1, 0}, kRedGreen, {0, 255, 0, 255}, {255, 0, 0, 255}},
        DecodeCase{"Grey", 8, 0, {0, 77, 255}, {}, {77, 77, 77, 255}, {255, 255, 255, 255}},
        DecodeCase{"GreyAlpha", 8, 4, {0, 200, 100, 50, 255}, {}, {200, 200, 200, 100}, {50, 50, 50, 255}},
        DecodeCase{"RGBColourKey", 8, 2, {0, 0, 0, 0, 10, 20, 30}, {{"tRNS", {0, 0, 0, 0, 0, 0}}}, {0, 0, 0, 0}, {10, 20, 30, 255}},
        DecodeCase{"RGBA16", 16, 6, {0, 255, 255, 0, 0, 0, 0, 128, 128, 0, 0, 0, 0, 255, 255, 255, 255}, {},
                   {255, 0, 0, 128}, {0, 0, 255, 255}}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST_F(TextureTest, SavingAnEmptyImageOrToABadFolderFails) {
    Image empty;
    EXPECT_FALSE(empty.savePNG(dir + "empty-out.png", true));
    Image one;
    ASSERT_TRUE(one.initWithSize(1, 1));
    // Saving does not create missing folders. The same image is saved to a good path next, which
    // shows that the path and not the image caused the failure.
    EXPECT_FALSE(one.savePNG(dir + "no/such/folder/x.png", true));
    EXPECT_TRUE(one.savePNG(dir + "ok.png", true));
}

TEST_F(TextureTest, ImageSizesOutsideTheLimitsAreRefused) {
    Image image;
    EXPECT_FALSE(image.initWithSize(0, 10));
    EXPECT_FALSE(image.initWithSize(10, -1));
    // At four bytes per pixel this would be 40 billion bytes, more than a 32-bit size can hold.
    EXPECT_FALSE(image.initWithSize(100000, 100000));
    EXPECT_TRUE(image.empty());
    // Reading a pixel of an image without data gives transparent black instead of touching memory.
    EXPECT_EQ(image.pixelAt(0, 0), Color4B(0, 0, 0, 0));
    EXPECT_FALSE(image.initWithPNGData(nullptr, 10));
}

}  // namespace
