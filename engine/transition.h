// Scene transitions: fade through a colour.
#pragma once

#include "engine/scene.h"

namespace engine {

// Runs as the director's scene while it lasts. The incoming scene enters at the start (its
// timers and actions count from there); the outgoing one keeps running until the end, then
// exits and is cleaned up. The director keeps touches and the back key off meanwhile.
class TransitionScene : public Scene {
 public:
  float getDuration() const { return duration_; }
  float getElapsed() const { return elapsed_; }
  Scene* getInScene() const { return in_; }
  Scene* getOutScene() const { return out_; }
  bool isFinished() const { return finished_; }
  // The incoming scene is drawn from the middle of the transition on (before, the outgoing one).
  bool showsInScene() const { return elapsed_ >= duration_ * 0.5f; }

  // Director use: the transition starts with outgoing scene out (may be null).
  virtual void start(Scene* out);
  // Director use, once per frame after the timers: advances and finishes when due.
  virtual void advance(float dt);
  // Director use: hands the incoming scene over (finished transitions).
  Scene* takeInScene();

  void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;
  void cleanup() override;

 protected:
  TransitionScene();
  ~TransitionScene() override;
  bool initWithDuration(float duration, Scene* in);

  float duration_ = 0.0f;
  float elapsed_ = 0.0f;
  Scene* in_ = nullptr;   // retained
  Scene* out_ = nullptr;  // retained
  bool started_ = false;
  bool finished_ = false;
};

// The colour covers the outgoing scene over the first half, then uncovers the incoming one
// over the second half.
class TransitionFade : public TransitionScene {
 public:
  static TransitionFade* create(float duration, Scene* scene,
                                const Color3B& color = Color3B::BLACK);
  bool initWithDuration(float duration, Scene* scene, const Color3B& color);
  // Cover 0..255 at the current point of the timeline.
  uint8_t coverOpacity() const;
  void visit(Renderer& renderer, const AffineTransform& parentToTarget) override;

 protected:
  TransitionFade();
  ~TransitionFade() override;

 private:
  Color3B color_;
};

}  // namespace engine
