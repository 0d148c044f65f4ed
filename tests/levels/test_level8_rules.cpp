// Level 8's rules: the yard as it is built, the shelf that holds the pieces, taking, steering
// and letting go of a piece, right and wrong drops for every bin, the voice gate, the win taken
// once, a touch on a bin, two fingers and the bounded touch slots.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "test_level8_support.h"
#include "tests/support/case_names.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level8;

namespace {

// Box2D positions times this factor give design units. The held-piece test below shows the size of
// it: 288 design units and 9.0 world units are the same height, so 32 to 1.
constexpr float kPtm = GARBAUGE_COLLECTOR::kPtm;

std::string textureOf(const engine::Node* n)
{
    // A null node, a node that is no sprite and a sprite without a texture all give an empty name,
    // so a comparison with a picture's name fails instead of crashing.
    auto* s = dynamic_cast<const engine::Sprite*>(n);
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

std::vector<engine::Sprite*> spritesShowing(const engine::Node* parent, const std::string& picture)
{
    // Looks at direct children alone, so a bin's label, which hangs under its front picture, is
    // not found from the level. The cast relies on textureOf giving a name just for sprites, so
    // picture must not be empty.
    std::vector<engine::Sprite*> found;
    for (engine::Node* n : parent->getChildren())
        if (textureOf(n) == picture)
            found.push_back(static_cast<engine::Sprite*>(n));
    return found;
}

Vec2 designOf(const b2Vec2& v)
{
    return Vec2(v.x * kPtm, v.y * kPtm);
}

// Puts piece n's body at rest at p (design units), as if it had fallen there.
void placeBody(GARBAUGE_COLLECTOR* level, int n, const Vec2& p)
{
    b2Body* body = level->garbageBody(n);
    // SetTransform takes world units, hence the division. The angle goes back to 0 as well, so the
    // piece stands the same way however it had rolled on the shelf.
    body->SetTransform(b2Vec2(p.x / kPtm, p.y / kPtm), 0.0f);
    // Without this the speed from before the move would carry on from the new place.
    body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
    body->SetAngularVelocity(0.0f);
    // A piece resting on the shelf may have been put to sleep by Box2D, and setting zero
    // velocities does not wake it. Asleep, it would hang where it was put instead of falling.
    body->SetAwake(true);
}

// A layer made but not yet run: nothing has moved. Released with the fixture.
class Level8Built : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = GARBAUGE_COLLECTOR::create();
        ASSERT_NE(level, nullptr);
        // The layer is not put on view here, so the fixture keeps a reference of its own for as
        // long as the test looks at it.
        level->retain();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a failed assertion in SetUp, so level can still be
        // null here.
        if (level)
            level->release();
    }
    // Declared before level because the driver has to exist before create() is called; it is also
    // destroyed after TearDown has released the layer.
    GameDriver d;
    GARBAUGE_COLLECTOR* level = nullptr;
};

// A level on view, its pieces resting on the shelf.
class Level8 : public ::testing::Test {
protected:
    void SetUp() override
    {
        level = openLevel(d);
        ASSERT_NE(level, nullptr);
        // Drops what the opening of the level recorded, so the sound and event counts in the tests
        // start from zero.
        d.clearEvents();
    }
    GameDriver d;
    // Borrowed: unlike Level8Built, this fixture takes no reference and must not release it.
    GARBAUGE_COLLECTOR* level = nullptr;
};

// ---- the yard as built ----

struct PieceCase {
    int n;
    const char* picture;
    // Start heights in design units. Sprite and body can start apart, as piece 1 does with 770 and
    // 570; once the level runs, the sprite takes its body's position.
    float spriteHeight;
    float bodyHeight;
    float scale;
};

// GoogleTest finds PrintTo by the argument's type and uses it to print the case, in place of the
// raw bytes of the struct.
void PrintTo(const PieceCase& c, std::ostream* os) { *os << "piece " << c.n; }

// Keep the rows in piece order without gaps: the wrong-drop test reads the row of piece n at index
// n - 1.
const PieceCase kPieceCases[] = {
    {1, "garbage_1.png", 770, 570, 1.0f},  {2, "garbage_2.png", 770, 670, 1.0f},
    {3, "garbage_3.png", 770, 570, 1.0f},  {4, "garbage_4.png", 770, 570, 1.0f},
    {5, "garbage_5.png", 770, 570, 0.7f},  {6, "garbage_6.png", 770, 670, 1.0f},
    {7, "garbage_7.png", 770, 770, 1.0f},  {8, "garbage_8.png", 700, 700, 1.0f},
    {9, "garbage_9.png", 700, 700, 1.0f},  {10, "garbage_10.png", 700, 700, 1.0f},
};

class Level8Pieces : public Level8Built, public ::testing::WithParamInterface<PieceCase> {};

