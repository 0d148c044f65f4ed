// Sprite makers shared by the overlays and the levels.
#pragma once

#include <string>

namespace engine {
class Node;
class Sprite;
}

class ZULImage {
public:
    // A new (autoreleased) sprite of the picture `file`; a missing picture gives the engine's
    // placeholder, never null.
    static engine::Sprite* imageAdd(const std::string& file);
    // The same sprite, also added to `parent` at z-order 0 (when parent is not null).
    static engine::Sprite* imageAdd(engine::Node* parent, const std::string& file);
};
