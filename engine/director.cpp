/*
 * Runs the game frame by frame and owns the change from one scene to the next. Requests only park
 * a retained scene in pending_; mainLoop swaps it in through applyPendingScene after input,
 * actions, updates and timers have run, so no callback of those steps loses its scene halfway. The
 * exception is the first scene, which runWithScene enters at once. A transition sits in running_
 * like any scene until it reports finished, and event dispatch stays off for that time.
 */
#include "engine/director.h"

#include "engine/events.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/notification.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "engine/transition.h"

namespace engine {

Director& Director::get() {
  // Never destroyed: nodes freed during static destruction still reach the scheduler.
  static Director* director = new Director();
  return *director;
}

Director::Director() = default;
Director::~Director() = default;

void Director::setDesignResolutionSize(float width, float height) {
  // A refused size leaves the old one in place; the point conversions divide by these values, so
  // zero must never be stored.
  if (width <= 0.0f || height <= 0.0f) {
    logTag(LogPriority::Warn, "engine", "design resolution %gx%g refused", width, height);
    return;
  }
  designSize_ = Size(width, height);
  if (view_) view_->setDesignResolution(width, height);
}

// The view gets the design size first, then the renderer is set up from the view's frame size.
// Passing nullptr only detaches.
void Director::setGLView(GLView* view) {
  view_ = view;
  if (view_) {
    view_->setDesignResolution(designSize_.width, designSize_.height);
    setGLDefaultValues();
  }
}

void Director::setFrameSize(float width, float height) {
  if (width <= 0.0f || height <= 0.0f) {
    logTag(LogPriority::Warn, "engine", "frame size %gx%g refused", width, height);
    return;
  }
  frameSize_ = Size(width, height);
}

Size Director::getFrameSize() const { return view_ ? view_->frameSize() : frameSize_; }

// Scales and flips y. Without a view, a 2048 x 1536 frame on a 1024 x 768 design gives sx = sy =
// 2, so view point (200, 100) becomes (100, 768 - 50) = (100, 718).
Vec2 Director::convertToGL(const Vec2& viewPoint) const {
  if (view_) return view_->viewToDesign(viewPoint);
  float sx = frameSize_.width / designSize_.width;
  float sy = frameSize_.height / designSize_.height;
  return Vec2(viewPoint.x / sx, designSize_.height - viewPoint.y / sy);
}

Vec2 Director::convertToUI(const Vec2& glPoint) const {
  if (view_) return view_->designToView(glPoint);
  float sx = frameSize_.width / designSize_.width;
  float sy = frameSize_.height / designSize_.height;
  return Vec2(glPoint.x * sx, (designSize_.height - glPoint.y) * sy);
}

// A scene without a layer records nothing. A transition is not recorded when it starts; its
// incoming scene is, once the transition has finished.
void Director::recordSceneEvent(Scene* scene) {
  if (!scene) return;
  if (Layer* layer = scene->firstLayer()) events::record(events::Kind::Scene, layer->className());
}

void Director::noteRequest(Scene* scene) {
  requestFrame_ = frame_;
  Scene* target = scene;
  if (auto* t = dynamic_cast<TransitionScene*>(scene)) target = t->getInScene();
  Layer* layer = target ? target->firstLayer() : nullptr;
  requestClass_ = layer ? layer->className() : std::string();
}

void Director::runWithScene(Scene* scene) {
  if (!scene) {
    logTag(LogPriority::Warn, "engine", "runWithScene: null scene ignored");
    return;
  }
  if (running_ || pending_) {
    replaceScene(scene);
    return;
  }
  noteRequest(scene);
  scene->retain();
  if (auto* t = dynamic_cast<TransitionScene*>(scene)) {
    running_ = t;
    // There is no outgoing scene here, hence nullptr. applyPendingScene turns dispatch on again
    // when the transition ends.
    t->start(nullptr);
    dispatcher_.setDispatchEvents(false);
    return;
  }
  running_ = scene;
  scene->onEnter();
  scene->onEnterTransitionDidFinish();
  recordSceneEvent(scene);
}

void Director::replaceScene(Scene* scene) {
  if (!scene) {
    logTag(LogPriority::Warn, "engine", "replaceScene: null scene ignored");
    return;
  }
  if (isInTransition()) {
    logTag(LogPriority::Warn, "engine", "replaceScene during a transition ignored");
    return;
  }
  noteRequest(scene);
  // Retained before the earlier request is released, so asking twice for the same scene cannot
  // free it in between.
  scene->retain();
  if (pending_) pending_->release();
  pending_ = scene;
}

Scene* Director::getContentScene() const {
  if (auto* t = dynamic_cast<TransitionScene*>(running_)) {
    if (!t->isFinished()) return t->getOutScene() ? t->getOutScene() : t->getInScene();
  }
  return running_;
}

bool Director::isInTransition() const {
  auto* t = dynamic_cast<TransitionScene*>(running_);
  return t && !t->isFinished();
}

// Handles a finished transition first, then a pending request. A scene requested from the incoming
// scene's onEnterTransitionDidFinish is therefore applied in this same call.
void Director::applyPendingScene() {
  if (auto* t = dynamic_cast<TransitionScene*>(running_)) {
    if (t->isFinished()) {
      Scene* in = t->takeInScene();  // entered at the start; now the running one
      running_ = in;
      // The transition ends the outgoing scene in its cleanup.
      t->onExit();
      t->cleanup();
      t->release();
      sceneEnded_ = true;
      dispatcher_.setDispatchEvents(true);
      if (in) {
        in->onEnterTransitionDidFinish();
        recordSceneEvent(in);
      }
    }
  }
  if (!pending_) return;
  Scene* next = pending_;
  // Cleared before any scene callback runs, so a replaceScene made from onEnter is kept for the
  // next frame.
  pending_ = nullptr;
  Scene* old = running_;
  if (auto* t = dynamic_cast<TransitionScene*>(next)) {
    running_ = t;
    t->start(old);  // keeps the outgoing scene running until it ends
    // Gives up only the director's own reference.
    if (old) old->release();
    dispatcher_.setDispatchEvents(false);
    return;
  }
  if (old) {
    old->onExitTransitionDidStart();
    old->onExit();
    old->cleanup();
  }
  // Set before onEnter, so code there that asks for the running scene gets the new one.
  running_ = next;
  next->onEnter();
  next->onEnterTransitionDidFinish();
  if (old) {
    old->release();
    sceneEnded_ = true;
  }
  recordSceneEvent(next);
}

void Director::mainLoop(float dt) {
  // inFrame_ also turns a nested call from inside a frame into a no-op.
  if (!animating_ || inFrame_) return;
  // Written as a negation so that NaN, which fails every comparison, becomes 0 along with negative
  // values.
  if (!(dt >= 0.0f)) dt = 0.0f;
  // With the defaults, 0.5 s becomes 1/60 s while 0.15 s passes unchanged. The clock adds up this
  // corrected value, not real time.
  if (dt > maxDelta_) dt = static_cast<float>(animationInterval_);
  inFrame_ = true;
  inUpdate_ = true;
  ++frame_;
  time_ += dt;
  dt_ = dt;
  events::setClock(frame_, time_);
  scheduler_.setFrame(frame_);

  dispatcher_.deliverLostEnds();
  input_.dispatch(dispatcher_);
  Node::stepAllActions(dt);
  scheduler_.runUpdates(dt);
  scheduler_.runTimers(dt);
  if (auto* t = dynamic_cast<TransitionScene*>(running_)) t->advance(dt);
  applyPendingScene();
  inUpdate_ = false;
  // Pictures a set-up asked for were decoded on workers meanwhile: all are on the GPU before
  // anything draws (the host draws after the frame when the director does not).
  TextureCache::get().finishLoads();
  if (drawEnabled_) drawScene();
  // Must come before the texture purge: objects waiting in the pool may still hold textures.
  AutoreleasePool::drain();
  if (sceneEnded_) {
    // The old scene and whatever it made are gone now: the pictures only they showed go too.
    sceneEnded_ = false;
    TextureCache::get().removeUnusedTextures();
  }
  dt_ = 0.0f;
  inFrame_ = false;
}

void Director::drawScene() {
  Renderer& r = Renderer::get();
  if (!view_ || !r.available()) return;
  r.beginFrame();
  if (running_) running_->visit(r, AffineTransform::identity());
  r.endFrame();
  view_->swapBuffers();
}

void Director::setGLDefaultValues() {
  depthTest_ = false;
  if (view_) {
    Size frame = view_->frameSize();
    Renderer::get().setScreen(static_cast<int>(frame.width), static_cast<int>(frame.height),
                              designSize_.width, designSize_.height);
  }
}

void Director::handleContextRecreated() {
  NotificationCenter::get().post("event_come_to_foreground");
  setGLDefaultValues();
}

void Director::reset() {
  if (pending_) {
    pending_->release();
    pending_ = nullptr;
  }
  if (running_) {
    Scene* old = running_;
    running_ = nullptr;
    // A scene that is not running skips the exit calls but is still cleaned up and released.
    if (old->isRunning()) {
      old->onExitTransitionDidStart();
      old->onExit();
    }
    old->cleanup();
    old->release();
  }
  input_.clear();
  dispatcher_.clear();
  // Drained before the scheduler is cleared, because nodes freed here still reach it.
  AutoreleasePool::drain();
  scheduler_.clear();
  frame_ = 0;
  requestFrame_ = 0;
  requestClass_.clear();
  sceneEnded_ = false;
  time_ = 0.0;
  dt_ = 0.0f;
  maxDelta_ = 0.2f;
  animationInterval_ = 1.0 / 60.0;
  animating_ = true;
  drawEnabled_ = true;
  depthTest_ = false;
  scheduler_.setFrame(0);
  events::setClock(0, 0.0);
}

}  // namespace engine