TEST_P(Level8Pieces, StartAtItsHeightsWithItsPictureScaleAndTag)
{
    const PieceCase& c = GetParam();
    engine::Sprite* sprite = level->garbageSprite(c.n);
    b2Body* body = level->garbageBody(c.n);
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(textureOf(sprite), c.picture);
    EXPECT_EQ(sprite->getParent(), level);
    // The tag carries the piece's state: its own number while it is still to be sorted, 0 once it
    // lies in its bin.
    EXPECT_EQ(sprite->getTag(), c.n);
    EXPECT_EQ(sprite->getLocalZOrder(), 10);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), c.scale);
    EXPECT_FLOAT_EQ(sprite->getScaleY(), c.scale);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), c.spriteHeight);
    // The x is drawn anew for each layer, so just its range can be checked; the body has a range
    // of its own, from 40 to 900.
    EXPECT_GE(sprite->getPositionX(), 10.0f);
    EXPECT_LE(sprite->getPositionX(), 900.0f);

    EXPECT_EQ(body->GetType(), b2_dynamicBody);
    EXPECT_EQ(spriteOf(body), sprite);
    EXPECT_NEAR(body->GetPosition().y * kPtm, c.bodyHeight, 1e-3);
    EXPECT_GE(body->GetPosition().x * kPtm, 40.0f - 1e-3f);
    EXPECT_LE(body->GetPosition().x * kPtm, 900.0f + 1e-3f);
    EXPECT_TRUE(body->IsEnabled());
    // The outline came from its shape file and collides with the yard (category 1).
    ASSERT_NE(body->GetFixtureList(), nullptr);
    // An outline can consist of several fixtures and Box2D filters each by itself, so one without
    // this bit would let its part of the piece pass through the yard.
    for (b2Fixture* f = body->GetFixtureList(); f; f = f->GetNext())
        EXPECT_NE(f->GetFilterData().maskBits & 1u, 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, Level8Pieces, ::testing::ValuesIn(kPieceCases), tbtest::PrintedName());

TEST_F(Level8Built, EveryStartDrawsNewPositionsForThePieces)
{
    // Neither layer is stepped before the comparison, so the positions are still the ones drawn at
    // creation.
    GARBAUGE_COLLECTOR* again = GARBAUGE_COLLECTOR::create();
    ASSERT_NE(again, nullptr);
    int moved = 0;
    for (int n = 1; n <= kPieces; ++n) {
        // The comparison adds 0 or 1, so the sum reaches kPieces when each piece differs. Only x
        // is compared, since the start heights are fixed.
        moved += again->garbageBody(n)->GetPosition().x != level->garbageBody(n)->GetPosition().x;
        // Body and sprite draw their own x.
        EXPECT_NE(level->garbageBody(n)->GetPosition().x * kPtm,
                  level->garbageSprite(n)->getPositionX());
    }
    EXPECT_EQ(moved, kPieces);
}

struct BinCase {
    int k;
    Vec2 labelOffset;  // from the front picture's centre, in its own space
};

void PrintTo(const BinCase& c, std::ostream* os) { *os << "bin " << c.k; }

const BinCase kBinCases[] = {
    {1, {-45, 0}}, {2, {-40, 5}}, {3, {-40, 10}}, {4, {-40, 10}}, {5, {-40, 10}},
};

class Level8Bins : public Level8Built, public ::testing::WithParamInterface<BinCase> {};

