// The application delegate base the game derives from.
#pragma once

namespace engine {

// One delegate per process. The host creates it and calls run(); background / foreground come
// from the host's pause and resume.
class Application {
 public:
  Application();
  virtual ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // The last constructed delegate still alive, or nullptr.
  static Application* getInstance();

  // Set up the director and run the first scene; false = failed to start.
  virtual bool applicationDidFinishLaunching() = 0;
  // The host went to the background: stop the loop, pause sound.
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  // Calls applicationDidFinishLaunching(); returns 0 when it succeeded, 1 otherwise.
  int run();

 private:
  Application* previous_ = nullptr;
};

}  // namespace engine
