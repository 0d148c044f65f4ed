// The pizza maker: rolling the dough in its two passes, the toppings, the sauce and the salt, and
// what the Next button guards against. Headless without GL (the pictures are in the play suite).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Globals.h"
#include "engine/audio.h"
#include "engine/events.h"
#include "engine/particles.h"
#include "engine/texture.h"
#include "test_level11_support.h"
#include "tests/support/case_names.h"

using engine::Vec2;
using engine::events::Kind;
using tbtest::GameDriver;
using namespace level11;

namespace {

// Gives an empty string for a null sprite or one without a texture, so a failed dynamic_cast in a
// caller shows up as a plain text mismatch instead of a crash.
std::string textureOf(const engine::Sprite* s)
{
    return s && s->getTexture() ? s->getTexture()->name() : std::string();
}

// Counts exact file name matches in the recorded sounds. Tests that expect an exact number call
// clearEvents first where earlier sounds could match too.
int countSounds(const GameDriver& d, const std::string& file)
{
    std::vector<std::string> all = d.sounds();
    return static_cast<int>(std::count(all.begin(), all.end(), file));
}

// The loop ids of a sound, as the events show them ("<file> <id>").
std::vector<std::string> loopIds(const GameDriver& d, const std::string& file)
{
    std::vector<std::string> ids;
    // rfind with position 0 is a starts-with test. The space belongs to the prefix, so a longer
    // file name that begins the same way does not match; "a.mp3 7" asked for as "a.mp3" yields
    // "7".
    for (const std::string& loop : d.details(Kind::Loop))
        if (loop.rfind(file + " ", 0) == 0)
            ids.push_back(loop.substr(file.size() + 1));
    return ids;
}

// Starts at the untouched dough. A failed ASSERT in SetUp makes gtest skip the test body, so the
// tests may use m without a null check.
class PizzaMaker : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(d.enterLevel(11));
        m = maker(d);
        ASSERT_NE(m, nullptr);
    }
    GameDriver d;
    PHASE11_PizzaMaker* m = nullptr;
};

// ---- rolling ----

TEST_F(PizzaMaker, StartsWaitingForThePinWithADimmedTray)
{
    EXPECT_EQ(Which_level, 11);
    // pizzaStep is the maker's mode, and these tests see it as 32 before the pin is touched, 11 in
    // the first pass, 12 in the second, 1 to 8 while a topping of that kind is held, 9 for the
    // sauce, 10 for the salt and 0 when nothing is in hand.
    EXPECT_EQ(m->pizzaStep(), 32);
    // The button is hidden by a zero x scale, not by its visible flag. It grows to 0.7 once the
    // rolling is done.
    EXPECT_FLOAT_EQ(m->nextButton()->getScaleX(), 0.0f);
    EXPECT_FLOAT_EQ(m->rollingPin()->getRotation(), 90.0f);
    EXPECT_FALSE(m->pizzaMask()->isVisible());
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(m->trayItem(n)->getOpacity(), 100) << "tray item " << n;
    EXPECT_EQ(m->sauceBowl()->getOpacity(), 100);
    EXPECT_EQ(m->saltBottle()->getOpacity(), 100);
    EXPECT_EQ(m->saltBottle()->getLocalZOrder(), 7);
    EXPECT_EQ(m->sauceLayer()->getOpacity(), 0);
    EXPECT_TRUE(m->sauceLayer()->isVisible());
    // The opening line 2.0 s after set-up (the 0.5 s fade in has passed already).
    d.clearEvents();
    // 1.5 s of the 2.0 s are left after the fade, so 1.6 s passes the moment with a small margin.
    d.runFor(1.6);
    EXPECT_EQ(countSounds(d, "Lets make some pizza.mp3"), 1);
}