TEST_P(Level8Bins, BackTargetFrontLabelAndBody)
{
    const BinCase& c = GetParam();
    const float x = binX(c.k);
    const std::string n = std::to_string(c.k);

    // Two sprites of the back picture: the one on view and the hidden target.
    const std::vector<engine::Sprite*> backs =
        spritesShowing(level, "GARBAGE_DUSTBIN_BACK_" + n + ".png");
    ASSERT_EQ(backs.size(), 2u);
    engine::Sprite* target = level->binTarget(c.k);
    ASSERT_NE(target, nullptr);
    // The order of the two children is not assumed: whichever is not the target is the one on
    // view. The check that follows makes sure the target is one of the pair, without which this
    // choice would mean nothing.
    engine::Sprite* back = backs[0] == target ? backs[1] : backs[0];
    EXPECT_TRUE(backs[0] == target || backs[1] == target);
    EXPECT_EQ(back->getPosition(), Vec2(x, 150));
    EXPECT_FLOAT_EQ(back->getScaleX(), 1.2f);
    EXPECT_FLOAT_EQ(back->getScaleY(), 1.0f);
    EXPECT_EQ(back->getLocalZOrder(), 1);
    EXPECT_TRUE(back->isVisible());
    EXPECT_EQ(target->getPosition(), Vec2(x, 150));
    // Less than half as wide as the picture on view: 0.5 against 1.2 of the same texture.
    EXPECT_FLOAT_EQ(target->getScaleX(), 0.5f);
    EXPECT_FLOAT_EQ(target->getScaleY(), 1.0f);
    EXPECT_FALSE(target->isVisible());
    // The engine's value for no tag: a bin is never judged as a piece.
    EXPECT_EQ(target->getTag(), -1);

    const std::vector<engine::Sprite*> fronts =
        spritesShowing(level, "GARBAGE_DUSTBIN_FRONT_" + n + ".png");
    ASSERT_EQ(fronts.size(), 1u);
    engine::Sprite* front = fronts[0];
    EXPECT_EQ(front->getPosition(), Vec2(x, 130));
    EXPECT_FLOAT_EQ(front->getScaleX(), 1.2f);
    // A piece has order 10, the back 1 and the front 1000, so a piece in the bin is drawn behind
    // the front and before the back.
    EXPECT_EQ(front->getLocalZOrder(), 1000);
    // Label tags 1 to 5 repeat the tags of pieces 1 to 5, but under the front picture and not
    // under the level, where the pieces are.
    engine::Node* label = front->getChildByTag(c.k);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(textureOf(label), "GARBAGE_DUSTBIN_LABEL_" + n + ".png");
    EXPECT_EQ(label->getLocalZOrder(), 1);
    const engine::Size w = front->getContentSize();
    // A child's position counts from its parent's lower left corner, before the parent's scale.
    // Bin 1's label is thus 45 left of the centre in the picture's own space and 54 on the screen,
    // as the front is stretched by 1.2.
    EXPECT_EQ(label->getPosition(), Vec2(w.width / 2, w.height / 2) + c.labelOffset);

    b2Body* body = level->binBody(c.k);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->GetType(), b2_staticBody);
    // The body belongs to the hidden target and not to the back on view, so whoever goes from body
    // to sprite arrives at the target.
    EXPECT_EQ(spriteOf(body), target);
    EXPECT_EQ(designOf(body->GetPosition()), Vec2(x, 150));
    EXPECT_NE(body->GetFixtureList(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Table, Level8Bins, ::testing::ValuesIn(kBinCases), tbtest::PrintedName());

TEST_F(Level8Built, FrameValuesOverlayAndScreen)
{
    EXPECT_EQ(Which_level, 8);
    engine::Node* overlay = level->getChildByTag(900);
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->getLocalZOrder(), 550000);
    EXPECT_TRUE(level->isTouchEnabled());
    EXPECT_TRUE(level->isKeypadEnabled());
    // At least one call is asked for, not exactly one; the loop below then looks for this level's
    // name among them.
    EXPECT_GE(d.hostCallCount("sendScreen"), 1);
    bool screen = false;
    for (const std::string& call : d.hostCalls())
        screen = screen || call.find("Tindlebrook_GARBAUGE_COLLECTOR") != std::string::npos;
    EXPECT_TRUE(screen);
}

// ---- the shelf ----

TEST_F(Level8, PiecesRestOnTheShelfAndStayThere)
{
    d.runFor(3.0);
    for (int n = 1; n <= kPieces; ++n) {
        // Measured at the lowest point and not at the centre, so one range fits pieces of
        // different sizes. The room up to 700 allows for a piece that lies on others.
        const float low = lowestPoint(level->garbageBody(n));
        EXPECT_GT(low, 470.0f) << "piece " << n << " fell through the shelf";
        EXPECT_LT(low, 700.0f) << "piece " << n << " is not lying on the shelf";
        EXPECT_EQ(level->garbageSprite(n)->getTag(), n);
        // The sprite follows its body.
        EXPECT_EQ(level->garbageSprite(n)->getPosition(),
                  designOf(level->garbageBody(n)->GetPosition()));
    }
}

struct ReleaseCase {
    const char* name;
    float height;     // where the finger lets go
    bool endsBelow;   // true: the piece falls on toward the bins
};

void PrintTo(const ReleaseCase& c, std::ostream* os) { *os << c.name; }

// The two heights lie on either side of the shelf, whose pieces rest above 470.
const ReleaseCase kReleases[] = {
    {"below the shelf", 380.0f, true},
    {"above the shelf", 620.0f, false},
};

class Level8Release : public Level8, public ::testing::WithParamInterface<ReleaseCase> {};

