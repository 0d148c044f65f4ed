/*
 * Keeps a layer's registrations with the director's InputDispatcher in step with its input
 * switches and its running state. A switch flipped while the layer is not running only stores its
 * flag; onEnter registers whatever is on, and onExit takes it all off again. Touches go through
 * the virtual register and unregister pair, so a subclass can put its own handler in. LayerColor
 * adds one untextured quad built from the node's size, colour and opacity.
 */
#include "engine/layer.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

Layer* Layer::create() {
  Layer* l = new Layer();
  if (!l->init()) {
    l->release();
    return nullptr;
  }
  l->autorelease();
  return l;
}

Layer::Layer() = default;
Layer::~Layer() = default;

bool Layer::init() {
  setIgnoreAnchorPointForPosition(true);
  // The pivot is the middle of the content size: (512, 384) for a 1024 x 768 window.
  setAnchorPoint(Vec2(0.5f, 0.5f));
  setContentSize(Director::get().getWinSize());
  return true;
}

void Layer::setTouchEnabled(bool enabled) {
  // Setting the same value again stops here, so repeated calls do not register the handler twice.
  if (touchEnabled_ == enabled) return;
  touchEnabled_ = enabled;
  if (!isRunning()) return;
  if (enabled)
    registerWithTouchDispatcher();
  else
    unregisterWithTouchDispatcher();
}

void Layer::setTouchMode(TouchMode mode) {
  if (mode == TouchMode::OneByOne)
    logTag(LogPriority::Warn, "engine", "one-by-one touch mode is not served: all at once");
}

void Layer::setKeypadEnabled(bool enabled) {
  if (keypadEnabled_ == enabled) return;
  keypadEnabled_ = enabled;
  if (!isRunning()) return;
  InputDispatcher& d = Director::get().getInputDispatcher();
  if (enabled)
    d.addBackKeyHandler(this);
  else
    d.removeBackKeyHandler(this);
}

void Layer::setAccelerometerEnabled(bool enabled) {
  if (accelerometerEnabled_ == enabled) return;
  accelerometerEnabled_ = enabled;
  if (!isRunning()) return;
  InputDispatcher& d = Director::get().getInputDispatcher();
  if (enabled)
    d.addAccelerometerHandler(this);
  else
    d.removeAccelerometerHandler(this);
}

void Layer::registerWithTouchDispatcher() {
  Director::get().getInputDispatcher().addStandardHandler(this, 0);
}

void Layer::unregisterWithTouchDispatcher() {
  // Suspended, not removed: a finger lifted while touches are off still ends its gesture here
  // once they are on again.
  Director::get().getInputDispatcher().suspendStandardHandler(this);
}

void Layer::keyBackClicked() {}
void Layer::didAccelerate(const Acceleration&) {}

void Layer::onEnter() {
  InputDispatcher& d = Director::get().getInputDispatcher();
  if (touchEnabled_) registerWithTouchDispatcher();
  if (keypadEnabled_) d.addBackKeyHandler(this);
  if (accelerometerEnabled_) d.addAccelerometerHandler(this);
  Node::onEnter();
}

void Layer::onExit() {
  InputDispatcher& d = Director::get().getInputDispatcher();
  // The removals below ignore the switches: touches turned off earlier were only suspended, so
  // that handler could still be held.
  if (touchEnabled_) unregisterWithTouchDispatcher();
  // Off the running scene the layer's touches are over: it keeps none of them.
  d.removeStandardHandler(this);
  d.removeBackKeyHandler(this);
  d.removeAccelerometerHandler(this);
  Node::onExit();
}

// -- LayerColor --

LayerColor* LayerColor::create(const Color4B& color) {
  Size win = Director::get().getWinSize();
  return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  LayerColor* l = new LayerColor();
  if (!l->initWithColor(color, width, height)) {
    l->release();
    return nullptr;
  }
  l->autorelease();
  return l;
}

LayerColor::LayerColor() = default;
LayerColor::~LayerColor() = default;

bool LayerColor::init() {
  Size win = Director::get().getWinSize();
  return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // Named explicitly because a plain init() would dispatch to LayerColor::init, which calls this
  // method again without end.
  if (!Layer::init()) return false;
  setColor(Color3B(color.r, color.g, color.b));
  setOpacity(color.a);
  // Replaces the window size that Layer::init has just set, so it must come after it.
  setContentSize(Size(width, height));
  return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& toTarget) {
  const Size& s = getContentSize();
  const Color3B& c = getColor();
  uint8_t a = getOpacity();
  // Maps a corner from node space to the target: a 200 x 100 layer moved by (10, 20) spans (10,
  // 20) to (210, 120). The colour is not multiplied by alpha, which suits the default blend_.
  auto corner = [&](float x, float y) {
    Vec2 p = toTarget.apply(Vec2(x, y));
    return Vertex{p.x, p.y, c.r, c.g, c.b, a, 0.0f, 0.0f};
  };
  Quad q{corner(0, 0), corner(s.width, 0), corner(0, s.height), corner(s.width, s.height)};
  renderer.drawQuads(nullptr, blend_, &q, 1);
}

}  // namespace engine
