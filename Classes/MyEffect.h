// Shared sprite effects.
#pragma once

namespace engine {
class Node;
}

class MyEffect {
public:
    // Runs the jelly on `sprite`: five scale steps of d seconds each (to 1.2; 1.0 x 1.2;
    // 1.2 x 1.0; 1.0 x 1.2; 1.0), ending at scale 1.0 whatever it was. `e` has no effect.
    // A null sprite does nothing.
    static void ShakingJelly(engine::Node* sprite, float d, float e);
};