TEST_P(Level8Release, AHeldPiecePassesTheShelfOnlyWhileHeld)
{
    const ReleaseCase& c = GetParam();
    int n = 0;
    Vec2 p;
    // A piece taken at its centre of mass hangs still under the finger, so its centre follows the
    // finger's height; one taken at its edge hangs off it. Prefer the first kind.
    for (int pass = 0; pass < 2 && !n; ++pass)
        for (int m = 1; m <= kPieces && !n; ++m) {
            const b2Vec2 mass = level->garbageBody(m) ? level->garbageBody(m)->GetWorldCenter() : b2Vec2(0, 0);
            const Vec2 centre(mass.x * kPtm, mass.y * kPtm);
            // takePoint has to come first in this condition, because it fills p, which the last
            // part compares with the centre. The second pass accepts a point at the edge too.
            if (takePoint(level, m, p) && clearBelow(level, m) && (pass == 1 || p == centre))
                n = m;
        }
    ASSERT_NE(n, 0);
    b2Body* body = level->garbageBody(n);
    d.down(0, p);
    d.step();
    ASSERT_TRUE(level->isDragging());
    // Through the shelf while held, then over its own bin.
    const Vec2 under(p.x, 400);
    // Straight down from the point of touch, where clearBelow found the way free; a slanted path
    // could catch on a neighbour.
    slide(d, 0, p, under, 12);
    EXPECT_LT(body->GetPosition().y * kPtm, 420.0f);
    const Vec2 over(binX(binOf(n)), 400);
    slide(d, 0, under, over, 20);
    // From 400 the finger goes on down to 380, or back up to 620. In the second case the held
    // piece passes the shelf once more, from below.
    const Vec2 release(over.x, c.height);
    slide(d, 0, over, release, 14);
    // A mouse joint pulls like a spring, so the piece trails the finger. The pause lets it catch
    // up, so that it is let go near the height of the case.
    d.runFor(0.3);
    d.up(0, release);
    d.runFor(1.5);
    // A wrong drop would have given piece n a new body, so the same body shows that it was not
    // judged wrong on the way.
    ASSERT_EQ(level->garbageBody(n), body);
    if (c.endsBelow) {
        EXPECT_EQ(level->garbageSprite(n)->getTag(), 0) << "it fell on into its bin";
        EXPECT_LT(lowestPoint(body), 240.0f);
    } else {
        EXPECT_EQ(level->garbageSprite(n)->getTag(), n);
        EXPECT_GT(lowestPoint(body), 470.0f) << "it lands on the shelf again";
        EXPECT_LT(lowestPoint(body), 600.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, Level8Release, ::testing::ValuesIn(kReleases), tbtest::PrintedName());

TEST_F(Level8, AHeldPieceIsNeverPulledBelow288)
{
    Vec2 p;
    ASSERT_TRUE(takePoint(level, 3, p));
    ASSERT_TRUE(clearBelow(level, 3)) << "the round piece lies on another one";
    d.down(0, p);
    d.step();
    slide(d, 0, p, Vec2(p.x, 400), 12);
    // Bin 2 is piece 3's own, so if the piece sank too low it would be sorted and its tag would
    // turn 0, which the tag check below would catch.
    slide(d, 0, Vec2(p.x, 400), Vec2(binX(2), 400), 16);
    slide(d, 0, Vec2(binX(2), 400), Vec2(binX(2), 40), 12);
    d.runFor(0.5);
    // The finger is at 40, which would be 1.25 in world units; the limit keeps the target at 288 /
    // 32 = 9.0. The level's own value and the one handed to the joint are both checked.
    EXPECT_FLOAT_EQ(level->jointTarget().y, 9.0f);
    ASSERT_NE(level->mouseJoint(), nullptr) << "the piece got away";
    EXPECT_FLOAT_EQ(level->mouseJoint()->GetTarget().y, 9.0f);
    // The centre of mass is compared, with 2 units of play, because the soft joint holds the piece
    // near the target and not exactly on it.
    EXPECT_NEAR(level->garbageBody(3)->GetWorldCenter().y * kPtm, 288.0f, 2.0f);
    EXPECT_EQ(level->garbageSprite(3)->getTag(), 3) << "a piece held at 288 is not in its bin";
    // The finger's lift sets the target without the limit.
    d.up(0, Vec2(binX(2), 40));
    d.step();
    EXPECT_FLOAT_EQ(level->jointTarget().y, 40.0f / kPtm);
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_FALSE(level->isDragging());
}

// ---- right and wrong drops ----

struct RightCase {
    int n;
    int k;
    const char* sound;
    // Seconds from the burst sound to the bin's sound; 0.0 means both play at the same moment.
    double delay;
};

void PrintTo(const RightCase& c, std::ostream* os) { *os << "piece " << c.n << " into bin " << c.k; }

// One piece for each bin. Bins 4 and 5 share a sound file, so it is the counts that tell them
// apart.
const RightCase kRightCases[] = {
    {1, 1, "fall 2.mp3", 0.3},           {3, 2, "fall 1.mp3", 0.3},
    {5, 3, "plough.mp3", 0.3},           {8, 4, "VIEW_8_Junk fall.mp3", 0.0},
    {9, 5, "VIEW_8_Junk fall.mp3", 0.0},
};

class Level8RightDrop : public Level8, public ::testing::WithParamInterface<RightCase> {};

TEST_P(Level8RightDrop, SparklesBinSoundPraiseAndSortedForGood)
{
    const RightCase& c = GetParam();
    // Let the piece fall into its bin as a finger would leave it there.
    placeBody(level, c.n, Vec2(binX(c.k), 330));
    // Body and sprite are noted before the drop, so that afterwards the same two objects can be
    // looked for.
    b2Body* body = level->garbageBody(c.n);
    engine::Sprite* sprite = level->garbageSprite(c.n);
    ASSERT_TRUE(d.runUntil([&] { return sprite->getTag() == 0; }, 1.0));
    EXPECT_EQ(level->binCount(c.k), 1);
    for (int other = 1; other <= kBins; ++other) {
        if (other != c.k) {
            EXPECT_EQ(level->binCount(other), 0);
        }
    }
    EXPECT_EQ(level->garbageBody(c.n), body) << "the body stays in the world";
    EXPECT_EQ(level->sparklePoint(), Vec2(binX(c.k), 150));
    std::vector<engine::Node*> sparkles = d.byParticleFile("sparkles.plist");
    ASSERT_EQ(sparkles.size(), 1u);
    EXPECT_EQ(sparkles[0]->getPosition(), Vec2(binX(c.k), 150));
    EXPECT_EQ(sparkles[0]->getLocalZOrder(), 10000);
    EXPECT_EQ(praiseCount(d), 1);
    EXPECT_EQ(correctingCount(d), 0);
    // Longer than the longest delay of 0.3 s, so a delayed bin sound has been recorded by now, and
    // a second one would show in the sizes below.
    d.runFor(0.5);
    const std::vector<double> burst = soundTimes(d, kBurstSound);
    const std::vector<double> bin = soundTimes(d, c.sound);
    ASSERT_EQ(burst.size(), 1u);
    ASSERT_EQ(bin.size(), 1u);
    EXPECT_NEAR(bin[0] - burst[0], c.delay, 1.5 * kFrame);
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
    EXPECT_FALSE(level->isLevelWon());

    // Sorted for good: a touch there takes the bin, never the piece again.
    d.clearEvents();
    const Vec2 at = GameDriver::worldCenter(sprite);
    d.down(0, at);
    d.step();
    ASSERT_NE(level->mouseJoint(), nullptr);
    // Body B of a mouse joint is the one being dragged. The touch is at the middle of the sorted
    // piece and still must not take it.
    EXPECT_NE(level->mouseJoint()->GetBodyB(), body);
    d.up(0, at);
    d.runFor(1.0);
    // Still 1: lying in the bin for another second does not count the piece again.
    EXPECT_EQ(level->binCount(c.k), 1);
    EXPECT_EQ(praiseCount(d), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, Level8RightDrop, ::testing::ValuesIn(kRightCases), tbtest::PrintedName());

struct WrongCase {
    int n;
    int k;
};

void PrintTo(const WrongCase& c, std::ostream* os) { *os << "piece " << c.n << " into bin " << c.k; }

// Each pair names a bin that is not the piece's own; piece 3, for instance, belongs in bin 2.
const WrongCase kWrongCases[] = {{3, 4}, {10, 1}, {6, 5}};

class Level8WrongDrop : public Level8, public ::testing::WithParamInterface<WrongCase> {};

TEST_P(Level8WrongDrop, ThePieceShrinksAwayAndANewOneFallsIn)
{
    const WrongCase& c = GetParam();
    engine::Sprite* sprite = level->garbageSprite(c.n);
    ASSERT_TRUE(dropInto(d, level, 0, c.n, c.k));
    // A new sprite is the sign of a wrong judgement, as a right drop keeps the old one. The
    // pointers can be compared because the old sprite stays in the layer, so its address is not
    // used again.
    ASSERT_NE(level->garbageSprite(c.n), sprite) << "not judged";
    EXPECT_EQ(sprite->getTag(), c.n) << "a wrong piece is never sorted";
    // Judged in this frame: the new piece is at its start, the old sprite where it was.
    const Vec2 judgedAt = sprite->getPosition();
    EXPECT_EQ(correctingCount(d), 1);
    EXPECT_EQ(praiseCount(d), 0);
    EXPECT_TRUE(d.byParticleFile("sparkles.plist").empty());
    for (int k = 1; k <= kBins; ++k)
        EXPECT_EQ(level->binCount(k), 0);
    EXPECT_FALSE(level->isDragging());
    EXPECT_EQ(level->mouseJoint(), nullptr);

    engine::Sprite* fresh = level->garbageSprite(c.n);
    b2Body* freshBody = level->garbageBody(c.n);
    ASSERT_NE(fresh, sprite);
    ASSERT_NE(freshBody, nullptr);
    EXPECT_EQ(fresh->getTag(), c.n);
    EXPECT_EQ(spriteOf(freshBody), fresh);
    // Row n - 1 of the table, so piece 3 starts at 570, piece 6 at 670 and piece 10 at 700. The
    // margin below allows for a little falling since it was made.
    const float startHeight = kPieceCases[c.n - 1].bodyHeight;
    EXPECT_NEAR(freshBody->GetPosition().y * kPtm, startHeight, 20.0f);

    d.runFor(0.35);
    // The old sprite shrank to nothing 100 lower, and stays in the layer.
    EXPECT_EQ(sprite->getParent(), level);
    EXPECT_FLOAT_EQ(sprite->getScaleX(), 0.0f);
    // Compared with the position read before the shrinking began; a piece judged at 200 ends at
    // 100.
    EXPECT_FLOAT_EQ(sprite->getPositionY(), judgedAt.y - 100.0f);
    // The new piece falls in and lands on the shelf.
    d.runFor(1.5);
    EXPECT_GT(lowestPoint(freshBody), 470.0f);
    EXPECT_EQ(level->garbageSprite(c.n)->getTag(), c.n);
}

INSTANTIATE_TEST_SUITE_P(Table, Level8WrongDrop, ::testing::ValuesIn(kWrongCases), tbtest::PrintedName());

// ---- the voice gate ----

TEST_F(Level8, TwoJudgementsWithinHalfASecondSpeakOnlyTheFirst)
{
    // Pieces 1 and 3 land in their bins in the same frame, then piece 2 in a wrong bin.
    placeBody(level, 1, Vec2(binX(1), 200));
    // At 200 both pieces are already low enough to be judged in the very next frame, so the moment
    // of judgement is known.
    placeBody(level, 3, Vec2(binX(2), 200));
    d.step();
    EXPECT_EQ(level->binCount(1), 1);
    EXPECT_EQ(level->binCount(2), 1);
    // Sparkles and burst sound come once for each piece; the gate holds back the spoken line
    // alone.
    EXPECT_EQ(d.byParticleFile("sparkles.plist").size(), 2u);
    EXPECT_EQ(count(d.sounds(), kBurstSound), 2);
    EXPECT_EQ(praiseCount(d), 1);
    EXPECT_FALSE(level->isPraiseGateOpen());
    // Counted from the first judgement, piece 2 is judged at about 0.2 s, the bin sounds are
    // counted at about 0.4 s, past their delay of 0.3 s, and piece 4 comes at about 0.7 s, past
    // the 0.5 s gate.
    d.runFor(0.2);
    placeBody(level, 2, Vec2(binX(3), 200));
    d.step();
    EXPECT_EQ(correctingCount(d), 0) << "a line within 0.5 s is dropped";
    // Bin sounds still play, each once.
    d.runFor(0.2);
    EXPECT_EQ(count(d.sounds(), "fall 2.mp3"), 1);
    EXPECT_EQ(count(d.sounds(), "fall 1.mp3"), 1);
    // Past the gate a line is spoken again.
    d.runFor(0.3);
    EXPECT_TRUE(level->isPraiseGateOpen());
    placeBody(level, 4, Vec2(binX(2), 200));
    d.step();
    // The line for pieces 1 and 3 together, plus the one for piece 4.
    EXPECT_EQ(praiseCount(d), 2);
}

// ---- the win ----

TEST_F(Level8, TheTenthRightDropWinsOnceWithinTheFrame)
{
    // Odd pieces go to 110 and even ones to 200, so that pieces 3 and 4, which share bin 2, start
    // 90 apart and not in the same spot.
    for (int n = 1; n <= kPieces; ++n)
        placeBody(level, n, Vec2(binX(binOf(n)), n % 2 ? 110.0f : 200.0f));
    d.step();
    // SetUp cleared the events, so the first sound belongs to the frame just stepped and its time
    // is that of the win. It is copied before the events are cleared again below.
    const double winTime = d.events(Kind::Sound).at(0).time;
    EXPECT_TRUE(level->isLevelWon());
    EXPECT_FALSE(level->isTouchEnabled());
    ASSERT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
    engine::Node* burst = d.byParticleFile("puzzleSuccess.plist")[0];
    EXPECT_EQ(burst->getPosition(), Vec2(512, 384));
    EXPECT_EQ(burst->getLocalZOrder(), 1000);
    EXPECT_EQ(d.byParticleFile("sparkles.plist").size(), 10u);
    // The counts went back to 0 so the win is taken once.
    for (int k = 1; k <= kBins; ++k)
        EXPECT_EQ(level->binCount(k), 0);
    // With the counts left full, the frames of this second could take the win again and add a
    // second burst.
    d.runFor(1.0);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);

    // A finger on the screen now does nothing.
    d.clearEvents();
    d.down(0, Vec2(binX(1), 150));
    d.step();
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(count(d.sounds(), "VIEW_8_pick.mp3"), 0);
    d.up(0, Vec2(binX(1), 150));

    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 5.0));
    const std::vector<double> closing = soundTimes(d, kClosing);
    ASSERT_EQ(closing.size(), 1u);
    EXPECT_NEAR(closing[0] - winTime, 2.0, 1.5 * kFrame);
    bool stoppedFirst = false;
    // The times are compared, not the order in the list: the stop and the closing line must fall
    // in the same frame.
    for (const engine::events::Event& e : d.events())
        if (e.kind == Kind::Stop && e.details == "all" && std::fabs(e.time - closing[0]) < 1e-9)
            stoppedFirst = true;
    EXPECT_TRUE(stoppedFirst);
    std::optional<double> map;
    for (const engine::events::Event& e : d.events(Kind::Scene))
        if (e.details == "GARDEN_LEVEL_PHASE")
            map = e.time;
    ASSERT_TRUE(map);
    // The closing line comes at 2.0 s and the map at 4.0 s, so the map must not cut in before 2 s
    // of it have passed.
    EXPECT_NEAR(*map - winTime, 4.0, 2.5 * kFrame);
}