// The mode is chosen by the touch-down, not by the moves. These points lie 48 to the right of the
// pin's line and inside the band, so they would roll the dough if the touch had begun on the pin.
TEST_F(PizzaMaker, MovesBeforeThePinIsTouchedRollNothing)
{
    // A finger that starts beside the pin and then slides across it.
    d.down(0, Vec2(700, 650));
    d.step();
    for (int i = 0; i < 8; ++i)
        moveAndRest(d, Vec2(560, i % 2 ? 300.0f : 460.0f));
    d.up(0, Vec2(560, 300));
    d.step();
    EXPECT_EQ(m->pizzaStep(), 32);
    EXPECT_FLOAT_EQ(m->dough()->getScaleY(), 1.0f);
    EXPECT_EQ(m->rollingPin()->getPosition(), kPin);
}

// The pin takes the finger's y and keeps its own x of 512. The points 494 and 530 are both 18 away
// from that line, too close for growth, and the last move (i = 7) goes to y 250, hence the pin at
// (512, 250).
TEST_F(PizzaMaker, AFingerOnThePinLineMovesThePinButDoesNotGrowTheDough)
{
    d.down(0, kPin);
    d.step();
    for (int i = 0; i < 8; ++i)
        moveAndRest(d, Vec2(i % 2 ? 530.0f : 494.0f, i % 2 ? 250.0f : 500.0f));  // 18 units off
    EXPECT_EQ(m->pizzaStep(), 11);
    EXPECT_EQ(m->rollingPin()->getPosition(), Vec2(512, 250));
    EXPECT_FLOAT_EQ(m->dough()->getScaleY(), 1.0f);
}

// One finger height for the first pass, and whether a move there counts.
struct BandCase {
    float y;
    bool moves;
};

// gtest finds this overload by argument-dependent lookup, so it has to stay in the namespace of
// BandCase.
void PrintTo(const BandCase& c, std::ostream* os) { *os << "y " << c.y << (c.moves ? " moves" : " stays"); }

class FirstPassBand : public PizzaMaker, public ::testing::WithParamInterface<BandCase> {};

TEST_P(FirstPassBand, OnlyPointsStrictlyInsideTheBandCount)
{
    d.down(0, kPin);
    d.step();
    // x 560 is far enough from the pin's line to let the dough grow, so y alone decides the
    // outcome. The limits 184 and 584, 200 either side of 384, are themselves outside the band.
    moveAndRest(d, Vec2(560, GetParam().y));
    EXPECT_EQ(m->rollingPin()->getPosition() != kPin, GetParam().moves);
    EXPECT_EQ(m->dough()->getScaleY() > 1.0f, GetParam().moves);
}

INSTANTIATE_TEST_SUITE_P(Bounds, FirstPassBand,
                         ::testing::Values(BandCase{184.0f, false}, BandCase{584.0f, false},
                                           BandCase{185.0f, true}, BandCase{583.0f, true}),
                         tbtest::PrintedName());

