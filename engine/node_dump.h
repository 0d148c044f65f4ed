// JSON dump of a node tree, for tests and the host's trace.
#pragma once

#include <string>

namespace engine {

class Node;

// One JSON object per node: class, tag, z, position, anchor, scaleX/scaleY, rotation, opacity,
// colour, visible, contentSize, worldBox (bounding box in world space), vertexZ, and from
// describe(): texture, particleFile, particleActive, progress; children in draw order.
// A null root gives "null".
std::string dumpNodeTree(const Node* root, bool pretty = false);

}  // namespace engine