// ---- touches ----

TEST_F(Level8, ATouchOnABinPicksHidesTheOverlayAndMovesNothing)
{
    const Vec2 at(binX(4), 100);
    // A copy, and it has to be one: GetPosition returns a reference to the body's own position,
    // which would later be compared with itself.
    const b2Vec2 before = level->binBody(4)->GetPosition();
    d.down(0, at);
    d.step();
    EXPECT_EQ(count(d.sounds(), "VIEW_8_pick.mp3"), 1);
    EXPECT_FALSE(d.firstByTag(900)->isVisible());
    ASSERT_NE(level->mouseJoint(), nullptr);
    // A bin can be taken like a piece, but its body is static, so the joint cannot move it
    // wherever the finger goes.
    EXPECT_EQ(level->mouseJoint()->GetBodyB(), level->binBody(4));
    slide(d, 0, at, Vec2(600, 600), 10);
    d.runFor(0.5);
    EXPECT_EQ(level->binBody(4)->GetPosition(), before);
    EXPECT_EQ(level->binTarget(4)->getPosition(), Vec2(binX(4), 150));
    // The drag sound belongs to the lift of the finger: none while it moves, one after it goes up.
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag.mp3"), 0);
    d.up(0, Vec2(600, 600));
    d.step();
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag.mp3"), 1);
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
    EXPECT_EQ(level->mouseJoint(), nullptr);
}

