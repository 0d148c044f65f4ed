/*
 * Drives the shared Director from test code: a test builds the driver, starts a scene or
 * application, queues input, steps frames and inspects the resulting tree and events. Construction
 * and destruction both reset the Director. runFor(), runUntil() and tap() advance frames through
 * step(), while the single touch calls only fill the input queue. The node lookups walk the
 * current content scene and return raw pointers that are not retained.
 */
#include "engine/testing/headless.h"

#include <cmath>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/gl_view.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/node_dump.h"
#include "engine/ref.h"
#include "engine/scene.h"

namespace engine::testing {

struct Headless::Impl {
  GLView* view = nullptr;
  bool ownsView = false;
  Application* app = nullptr;
};

namespace {
bool g_alive = false;

// Pre-order: a node comes before its children, which follow in getChildren() order.
void collect(Node* n, const std::function<bool(Node*)>& pred, std::vector<Node*>& out) {
  if (pred(n)) out.push_back(n);
  for (Node* c : n->getChildren()) collect(c, pred, out);
}

// The nodes of the scene's tree whose description passes pred, in tree order.
std::vector<Node*> described(Scene* s, const std::function<bool(const NodeDescription&)>& pred) {
  std::vector<Node*> out;
  if (s) {
    collect(s,
            [&pred](Node* n) {
              // Fresh for each node, because describe() may leave fields alone: a sprite without a
              // texture does not touch textureName.
              NodeDescription d;
              n->describe(d);
              return pred(d);
            },
            out);
  }
  return out;
}
}  // namespace

Headless::Headless(bool gl) : impl_(std::make_unique<Impl>()) {
  if (g_alive) logTag(LogPriority::Error, "engine", "two Headless drivers at once");
  g_alive = true;
  Director& d = Director::get();
  d.reset();
  d.setGLView(nullptr);
  if (gl) {
    // A view that already exists is borrowed and outlives the driver. If none can be created, view
    // stays null, hasGL() is false and drawing is off.
    impl_->view = GLView::current();
    if (!impl_->view) {
      impl_->view = GLView::createOffscreen(1024, 768);
      impl_->ownsView = impl_->view != nullptr;
    }
    d.setGLView(impl_->view);
    if (impl_->view) d.setGLDefaultValues();
  }
  d.setDrawEnabled(impl_->view != nullptr);
  events::clearHistory();
}

Headless::~Headless() {
  Director& d = Director::get();
  // The reset runs while the view still exists, and the view is detached before it is destroyed.
  d.reset();
  d.setGLView(nullptr);
  if (impl_->ownsView) GLView::destroyCurrent();
  g_alive = false;
}

bool Headless::hasGL() const { return impl_->view != nullptr; }
GLView* Headless::glView() const { return impl_->view; }
void Headless::setDrawing(bool on) { Director::get().setDrawEnabled(on && impl_->view); }

void Headless::run(Scene* scene) { Director::get().runWithScene(scene); }

bool Headless::launch(Application* app) {
  // Stored before run(), so pause() and resume() reach the application even during the launch or
  // after a failed one.
  impl_->app = app;
  return app && app->run() == 0;
}

void Headless::step(int frames) {
  for (int i = 0; i < frames; ++i) Director::get().mainLoop(FRAME);
}

void Headless::runFor(double seconds) {
  // Rounds up to whole frames: 0.51 s is 30.6, so 31. The 1e-6 stops a product such as
  // 30.0000000001 from costing an extra frame.
  int frames = static_cast<int>(std::ceil(seconds * 60.0 - 1e-6));
  step(frames);
}

bool Headless::runUntil(const std::function<bool()>& pred, double deadlineSeconds) {
  int maxFrames = static_cast<int>(std::ceil(deadlineSeconds * 60.0 - 1e-6));
  // The condition is tested before the first frame and again after the last: a deadline of 0.05 s
  // allows 3 frames and up to 4 tests, and 0 gives one test without a frame.
  for (int i = 0;; ++i) {
    if (pred()) return true;
    if (i >= maxFrames) return false;
    step();
  }
}

void Headless::down(int id, const Vec2& p) {
  Vec2 v = Director::get().convertToUI(p);
  Director::get().getInputQueue().touchDown(id, v.x, v.y);
}

void Headless::move(int id, const Vec2& p) {
  Vec2 v = Director::get().convertToUI(p);
  Director::get().getInputQueue().touchMove(id, v.x, v.y);
}

void Headless::up(int id, const Vec2& p) {
  Vec2 v = Director::get().convertToUI(p);
  Director::get().getInputQueue().touchUp(id, v.x, v.y);
}

void Headless::cancel(int id, const Vec2& p) {
  Vec2 v = Director::get().convertToUI(p);
  Director::get().getInputQueue().touchCancel(id, v.x, v.y);
}

void Headless::tap(const Vec2& p) {
  // A finger number no test uses for its own fingers.
  const int id = 1000;
  down(id, p);
  // This step puts press and release in different frames, so a tap takes two frames in all.
  step();
  up(id, p);
  step();
}

void Headless::back() { Director::get().getInputQueue().backKey(); }

void Headless::tilt(double x, double y, double z) {
  Director::get().getInputQueue().acceleration(x, y, z, Director::get().getTotalTime());
}

void Headless::pause() {
  if (impl_->app) impl_->app->applicationDidEnterBackground();
}

void Headless::resume() {
  if (impl_->app) impl_->app->applicationWillEnterForeground();
}

Scene* Headless::scene() const { return Director::get().getContentScene(); }

Layer* Headless::layer() const {
  Scene* s = scene();
  // Null both when there is no scene and when the scene has no Layer child; layerClass() then
  // returns an empty string.
  return s ? s->firstLayer() : nullptr;
}

std::string Headless::layerClass() const {
  Layer* l = layer();
  return l ? l->className() : std::string();
}

std::vector<Node*> Headless::byTag(int tag) const {
  std::vector<Node*> out;
  if (Scene* s = scene()) collect(s, [tag](Node* n) { return n->getTag() == tag; }, out);
  return out;
}

Node* Headless::firstByTag(int tag) const {
  std::vector<Node*> all = byTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<Node*> Headless::byTexture(const std::string& name) const {
  return described(scene(), [&name](const NodeDescription& d) { return d.textureName == name; });
}

std::vector<Node*> Headless::byParticleFile(const std::string& name) const {
  return described(scene(), [&name](const NodeDescription& d) { return d.particleFile == name; });
}

std::string Headless::dump() const { return dumpNodeTree(scene(), true); }

std::vector<events::Event> Headless::events() const { return events::history(); }

std::vector<events::Event> Headless::events(events::Kind kind) const {
  std::vector<events::Event> out;
  // Matches are copied in history order, so a later clearEvents() leaves the returned list intact.
  for (const events::Event& e : events::history()) {
    if (e.kind == kind) out.push_back(e);
  }
  return out;
}

void Headless::clearEvents() { events::clearHistory(); }

}  // namespace engine::testing
