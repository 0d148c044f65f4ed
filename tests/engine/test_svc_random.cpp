// The random source: seeded sequences repeat exactly, and the numbers are usable as the game uses them.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <thread>
#include <vector>

#include "engine/random.h"

namespace {

std::vector<uint32_t> draw(size_t n) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < n; ++i) out.push_back(engine::random32());
    return out;
}

class RandomTest : public ::testing::Test {
protected:
    void TearDown() override { engine::useSystemRandom(); }
};

TEST_F(RandomTest, SameSeedSameSequence) {
    for (uint32_t seed : {0u, 1u, 42u, 0xFFFFFFFFu}) {
        engine::seedRandom(seed);
        std::vector<uint32_t> a = draw(1000);
        engine::random32();  // state moves on...
        engine::seedRandom(seed);  // ...and a new seeding starts over
        EXPECT_EQ(draw(1000), a) << seed;
    }
}

TEST_F(RandomTest, SequencesAreStableAcrossBuilds) {
    // Replays record only the seed; the numbers must never change under them.
    engine::seedRandom(2024);
    EXPECT_EQ(draw(4), (std::vector<uint32_t>{2478044888u, 1354038508u, 3871421177u, 3778263754u}));
}

TEST_F(RandomTest, DifferentSeedsDiffer) {
    engine::seedRandom(1);
    std::vector<uint32_t> a = draw(16);
    engine::seedRandom(2);
    EXPECT_NE(draw(16), a);
}

TEST_F(RandomTest, SeededNumbersServeTheGamesUses) {
    // The game takes % 5, % 4, % 171, the lowest bit and x * 2^-32: every outcome must come up.
    engine::seedRandom(7);
    std::set<uint32_t> mod5, mod171, lowBits;
    double lo = 1.0, hi = 0.0;
    for (int i = 0; i < 20000; ++i) {
        uint32_t r = engine::random32();
        mod5.insert(r % 5);
        mod171.insert(r % 171);
        lowBits.insert(r & 3u);
        double u = r * (1.0 / 4294967296.0);
        lo = std::min(lo, u);
        hi = std::max(hi, u);
    }
    EXPECT_EQ(mod5.size(), 5u);
    EXPECT_EQ(mod171.size(), 171u);
    EXPECT_EQ(lowBits.size(), 4u);
    EXPECT_LT(lo, 0.01);
    EXPECT_GT(hi, 0.99);
}

TEST_F(RandomTest, SystemSourceIsNotTheSeededOne) {
    engine::seedRandom(5);
    std::vector<uint32_t> seeded = draw(8);
    engine::useSystemRandom();
    EXPECT_NE(draw(8), seeded);
}

TEST_F(RandomTest, ThreadsShareOneSequenceWithoutLosingDraws) {
    engine::seedRandom(99);
    std::vector<uint32_t> expected = draw(4000);
    engine::seedRandom(99);
    std::vector<std::vector<uint32_t>> got(4);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back([&, t] { got[t] = draw(1000); });
    for (auto& th : threads) th.join();
    std::multiset<uint32_t> all, want(expected.begin(), expected.end());
    for (auto& g : got) all.insert(g.begin(), g.end());
    EXPECT_EQ(all, want);
}

}  // namespace
