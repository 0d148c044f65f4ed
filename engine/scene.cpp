/*
 * Creates the root node a director runs, sized to the window as it is when init runs, and searches
 * its direct children for the first Layer by their runtime type.
 */
#include "engine/scene.h"

#include "engine/director.h"
#include "engine/layer.h"

namespace engine {

Scene* Scene::create() {
  Scene* s = new Scene();
  if (!s->init()) {
    s->release();
    return nullptr;
  }
  s->autorelease();
  return s;
}

Scene::Scene() = default;
Scene::~Scene() = default;

bool Scene::init() {
  setIgnoreAnchorPointForPosition(true);
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::get().getWinSize());
  return true;
}

Layer* Scene::firstLayer() const {
  for (Node* child : getChildren()) {
    if (auto* layer = dynamic_cast<Layer*>(child)) return layer;
  }
  return nullptr;
}

}  // namespace engine
