// Scene: the root of a tree the director runs.
#pragma once

#include "engine/node.h"

namespace engine {

class Layer;

// A window-sized node that ignores its anchor for position. The game adds one layer to it.
class Scene : public Node {
 public:
  static Scene* create();  // autoreleased
  bool init() override;

  // First child that is a Layer (in draw order), or nullptr.
  Layer* firstLayer() const;

 protected:
  Scene();
  ~Scene() override;
};

}  // namespace engine
