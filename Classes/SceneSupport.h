// What the screens share to build and dress their scenes: a sprite added in one call, numbered
// picture names, the random fractions the game draws, and the one-shot particle bursts. Every
// helper here runs on the frame-loop thread.
#pragma once

#include <string>

#include "engine/math.h"

namespace engine {
class Node;
class ParticleSystem;
class Sprite;
}

class SceneSupport {
public:
    // A new sprite of picture at position, added to parent at z. The parent owns it.
    static engine::Sprite* addSprite(engine::Node* parent, const char* picture, const engine::Vec2& position,
                                     int z = 0);
    // The same with its anchor point set.
    static engine::Sprite* addSprite(engine::Node* parent, const char* picture, const engine::Vec2& position,
                                     int z, const engine::Vec2& anchor);

    // format with its one %d filled in by n ("Ph2_Bug_%d_1.png", 2 gives "Ph2_Bug_2_1.png").
    static std::string numbered(const char* format, int n);

    // The game's random fractions from one draw of engine::random32():
    // arc4random() / 4294967295, 0 to 1 with both ends;
    static float unitClosed();
    // arc4random() x 2^-32, 0 to 1, never 1, as a float;
    static float unitOpen();
    // the same in double precision.
    static double unitRandom();

    // A new particle system of file at position, added to layer at z; a system that ends takes
    // itself out of the tree, an endless one stays. The layer owns it.
    static engine::ParticleSystem* addBurst(engine::Node* layer, const char* file, const engine::Vec2& position,
                                            int z);
};