TEST_F(Level8, ATouchOnNothingTakesNothing)
{
    d.down(0, Vec2(512, 700));
    d.step();
    d.up(0, Vec2(512, 700));
    d.step();
    EXPECT_EQ(level->mouseJoint(), nullptr);
    // Neither the pick sound at the touch nor the drag sound at the lift, since no body was taken.
    EXPECT_TRUE(d.sounds().empty());
    EXPECT_TRUE(d.firstByTag(900)->isVisible());
}

TEST_F(Level8, ASecondFingerTakesOverWithoutLeavingTheFirstJoint)
{
    // Pieces are numbered from 1, so 0 means not found yet.
    int first = 0, second = 0;
    Vec2 p1, p2;
    for (int m = 1; m <= kPieces; ++m) {
        Vec2 p;
        if (!takePoint(level, m, p))
            continue;
        if (!first) {
            first = m;
            p1 = p;
        } else if (!second && std::fabs(p.x - p1.x) > 100.0f) {
            second = m;
            p2 = p;
        }
    }
    ASSERT_TRUE(first && second);
    d.down(0, p1);
    d.step();
    slide(d, 0, p1, Vec2(p1.x, 620), 10);
    d.runFor(0.5);
    d.down(1, p2);
    d.step();
    // One joint, not two: the first must be destroyed when the second finger takes over, or its
    // piece would stay hung up with nothing left to free it.
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 1);
    ASSERT_NE(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->mouseJoint()->GetBodyB(), level->garbageBody(second));
    // The first piece is free again: it falls back onto the shelf (or onto a piece there).
    const float handover = level->garbageBody(first)->GetPosition().y * kPtm;
    d.runFor(1.5);
    EXPECT_GT(lowestPoint(level->garbageBody(first)), 470.0f);
    EXPECT_LT(level->garbageBody(first)->GetPosition().y * kPtm, handover - 20.0f);
    d.clearEvents();
    // The second finger owns the joint, so its lift ends the drag. The first finger's lift then
    // finds nothing to end, which is why the drag sound is counted once.
    d.up(1, p2);
    d.step();
    d.up(0, Vec2(p1.x, 620));
    d.step();
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag.mp3"), 1);
}

