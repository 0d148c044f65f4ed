// Director: runs the frame loop and the running scene.
#pragma once

#include <cstdint>
#include <string>

#include "engine/math.h"
#include "engine/ref.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

class GLView;
class Layer;
class Scene;
class TransitionScene;

// The one director. A frame (mainLoop) does, in this order:
//   1. events::setClock(frame, time); the touch ends owed to layers whose touches came back
//      on are delivered, then queued input is dispatched;
//   2. actions step; 3. per-frame updates; 4. timers and one-shots;
//   5. a pending scene change is applied; the pictures still being decoded are finished;
//   6. the scene is drawn (if drawing is on and a GL view is attached); 7. the autorelease pool
//   drains; 8. when a scene ended in this frame, the cached textures nothing holds any more are
//   dropped.
// All calls belong to the frame-loop thread (only the input queue takes other threads).
class Director {
 public:
  static Director& get();

  // The window as the game sees it: always the design size (1024 x 768, exact fit).
  Size getWinSize() const { return designSize_; }
  Size getVisibleSize() const { return designSize_; }
  Vec2 getVisibleOrigin() const { return Vec2(); }
  // Design resolution; every frame size is stretched to fill it exactly (exact fit).
  void setDesignResolutionSize(float width, float height);
  // Attach a GL view (not owned; detach with nullptr before it dies). Its frame size then
  // defines view pixels; without a view the frame size is whatever setFrameSize said
  // (default: the design size) and nothing is drawn.
  void setGLView(GLView* view);
  GLView* getGLView() const { return view_; }
  void setFrameSize(float width, float height);
  Size getFrameSize() const;
  // View pixels (y down) to GL / design units (y up) and back.
  Vec2 convertToGL(const Vec2& viewPoint) const;
  Vec2 convertToUI(const Vec2& glPoint) const;

  // The first scene (entered at once). Later calls act as replaceScene.
  void runWithScene(Scene* scene);
  // The scene (or a transition to it) becomes the running one just before the next draw:
  // the rest of the current frame still runs on the old scene. The old scene exits and is
  // cleaned up (all its timers and actions end) and released. While a transition runs,
  // requests are ignored (logged). Several requests in one frame: the last wins.
  void replaceScene(Scene* scene);
  // The running scene (a transition scene while one runs); nullptr before the first.
  Scene* getRunningScene() const { return running_; }
  // The scene the game is in: the outgoing scene during a transition, else the running one.
  Scene* getContentScene() const;
  bool isInTransition() const;
  // The scene (or transition) asked for in this frame, applied at step 5; nullptr when none.
  Scene* getPendingScene() const { return pending_; }

  // One frame of dt seconds. dt above the maximum (default 0.2 s, a hitch or a long pause) is
  // replaced by the animation interval. Does nothing while the animation is stopped.
  void mainLoop(float dt);
  void setDrawEnabled(bool on) { drawEnabled_ = on; }
  bool isDrawEnabled() const { return drawEnabled_; }
  void setMaxFrameDelta(float seconds) { maxDelta_ = seconds; }
  // Frame loop stop / start (background / foreground): no time passes while stopped.
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
  double getAnimationInterval() const { return animationInterval_; }
  // Plain state: the renderer is 2-D and never depth-tests.
  void setDepthTest(bool on) { depthTest_ = on; }
  bool isDepthTest() const { return depthTest_; }
  // Blending on, default blend, clear colour black, orthographic projection of the design size.
  void setGLDefaultValues();
  // After the GL context was re-created: GL state, textures and GPU objects are rebuilt and
  // "event_come_to_foreground" is posted.
  void handleContextRecreated();

  // The last scene asked for (runWithScene / replaceScene, a transition counting as the scene
  // it leads to): the frame that asked and the class of its first layer ("" without one).
  // Scenes are built where they are asked for, so that frame is the one that set the scene up
  // (--stats names it).
  uint64_t lastSceneRequestFrame() const { return requestFrame_; }
  const std::string& lastSceneRequestClass() const { return requestClass_; }

  // True while a frame runs its steps 1 to 5 (input to scene change), where pictures may load
  // ahead on workers.
  bool isInFrameUpdate() const { return inUpdate_; }

  // Frames run so far and the time they added up to.
  uint64_t getFrameCount() const { return frame_; }
  double getTotalTime() const { return time_; }
  // dt of the frame being run (0 outside a frame).
  float getDeltaTime() const { return dt_; }

  Scheduler& getScheduler() { return scheduler_; }
  InputDispatcher& getInputDispatcher() { return dispatcher_; }
  InputQueue& getInputQueue() { return input_; }

  // Ends the running scene (exit + cleanup), drops scheduler, handlers, queued input and the
  // autorelease pool, zeroes the clock and starts the animation; the GL view stays attached.
  void reset();

 private:
  Director();
  ~Director();
  void applyPendingScene();
  void setRunning(Scene* scene);
  void drawScene();
  void recordSceneEvent(Scene* scene);
  void noteRequest(Scene* scene);

  Size designSize_{1024.0f, 768.0f};
  Size frameSize_{1024.0f, 768.0f};
  GLView* view_ = nullptr;
  Scene* running_ = nullptr;  // retained
  Scene* pending_ = nullptr;  // retained
  Scheduler scheduler_;
  InputDispatcher dispatcher_;
  InputQueue input_;
  uint64_t frame_ = 0;
  uint64_t requestFrame_ = 0;
  std::string requestClass_;
  double time_ = 0.0;
  float dt_ = 0.0f;
  float maxDelta_ = 0.2f;
  double animationInterval_ = 1.0 / 60.0;
  bool animating_ = true;
  bool drawEnabled_ = true;
  bool depthTest_ = false;
  bool inFrame_ = false;
  bool inUpdate_ = false;
  bool sceneEnded_ = false;  // this frame ended a scene: unused textures go after the drain

  friend class TransitionScene;
};

}  // namespace engine