// The vectors collect the dough's scale move by move. The last sample is above 1.4 although a
// finished pass sets the scale back to 1.0, so it is the value the move found, not the one it left
// behind.
TEST_F(PizzaMaker, EachPassEndsOnTheFirstMoveThatFindsTheScaleAbove1_4)
{
    d.clearEvents();
    std::vector<float> first;
    rollFirstPass(d, &first);
    ASSERT_TRUE(m->firstPassDone());
    ASSERT_GE(first.size(), 2u);
    // Written as i + 1 < size() because size() - 1 would wrap round to a huge number for an empty
    // vector. The last sample is left out here and checked on its own below.
    for (size_t i = 0; i + 1 < first.size(); ++i)
        EXPECT_LE(static_cast<double>(first[i]), 1.4) << "move " << i;
    EXPECT_GT(static_cast<double>(first.back()), 1.4);
    EXPECT_EQ(m->pizzaStep(), 12);
    EXPECT_EQ(textureOf(m->dough()), "phase11_no_Pizza_3.png");
    EXPECT_FLOAT_EQ(m->dough()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(m->dough()->getScaleY(), 1.0f);
    EXPECT_EQ(m->rollingPin()->getPosition(), kPin);
    // The pin turns from 90 to 0 degrees between the passes: the first is rolled up and down, the
    // second left and right.
    EXPECT_FLOAT_EQ(m->rollingPin()->getRotation(), 0.0f);
    EXPECT_FALSE(m->secondPassDone());
    EXPECT_EQ(d.details(Kind::Stop).size(), 1u) << "the rolling sound stops with the pass";

    std::vector<float> second;
    rollSecondPass(d, &second);
    ASSERT_TRUE(m->secondPassDone());
    for (size_t i = 0; i + 1 < second.size(); ++i)
        EXPECT_LE(static_cast<double>(second[i]), 1.4) << "move " << i;
    EXPECT_GT(static_cast<double>(second.back()), 1.4);
    // Mode 0 is what frees the tray, the bowl and the bottle; during the second pass (12) taps on
    // them do nothing.
    EXPECT_EQ(m->pizzaStep(), 0);
    EXPECT_EQ(textureOf(m->dough()), "phase11_no_Pizza_6.png");
    EXPECT_FLOAT_EQ(m->dough()->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(m->dough()->getScaleY(), 1.0f);
    EXPECT_EQ(m->rollingPin()->getPosition(), Vec2(80, 384));
}

// Brisk rolling: a screen sends one move a frame while the finger keeps moving. Each pass must
// still end after a handful of moves. At a move every 0.2 s every growth runs to its end, and
// the pass ends on the fifth move, as it always did: the fourth leaves the scale a float hair
// above 1.4.
struct RollingPace {
    // Becomes part of the gtest test name, so it may hold only letters, digits and underscores.
    const char* name;
    // Frames stepped after each move event; 12 of them make the 0.2 s pace, 60 frames being a
    // second.
    int framesPerMove;
    // A lower limit as well, because a pass that ends after a move or two would be as wrong as one
    // that drags on.
    int fewestMoves;
    int mostMoves;
};

// Does not build on PizzaMaker, so the test body opens the level itself and has to repeat the null
// check.
class RollingAtAPace : public ::testing::TestWithParam<RollingPace> {};

TEST_P(RollingAtAPace, EachPassEndsWithinItsMoves)
{
    const RollingPace& pace = GetParam();
    GameDriver d;
    ASSERT_TRUE(d.enterLevel(11));
    PHASE11_PizzaMaker* m = maker(d);
    ASSERT_NE(m, nullptr);
    for (int pass = 1; pass <= 2; ++pass) {
        SCOPED_TRACE(pass == 1 ? "first pass" : "second pass");
        d.down(0, pass == 1 ? kPin : Vec2(500, 430));
        d.step();
        // Reads the flag of the current pass afresh on every call, since the loop below needs the
        // state after its latest move.
        auto done = [&] { return pass == 1 ? m->firstPassDone() : m->secondPassDone(); };
        int moves = 0;
        // The cap of 60 turns a pass that never ends into a failed expectation instead of an
        // endless loop.
        while (!done() && moves < 60) {
            // Up and down 128 to the right of the pin, or left and right 46 above it.
            const float along = static_cast<float>((moves * 7) % 120);
            // The offset runs 0, 7, 14 up to 119 and then jumps back to 6, so two moves in a row
            // never hit the same point. y stays within 300 to 419, well inside the first pass's
            // band.
            d.move(0, pass == 1 ? Vec2(640, 300 + along) : Vec2(452 + along, 430));
            ++moves;
            d.step(pace.framesPerMove);
        }
        EXPECT_TRUE(done());
        EXPECT_GE(moves, pace.fewestMoves);
        EXPECT_LE(moves, pace.mostMoves);
        d.up(0, pass == 1 ? Vec2(640, 300) : Vec2(452, 430));
        d.step();
    }
}

// The slow pace has equal limits, so it pins the count to exactly five; the brisk ones leave room
// because a growth may be cut short by the next move.
INSTANTIATE_TEST_SUITE_P(Paces, RollingAtAPace,
                         ::testing::Values(RollingPace{"OneMoveAFrame", 1, 5, 30},
                                           RollingPace{"OneMoveEveryOtherFrame", 2, 5, 30},
                                           RollingPace{"OneMoveEveryFifthOfASecond", 12, 5, 5}),
                         [](const ::testing::TestParamInfo<RollingPace>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(PizzaMaker, RollingDoneShowsNextLightsTheTrayAndPraises)
{
    rollFirstPass(d);
    rollSecondPass(d);
    // Drops the sounds of the rolling, so the counts below cover just the praise. The 0.6 s let
    // the button's scaling and the tray's brightening finish.
    d.clearEvents();
    d.runFor(0.6);
    EXPECT_FLOAT_EQ(m->nextButton()->getScaleX(), 0.7f);
    EXPECT_FLOAT_EQ(m->nextButton()->getScaleY(), 1.0f);
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(m->trayItem(n)->getOpacity(), 255) << "tray item " << n;
    EXPECT_EQ(m->sauceBowl()->getOpacity(), 255);
    EXPECT_EQ(m->saltBottle()->getOpacity(), 255);
    EXPECT_EQ(countSounds(d, "Partical_small.mp3"), 1);
    EXPECT_EQ(countSounds(d, "Wonderfull job.mp3"), 1);
    EXPECT_EQ(d.byParticleFile("puzzleSuccess.plist").size(), 1u);
}

TEST_F(PizzaMaker, TheFirstPassPlaysItsSoundOnceTheSecondLoopsAndLiftingStopsEither)
{
    d.down(0, kPin);
    d.step();
    d.clearEvents();
    moveAndRest(d, Vec2(560, 300));
    EXPECT_EQ(countSounds(d, "phase11_rolling pin.mp3"), 1);
    // The first pass must show up as a plain sound and not as a loop; the second pass is the one
    // that adds loop events.
    EXPECT_TRUE(loopIds(d, "phase11_rolling pin.mp3").empty());
    // Lifted within its second: stopped at once.
    d.up(0, Vec2(560, 300));
    d.step();
    EXPECT_EQ(d.details(Kind::Stop).size(), 1u);

    // Rolling goes on after the lift: a new touch on the pin resumes the first pass.
    rollFirstPass(d);
    rollSecondPass(d);
    ASSERT_TRUE(m->secondPassDone());
    EXPECT_FALSE(loopIds(d, "phase11_rolling pin.mp3").empty());
    // Every loop that was started was stopped again.
    std::vector<std::string> stops = d.details(Kind::Stop);
    // Looks each loop id up among the stops instead of comparing totals, because the first pass's
    // one-shot sound leaves stop events too.
    for (const std::string& id : loopIds(d, "phase11_rolling pin.mp3"))
        EXPECT_NE(std::find(stops.begin(), stops.end(), id), stops.end()) << "loop " << id;
}

TEST_F(PizzaMaker, TheRollingSoundComesInPiecesOfAtMostASecond)
{
    d.down(0, kPin);
    d.step();
    d.clearEvents();
    // The finger is right on the pin's line, where the dough does not grow; the sound depends on
    // the pin moving, not on growth.
    d.move(0, Vec2(512, 300));
    d.step();
    d.runFor(1.05);
    // setSound stopped it; the finger is still down.
    ASSERT_EQ(d.details(Kind::Stop).size(), 1u);
    // The piece that ran out is not renewed by itself. It takes another move, and the same touch
    // is enough for that.
    d.move(0, Vec2(512, 320));
    d.step();
    EXPECT_EQ(countSounds(d, "phase11_rolling pin.mp3"), 2);
}

TEST_F(PizzaMaker, TheTrayCannotBeUsedBeforeTheSecondPassEnds)
{
    rollFirstPass(d);
    // Kinds count from 1, and 1000 * n is the tag the first piece of kind n would get, so a null
    // child proves that the tap made nothing.
    for (int n = 1; n <= 8; ++n) {
        d.tap(kTray[n]);
        EXPECT_EQ(d.layer()->getChildByTag(1000 * n), nullptr) << "kind " << n;
    }
    d.tap(kBowl);
    d.tap(kBottle);
    // A tap that got through would show: the bowl sets mode 9, and the bottle sets mode 10 and
    // tips to -90 degrees.
    EXPECT_EQ(m->pizzaStep(), 12);
    EXPECT_FLOAT_EQ(m->saltBottle()->getRotation(), 0.0f);
}

// Tried before the first pass and again between the two. The two frames after each tap give a
// wrongly started scene change time to show in layerClass.
TEST_F(PizzaMaker, TheInvisibleNextButtonTakesNoTapBeforeTheRollingIsDone)
{
    d.tap(kNext);
    d.step(2);
    EXPECT_EQ(d.layerClass(), "PHASE11_PizzaMaker");
    rollFirstPass(d);
    d.tap(kNext);
    d.step(2);
    EXPECT_EQ(d.layerClass(), "PHASE11_PizzaMaker");
    EXPECT_EQ(m->pizzaStep(), 12);
}

// ---- decorating ----

class Decorating : public ::testing::Test {
protected:
    // Every decorating test begins with both passes rolled, mode 0, the tray lit and an empty
    // event list.
    void SetUp() override
    {
        ASSERT_TRUE(enterAndRoll(d));
        m = maker(d);
        d.runFor(0.6);  // the Next button's jelly and the praise are over
        d.clearEvents();
    }
    // A piece's tag is 1000 * kind plus its number in order of making, so 4001 is the second piece
    // of kind 4. Null means that no such piece is on the layer.
    engine::Node* piece(int tag) const { return d.layer()->getChildByTag(tag); }
    GameDriver d;
    PHASE11_PizzaMaker* m = nullptr;
};

struct KindCase {
    // Index into kTray, and the thousands of the piece's tag.
    int kind;
    const char* piece;
    const char* spoken;  // "" for none
};

void PrintTo(const KindCase& c, std::ostream* os) { *os << "kind " << c.kind << " " << c.piece; }

class EveryTopping : public Decorating, public ::testing::WithParamInterface<KindCase> {};

TEST_P(EveryTopping, ATapMakesAPieceOnTheTrayThatFollowsTheFinger)
{
    const KindCase& c = GetParam();
    d.down(0, kTray[c.kind]);
    d.step();
    EXPECT_EQ(m->pizzaStep(), c.kind);
    engine::Node* p = piece(1000 * c.kind);
    ASSERT_NE(p, nullptr);
    // Should the child not be a sprite, the cast gives null and textureOf an empty string, which
    // fails the comparison cleanly.
    EXPECT_EQ(textureOf(dynamic_cast<engine::Sprite*>(p)), c.piece);
    EXPECT_EQ(p->getLocalZOrder(), 6);
    EXPECT_EQ(m->toppingNextTag(c.kind), 1000 * c.kind + 1);
    EXPECT_EQ(countSounds(d, "phase11_food pick.mp3"), 1);
    EXPECT_EQ(countSounds(d, c.spoken), std::string(c.spoken).empty() ? 0 : 1);

    d.move(0, Vec2(450, 300));
    d.step();
    EXPECT_EQ(p->getPosition(), Vec2(450, 300));
    // The node tagged 900 is hidden while a piece is dragged and comes back with the lift; the
    // sauce follows the same rule.
    EXPECT_FALSE(d.layer()->getChildByTag(900)->isVisible());
    d.up(0, Vec2(450, 300));
    d.step();
    EXPECT_TRUE(d.layer()->getChildByTag(900)->isVisible());
    EXPECT_EQ(countSounds(d, "phase11_pop up.mp3"), 1);
    // The same node must still be there: a drop on the dough keeps the piece made at touch-down
    // and does not replace it.
    EXPECT_EQ(piece(1000 * c.kind), p);
    EXPECT_EQ(m->pizzaStep(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, EveryTopping,
                         ::testing::Values(KindCase{1, "phase11_stick_Use.png", ""},
                                           KindCase{2, "phase11_leaf_Use.png", "Mint leaves.mp3"},
                                           KindCase{3, "phase11_cuc_Use.png", "cucumber.mp3"},
                                           KindCase{4, "phase11_tomato_Use.png", "tomato.mp3"},
                                           KindCase{5, "phase11_onion_Use.png", ""},
                                           KindCase{6, "phase11_red_use.png", "red chilli.mp3"},
                                           KindCase{7, "phase11_white_Use.png", ""},
                                           KindCase{8, "phase11_ment_Use.png", ""}),
                         tbtest::PrintedName());

// The first drop keeps 4000. The second piece gets 4001 but lands off the dough, so it is removed
// and the next tag steps back to 4001, which the third piece then takes and keeps.
TEST_F(Decorating, ANewPieceDroppedOffTheDoughVanishesAndItsTagIsGivenAgain)
{
    placeTopping(d, 4, Vec2(450, 300));
    engine::Node* kept = piece(4000);
    ASSERT_NE(kept, nullptr);
    placeTopping(d, 4, Vec2(100, 700));
    EXPECT_EQ(piece(4001), nullptr);
    EXPECT_EQ(m->toppingNextTag(4), 4001);
    EXPECT_EQ(piece(4000), kept);
    placeTopping(d, 4, Vec2(600, 500));
    ASSERT_NE(piece(4001), nullptr);
    EXPECT_EQ(piece(4001)->getPosition(), Vec2(600, 500));
}

// Removal off the dough applies to new pieces alone. The finger goes down 2 units beside the
// centre, yet the piece ends exactly on the finger, so the grip offset is not kept.
TEST_F(Decorating, APlacedPieceCanBeMovedAnywhereAlsoOffTheDough)
{
    placeTopping(d, 3, Vec2(450, 300));
    engine::Node* p = piece(3000);
    ASSERT_NE(p, nullptr);
    d.drag(0, Vec2(452, 302), Vec2(100, 700), 4);
    EXPECT_EQ(piece(3000), p);
    EXPECT_EQ(p->getPosition(), Vec2(100, 700));
    EXPECT_FLOAT_EQ(p->getVertexZ(), 1.0f);
    EXPECT_EQ(m->toppingNextTag(3), 3001);
}

// The pieces are placed with kind 4 first, so an order by age alone would pick 4000. Kind 3 wins
// as the lower kind, and 3000 wins over 3001 as the older. The held piece is the one raised to
// vertex z 2.
TEST_F(Decorating, OverlappingPiecesGiveTheLowestKindAndWithinItTheOldest)
{
    placeTopping(d, 4, Vec2(450, 300));  // 4000
    placeTopping(d, 3, Vec2(455, 300));  // 3000
    placeTopping(d, 3, Vec2(445, 300));  // 3001
    placeTopping(d, 2, Vec2(600, 300));  // 2000, not under the finger
    d.down(0, Vec2(450, 300));
    d.step();
    EXPECT_FLOAT_EQ(piece(3000)->getVertexZ(), 2.0f);
    EXPECT_FLOAT_EQ(piece(3001)->getVertexZ(), 1.0f);
    EXPECT_FLOAT_EQ(piece(4000)->getVertexZ(), 1.0f);
    EXPECT_FLOAT_EQ(piece(2000)->getVertexZ(), 1.0f);
    d.move(0, Vec2(500, 450));
    d.step();
    d.up(0, Vec2(500, 450));
    d.step();
    EXPECT_EQ(piece(3000)->getPosition(), Vec2(500, 450));
    EXPECT_EQ(piece(3001)->getPosition(), Vec2(445, 300));
    EXPECT_EQ(piece(4000)->getPosition(), Vec2(450, 300));
}

// Past 1000 pieces a kind would take the next kind's first tag, and dropping the newest piece off
// the dough would remove the other kind's piece.
TEST_F(Decorating, AFullKindMakesNoFurtherPieceSoNoOtherKindIsTouched)
{
    placeTopping(d, 2, Vec2(600, 300));
    engine::Node* mint = piece(2000);
    ASSERT_NE(mint, nullptr);
    const Vec2 onDough(450, 300);
    for (int i = 0; i < 1000; ++i) {
        // No move event comes between down and up. The lift point decides whether the piece stays,
        // while the piece itself has not left the tray, so the thousand pieces pile up there.
        d.down(0, kTray[1]);
        d.step();
        d.up(0, onDough);  // let go over the dough: the piece stays on the tray's place
        d.step();
    }
    // Tags 1000 to 1999 are used up, and 2000 is already the first tag of kind 2. ASSERT, because
    // the rest proves nothing unless the kind is really full.
    ASSERT_EQ(m->toppingNextTag(1), 2000);
    d.clearEvents();
    placeTopping(d, 1, Vec2(100, 700));
    EXPECT_EQ(m->toppingNextTag(1), 2000);
    // Compared by pointer and with ASSERT, since the next line dereferences mint and must not do
    // so if the node was removed.
    ASSERT_EQ(piece(2000), mint) << "a piece of another kind was removed";
    EXPECT_EQ(mint->getPosition(), Vec2(600, 300));
    EXPECT_EQ(countSounds(d, "phase11_food pick.mp3"), 0);
    EXPECT_EQ(m->pizzaStep(), 0);
    int sticks = 0;
    // The comparison adds 1 or 0 per child, so sticks counts the children tagged 1000 to 1999.
    for (engine::Node* child : d.layer()->getChildren())
        sticks += child->getTag() >= 1000 && child->getTag() < 2000;
    EXPECT_EQ(sticks, 1000);
}

// Forty moves to 200 come to 5 a move. The move that finds 200 already reached jumps to 255
// instead of adding another 5.
TEST_F(Decorating, SauceNeedsFortyMovesToReach200AndOneMoreFor255)
{
    d.down(0, kBowl);
    d.step();
    EXPECT_EQ(m->pizzaStep(), 9);
    EXPECT_EQ(countSounds(d, "phase11_drag 1.mp3"), 1);
    // Outside the dough the spoon paints nothing.
    d.move(0, Vec2(200, 700));
    d.step();
    // The spoon follows the finger off the dough too, and such a move does not count towards the
    // forty.
    EXPECT_EQ(m->spoon()->getPosition(), Vec2(200, 700));
    EXPECT_EQ(m->sauceLayer()->getOpacity(), 0);
    for (int i = 0; i < 40; ++i) {
        // x switches between 520 and 480 so that every event is a real change of place.
        d.move(0, Vec2(i % 2 ? 480.0f : 520.0f, 400));
        d.step();
    }
    EXPECT_EQ(m->sauceLayer()->getOpacity(), 200);
    d.move(0, Vec2(500, 420));
    d.step();
    EXPECT_EQ(m->sauceLayer()->getOpacity(), 255);
    EXPECT_FALSE(d.layer()->getChildByTag(900)->isVisible());
    d.up(0, Vec2(500, 420));
    d.step();
    // Lifting parks the spoon at a fixed place far from the dough, wherever the finger was.
    EXPECT_EQ(m->spoon()->getPosition(), Vec2(1240, 1600));
    EXPECT_EQ(m->pizzaStep(), 0);
    EXPECT_TRUE(d.layer()->getChildByTag(900)->isVisible());
}

// One step of the salt drag: where the finger goes, and whether that move adds a puff.
struct SaltCase {
    Vec2 at;
    bool puff;
};

TEST_F(Decorating, SaltFallsOnlyInsideTheDoughAndMoreThan50FromItsCentre)
{
    d.down(0, kBottle);
    d.step();
    EXPECT_EQ(m->pizzaStep(), 10);
    EXPECT_FLOAT_EQ(m->saltBottle()->getRotation(), -90.0f);
    const SaltCase cases[] = {
        {{512, 384}, false},    // the centre
        {{600, 384}, true},     // 88 away
        {{562.5f, 384}, false}, // 50.5 truncates to 50
        {{563.5f, 384}, true},  // 51.5 truncates to 51
        {{800, 384}, false},    // outside the dough's box
        {{340, 210}, true},     // a corner of the box
        {{330, 384}, false},    // just left of the box
    };
    // A running total, compared with all puffs present so far. Three of the seven cases add one,
    // so the earlier puffs must still be alive at the end; one frame per case keeps the test short
    // enough for that.
    size_t puffs = 0;
    for (const SaltCase& c : cases) {
        d.move(0, c.at);
        d.step();
        puffs += c.puff ? 1 : 0;
        // The bottle follows the finger everywhere, also where no salt falls.
        EXPECT_EQ(m->saltBottle()->getPosition(), c.at);
        EXPECT_EQ(d.byParticleFile("SaltParticle.plist").size(), puffs) << c.at.x << "," << c.at.y;
    }
    auto* last = dynamic_cast<engine::ParticleSystem*>(d.byParticleFile("SaltParticle.plist").back());
    ASSERT_NE(last, nullptr);
    // The newest puff comes from the corner case (340, 210), as the case after it adds none. It
    // sits 60 left of and 20 above the finger, at (280, 230).
    EXPECT_EQ(last->getPosition(), Vec2(340 - 60, 210 + 20));
    EXPECT_EQ(last->getLocalZOrder(), 10);
    d.up(0, Vec2(330, 384));
    d.step();
    EXPECT_EQ(m->saltBottle()->getPosition(), kBottle);
    EXPECT_FLOAT_EQ(m->saltBottle()->getRotation(), 0.0f);
    EXPECT_EQ(m->pizzaStep(), 0);
}

// ---- the Next button without GL: no pictures can be made ----

TEST_F(Decorating, WithoutPicturesNextStillOpensTheOvenWhichBakesTheStockPizza)
{
    // A pizza of an earlier play lies in the writable folder.
    engine::Image old;
    // With this file in place, a check for its mere existence would make the oven show the old
    // picture. The test needs it there to prove that the stock pizza is chosen all the same.
    ASSERT_TRUE(old.initWithSize(10, 10));
    ASSERT_TRUE(old.savePNG(d.writableDir() + "Image_Pizza.png", true));
    d.step(2);
    d.clearEvents();
    // Two fingers on Next in one frame: the second tap finds the scene already leaving.
    d.down(0, kNext);
    d.down(1, kNext);
    d.step();
    EXPECT_EQ(d.layerClass(), "PHASE11_HotPizza");
    // One pick sound and one scene event for two taps: the second finger had no effect. The
    // maker's layer has been replaced by now, so m is not used from here on.
    EXPECT_EQ(countSounds(d, "phase11_food pick.mp3"), 1);
    EXPECT_EQ(d.details(Kind::Scene), std::vector<std::string>{"PHASE11_HotPizza"});
    PHASE11_HotPizza* o = oven(d);
    ASSERT_NE(o, nullptr);
    EXPECT_FALSE(o->showsSavedPizza());
    // The stock picture is the same texture the dough carries after the second pass.
    EXPECT_EQ(textureOf(o->pizza()), "phase11_no_Pizza_6.png");
    EXPECT_EQ(Which_level, 11);
}

}  // namespace