TEST_F(Level8, APieceFallingIntoItsBinEndsADragInProgress)
{
    Vec2 p;
    int held = 0;
    // Piece 7 is left out because it is the one put into its bin further down.
    for (int m = 1; m <= kPieces && !held; ++m)
        if (m != 7 && takePoint(level, m, p))
            held = m;
    ASSERT_NE(held, 0);
    d.down(0, p);
    d.step();
    ASSERT_TRUE(level->isDragging());
    placeBody(level, 7, Vec2(binX(4), 200));
    d.step();
    EXPECT_EQ(level->garbageSprite(7)->getTag(), 0);
    // A right drop ends whatever drag is going on, even of another piece, so the finger's later
    // lift makes no drag sound.
    EXPECT_FALSE(level->isDragging());
    EXPECT_EQ(level->mouseJoint(), nullptr);
    EXPECT_EQ(level->physicsWorld()->GetJointCount(), 0);
    d.clearEvents();
    d.up(0, p);
    d.step();
    EXPECT_EQ(count(d.sounds(), "VIEW_8_Drag.mp3"), 0);
}

TEST_F(Level8, TouchesPastTheTenSlotsAreIgnored)
{
    // Twelve touches in one set (more than a device reports), the last two far away.
    std::vector<engine::Touch*> owned;
    engine::TouchSet set;
    for (int i = 0; i < 12; ++i) {
        // Touches 0 to 9 climb from 300 to 390 in steps of 10; touches 10 and 11 are at 700, so
        // one of them getting through would show in the target's height.
        const float y = i < 10 ? 300.0f + 10.0f * static_cast<float>(i) : 700.0f;
        // A touch counts y from the top of the 768 high screen, so the height is turned over: 300
        // becomes 468.
        owned.push_back(new engine::Touch(i, Vec2(512, 768.0f - y)));
        set.push_back(owned.back());
    }
    level->touchesBegan(set);
    level->touchesMoved(set);
    // The last touch with a slot is number 9, at 300 + 90 = 390. Had number 10 been taken, the
    // target would be at 700.
    EXPECT_FLOAT_EQ(level->jointTarget().y, 390.0f / kPtm);
    level->touchesEnded(set);
    EXPECT_FLOAT_EQ(level->jointTarget().y, 390.0f / kPtm);
    // Each touch was made with new and is owned here; the references are given up after the last
    // call that gets the set.
    for (engine::Touch* t : owned)
        t->release();
    d.runFor(0.2);
}

