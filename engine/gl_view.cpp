#include "engine/gl_view.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cstdlib>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

namespace {

GLView* g_current = nullptr;

// Video and the GL library stay up for the life of the process once started: unloading the GL
// driver between views would drop its state (and every test's view would pay for a reload).
bool ensureVideo() {
    static bool up = false;
    if (up) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        logTag(LogPriority::Error, "glview", "no video: %s", SDL_GetError());
        return false;
    }
    if (SDL_GL_LoadLibrary(nullptr) != 0) {
        logTag(LogPriority::Error, "glview", "no GL library: %s", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return false;
    }
    up = true;
    return true;
}

}  // namespace

GLView* GLView::create(const Options& options) {
    if (g_current) {
        logTag(LogPriority::Warn, "glview", "a GL view exists already; keeping it");
        return g_current;
    }
    if (!ensureVideo()) return nullptr;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const int w = options.width > 0 ? options.width : 1024;
    const int h = options.height > 0 ? options.height : 768;
    SDL_Window* window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                          SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!window) {
        logTag(LogPriority::Error, "glview", "cannot open a window: %s", SDL_GetError());
        return nullptr;
    }
    GLView* view = new GLView();
    view->window_ = window;
    view->fullscreen_ = options.fullscreen;
    view->vsync_ = options.vsync;
    if (!view->makeContext()) {
        SDL_DestroyWindow(window);
        view->window_ = nullptr;
        delete view;
        return nullptr;
    }
    g_current = view;
    return view;
}

GLView* GLView::createOffscreen(int width, int height) {
    // Headless by default; an explicit driver (a real display) is respected.
    if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    Options o;
    o.width = width;
    o.height = height;
    o.resizable = false;
    o.hidden = true;
    o.vsync = false;
    return create(o);
}

GLView* GLView::current() { return g_current; }

void GLView::destroyCurrent() {
    if (!g_current) return;
    delete g_current;
    g_current = nullptr;
}

GLView::~GLView() {
    dropContext(false);
    if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
    window_ = nullptr;
}

bool GLView::makeContext() {
    SDL_Window* window = static_cast<SDL_Window*>(window_);
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        logTag(LogPriority::Error, "glview", "no OpenGL ES 2.0 context: %s", SDL_GetError());
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    SDL_GL_SetSwapInterval(vsync_ ? 1 : 0);
    context_ = context;
    if (!Renderer::get().initGL()) {
        SDL_GL_DeleteContext(context);
        context_ = nullptr;
        return false;
    }
    ++generation_;
    updateScreen();
    // Textures made before this context (or in a lost one) get their GL objects now.
    TextureCache::get().reloadAll();
    return true;
}

void GLView::dropContext(bool contextLost) {
    if (!context_) return;
    Renderer& r = Renderer::get();
    if (!contextLost) r.flush();
    // The objects die with the context: forget the names so nothing deletes them later.
    TextureCache::get().forgetAllGL();
    r.shutdownGL(!contextLost);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    context_ = nullptr;
}

bool GLView::recreateContext() {
    // As a device does when it loses the context: nothing is deleted, everything is rebuilt.
    dropContext(true);
    if (!makeContext()) return false;
    logTag(LogPriority::Info, "glview", "GL context re-created; textures reloaded");
    return true;
}

Size GLView::frameSize() const {
    int w = 0, h = 0;
    if (window_) SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &w, &h);
    return Size(static_cast<float>(w), static_cast<float>(h));
}

void GLView::setDesignResolution(float width, float height) {
    if (!(width > 0) || !(height > 0)) {
        logTag(LogPriority::Warn, "glview", "ignoring design size %gx%g", width, height);
        return;
    }
    design_ = Size(width, height);
    updateScreen();
}

float GLView::scaleX() const {
    const float w = frameSize().width;
    return w > 0 ? w / design_.width : 1.0f;
}

float GLView::scaleY() const {
    const float h = frameSize().height;
    return h > 0 ? h / design_.height : 1.0f;
}

Vec2 GLView::viewToDesign(Vec2 p) const {
    // Window coordinates as SDL reports them; the window and drawable sizes differ only on
    // high-density screens, so scale by the window size.
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    const float sx = w > 0 ? w / design_.width : 1.0f;
    const float sy = h > 0 ? h / design_.height : 1.0f;
    return Vec2(p.x / sx, design_.height - p.y / sy);
}

Vec2 GLView::designToView(Vec2 p) const {
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSize(static_cast<SDL_Window*>(window_), &w, &h);
    const float sx = w > 0 ? w / design_.width : 1.0f;
    const float sy = h > 0 ? h / design_.height : 1.0f;
    return Vec2(p.x * sx, (design_.height - p.y) * sy);
}

void GLView::swapBuffers() {
    if (!window_ || !context_) return;
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_));
    // An offscreen surface's swap hands nothing to the driver: without this flush Mesa keeps
    // piling frame after frame into one unsubmitted scene (hundreds of MiB over a few thousand
    // frames). A window's swap flushes anyway.
    glFlush();
}

void GLView::frameSizeChanged() { updateScreen(); }

void GLView::setFrameSize(int width, int height) {
    if (!window_ || width < 1 || height < 1) return;
    SDL_SetWindowSize(static_cast<SDL_Window*>(window_), width, height);
    updateScreen();
}

void GLView::setFullscreen(bool on) {
    if (!window_) return;
    if (SDL_SetWindowFullscreen(static_cast<SDL_Window*>(window_), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logTag(LogPriority::Warn, "glview", "full screen switch failed: %s", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    updateScreen();
}

void GLView::updateScreen() {
    const Size frame = frameSize();
    Renderer::get().setScreen(static_cast<int>(frame.width), static_cast<int>(frame.height),
                              design_.width, design_.height);
}

}  // namespace engine
