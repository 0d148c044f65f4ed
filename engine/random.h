#pragma once
// The one source of random numbers for the engine and the game.

#include <cstdint>

namespace engine {

// A uniformly distributed 32-bit number: the system's arc4random, or the seeded generator after
// seedRandom(). Safe from any thread.
uint32_t random32();

// From now on random32() gives the fixed sequence of this seed (tests, replays): the same seed
// always gives the same numbers, in any process.
void seedRandom(uint32_t seed);

// Back to the system's arc4random.
void useSystemRandom();

}  // namespace engine