TEST_F(Level8, BackKeyStopsEffectsClicksAndFadesToTheMap)
{
    d.back();
    d.step();
    // Every effect stops before the click, which is heard.
    const std::vector<engine::events::Event> all = d.events();
    // Positions in the event list, -1 while not found; the tests for a negative value below keep
    // the first match of each.
    int click = -1, stop = -1;
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].kind == Kind::Sound && all[i].details == "OTHER BUTTON.mp3" && click < 0)
            click = static_cast<int>(i);
        if (all[i].kind == Kind::Stop && all[i].details == "all" && stop < 0)
            stop = static_cast<int>(i);
    }
    ASSERT_GE(click, 0);
    ASSERT_GE(stop, 0);
    // List positions are compared because two events of the same frame can carry the same time.
    EXPECT_LT(stop, click);
    EXPECT_EQ(count(d.sounds(), "OTHER BUTTON.mp3"), 1);
    ASSERT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 2.0));
    EXPECT_NEAR(d.events(Kind::Scene).back().time - d.events(Kind::Sound).at(0).time, 1.0,
                2.5 * kFrame);
}

// ---- a broken body-shape file ----

// The bins' shape file with a NUL byte inside a string (it used to end the game with SIGABRT
// inside libplist on entering the level): a malformed file, one log line, and the level plays on.
TEST(Level8BrokenShapeFile, ANulInsideAStringIsLoggedAndTheLevelPlaysOn)
{
    namespace fs = std::filesystem;
    GameDriver::Options options;
    // The game is started further down, after the resources folder has been changed, so that
    // nothing is loaded from the shipped folder before.
    options.boot = false;
    GameDriver d(options);
    // A resources folder of the test's own: every shipped file but the bins' shape file.
    const fs::path shipped = engine::FileUtils::get().resourcesDir();
    const fs::path own = d.writableDir() + "resources";
    fs::create_directories(own);
    for (const fs::directory_entry& e : fs::directory_iterator(shipped)) {
        // The shape file must not be linked: writing to the link would change the shipped file
        // itself.
        if (e.path().filename() != "DUSTBIN_!.plist")
            fs::create_symlink(e.path(), own / e.path().filename());
    }
    std::ifstream in(shipped / "DUSTBIN_!.plist", std::ios::binary);
    std::string shape((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = shape.find("<string>{");
    ASSERT_NE(at, std::string::npos);
    // The text searched for is 9 characters long, so the NUL lands right after the brace. The form
    // with a count and a character is needed, as a string literal holding a NUL would count as
    // empty.
    shape.insert(at + 9, 1, '\0');
    // A std::string is written by its length, so the NUL does not cut it short. The unnamed stream
    // is closed at the end of this statement, before the game reads the file.
    std::ofstream(own / "DUSTBIN_!.plist", std::ios::binary) << shape;
    // Puts the folder back on each way out, also when an ASSERT leaves the test early. The texture
    // cache is emptied too, so that later tests do not get pictures loaded by way of this folder.
    struct Restore {
        std::string dir;
        ~Restore()
        {
            engine::FileUtils::get().setResourcesDir(dir);
            engine::TextureCache::get().removeAllTextures();
        }
    } restore{shipped.string()};
    engine::FileUtils::get().setResourcesDir(own.string());

    d.boot();
    ASSERT_TRUE(d.enterLevel(8));
    GARBAUGE_COLLECTOR* level = levelOf(d);
    ASSERT_NE(level, nullptr);
    d.runFor(3.0);
    // One line for the whole level, though five bins are built.
    EXPECT_EQ(d.logCount("Property list DUSTBIN_!.plist is malformed"), 1);
    EXPECT_EQ(d.layerClass(), "GARBAUGE_COLLECTOR");

    // The pieces still fall onto the shelf and a finger still carries them.
    ASSERT_TRUE(dropInto(d, level, 0, 1, 1));
    // Piece 1 belongs in bin 1, so a right drop is still judged and counted with the bins' shape
    // file unreadable.
    EXPECT_EQ(level->binCount(1), 1);
    d.back();
    EXPECT_TRUE(d.waitForLayer("GARDEN_LEVEL_PHASE", 3.0));
}

}  // namespace
