/*
 * Runs a timed change from one scene to another, with an optional colour cover. start() retains
 * the outgoing scene and enters the incoming one, advance() adds up frame time and ends the
 * outgoing scene when the duration is reached, and takeInScene() hands the incoming one over. Both
 * scene pointers are owned references that become null once given up, so cleanup() and the
 * destructor act only on what is still held.
 */
#include "engine/transition.h"

#include <algorithm>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"

namespace engine {

namespace {
// Nulls the caller's pointer before any callback runs, so code reached from the exit steps, or a
// second call, finds nothing left to end. A scene that is not running skips the exit calls but is
// still cleaned up and released.
void endScene(Scene*& scene) {
  if (!scene) return;
  Scene* s = scene;
  scene = nullptr;
  if (s->isRunning()) {
    s->onExitTransitionDidStart();
    s->onExit();
  }
  s->cleanup();
  s->release();
}
}  // namespace

TransitionScene::TransitionScene() = default;

TransitionScene::~TransitionScene() {
  if (in_) in_->release();
  if (out_) out_->release();
}

bool TransitionScene::initWithDuration(float duration, Scene* in) {
  if (!Scene::init()) return false;
  if (!in || in == this) {
    logTag(LogPriority::Warn, "engine", "transition without an incoming scene");
    return false;
  }
  duration_ = std::max(0.0f, duration);
  in_ = in;
  in_->retain();
  return true;
}

void TransitionScene::start(Scene* out) {
  if (started_) return;
  started_ = true;
  elapsed_ = 0.0f;
  // When both scenes are the same, out_ stays null; otherwise advance() would end the very scene
  // that is about to be shown.
  if (out && out != in_) {
    out_ = out;
    out_->retain();
    out_->onExitTransitionDidStart();
  }
  Node::onEnter();
  // The incoming scene runs from the start: its timers and actions count from here.
  if (in_ && !in_->isRunning()) in_->onEnter();
}

void TransitionScene::advance(float dt) {
  if (!started_ || finished_) return;
  elapsed_ += dt;
  // A duration of 0 finishes on the first advance(), even with dt 0.
  if (elapsed_ >= duration_) {
    finished_ = true;
    endScene(out_);
  }
}

Scene* TransitionScene::takeInScene() {
  Scene* in = in_;
  in_ = nullptr;
  // in_ is already null here, so neither cleanup() nor the destructor releases it again.
  return in;  // the reference passes to the caller
}

void TransitionScene::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
  Scene* shown = showsInScene() ? in_ : out_;
  if (shown) shown->visit(renderer, parentToTarget);
}

void TransitionScene::cleanup() {
  endScene(out_);
  endScene(in_);
  Node::cleanup();
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
  TransitionFade* t = new TransitionFade();
  if (!t->initWithDuration(duration, scene, color)) {
    t->release();
    return nullptr;
  }
  t->autorelease();
  return t;
}

TransitionFade::TransitionFade() = default;
TransitionFade::~TransitionFade() = default;

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
  if (!TransitionScene::initWithDuration(duration, scene)) return false;
  color_ = color;
  return true;
}

uint8_t TransitionFade::coverOpacity() const {
  if (!started_) return 0;
  if (finished_) return 0;
  float half = duration_ * 0.5f;
  if (half <= 0.0f) return 255;
  // Rises to 1 at the midpoint, then falls. With a duration of 1.0, elapsed 0.25 and 0.75 both
  // give f = 0.5, and 0.5 * 255 + 0.5 yields 128.
  float f = elapsed_ < half ? elapsed_ / half : 1.0f - (elapsed_ - half) / half;
  f = std::clamp(f, 0.0f, 1.0f);
  return static_cast<uint8_t>(f * 255.0f + 0.5f);
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToTarget) {
  // The scene goes first so that the cover blends over it.
  TransitionScene::visit(renderer, parentToTarget);
  Size win = Director::get().getWinSize();
  uint8_t a = coverOpacity();
  auto corner = [&](float x, float y) {
    Vec2 p = parentToTarget.apply(Vec2(x, y));
    return Vertex{p.x, p.y, color_.r, color_.g, color_.b, a, 0.0f, 0.0f};
  };
  Quad q{corner(0, 0), corner(win.width, 0), corner(0, win.height), corner(win.width, win.height)};
  renderer.drawQuads(nullptr, BlendFunc::ALPHA_NON_PREMULTIPLIED, &q, 1);
}

}  // namespace engine
