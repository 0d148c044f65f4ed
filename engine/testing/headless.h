// Headless driver for tests: the engine with exact 1/60 s frames and touches in design units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/events.h"
#include "engine/math.h"

namespace engine {

class Application;
class GLView;
class Layer;
class Node;
class Scene;

namespace testing {

// Owns the engine state for one test: the director is reset on construction and destruction.
// With gl = true an offscreen GL view is created (if the machine can) so frames are drawn;
// otherwise nothing is drawn. Only one Headless may live at a time.
class Headless {
 public:
  static constexpr float FRAME = 1.0f / 60.0f;

  explicit Headless(bool gl = false);
  ~Headless();
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;

  bool hasGL() const;
  GLView* glView() const;
  // Frames are drawn (when GL exists); off = faster.
  void setDrawing(bool on);

  // Runs the scene (runWithScene, or replaceScene if one runs).
  void run(Scene* scene);
  // Launches the delegate (run()); not owned.
  bool launch(Application* app);

  void step(int frames = 1);
  // Whole frames of 1/60 s until at least seconds have passed.
  void runFor(double seconds);
  // Steps until pred() holds (checked before each frame); false when deadlineSeconds pass first.
  bool runUntil(const std::function<bool()>& pred, double deadlineSeconds);

  // Touches in design units; id is the test's finger number. They are delivered with the next
  // frame (nothing is stepped here, except tap()).
  void down(int id, const Vec2& p);
  void move(int id, const Vec2& p);
  void up(int id, const Vec2& p);
  void cancel(int id, const Vec2& p);
  // down, one frame, up, one frame.
  void tap(const Vec2& p);
  void back();
  void tilt(double x, double y, double z);
  // The delegate's background / foreground (needs launch()).
  void pause();
  void resume();

  // Queries on the content scene (the outgoing one during a transition).
  Scene* scene() const;
  Layer* layer() const;
  std::string layerClass() const;  // "" when none
  std::vector<Node*> byTag(int tag) const;             // recursive, draw order
  Node* firstByTag(int tag) const;
  std::vector<Node*> byTexture(const std::string& name) const;
  std::vector<Node*> byParticleFile(const std::string& name) const;
  std::string dump() const;

  std::vector<events::Event> events() const;
  std::vector<events::Event> events(events::Kind kind) const;
  void clearEvents();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testing
}  // namespace engine
