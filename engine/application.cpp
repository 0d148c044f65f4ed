/*
 * Tracks the current application delegate, each one remembering its predecessor, and turns the
 * launch result into 0 or 1.
 */
#include "engine/application.h"

namespace engine {

namespace {
Application* g_current = nullptr;
}

Application::Application() : previous_(g_current) { g_current = this; }

Application::~Application() {
  if (g_current == this) g_current = previous_;
}

Application* Application::getInstance() { return g_current; }

int Application::run() { return applicationDidFinishLaunching() ? 0 : 1; }

}  // namespace engine
