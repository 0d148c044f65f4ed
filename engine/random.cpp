/*
 * Draws 32-bit numbers from arc4random or, once seeded, from one process-wide generator. A single
 * mutex guards both the generator and the flag that selects it, so the source cannot change
 * between the check and the draw.
 */
#include "engine/random.h"

#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

// PCG32 (XSH RR): small, fast, and every seed gives a full-period stream.
struct Pcg32 {
    uint64_t state = 0;
    static constexpr uint64_t kMul = 6364136223846793005ULL;
    static constexpr uint64_t kInc = 1442695040888963407ULL;

    void seed(uint32_t s) {
        // Starting from 0 makes the sequence depend on the seed alone, not on earlier draws.
        state = 0;
        next();
        state += s;
        next();
    }
    uint32_t next() {
        uint64_t old = state;
        state = old * kMul + kInc;
        uint32_t xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        uint32_t rot = static_cast<uint32_t>(old >> 59u);
        // With rot 0 a plain left shift by 32 would be undefined; the mask makes it 0.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

std::mutex gMutex;
bool gSeeded = false;
Pcg32 gGen;

}  // namespace

uint32_t random32() {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gSeeded) return gGen.next();
    return arc4random();
}

void seedRandom(uint32_t seed) {
    std::lock_guard<std::mutex> lock(gMutex);
    gGen.seed(seed);
    gSeeded = true;
}

void useSystemRandom() {
    std::lock_guard<std::mutex> lock(gMutex);
    gSeeded = false;
}

}  // namespace engine
