#pragma once
// The window (desktop) or an offscreen surface (tests) with its OpenGL ES 2.0 context, and the
// design resolution with exact fit.

#include <string>

#include "engine/math.h"

namespace engine {

// One per process at a time (GLView::current()). Owns the SDL window and the GL context; the
// Renderer and every texture live in that context.
class GLView {
public:
    struct Options {
        std::string title = "Tindlebrook";
        int width = 1024;       // frame size in pixels
        int height = 768;
        bool resizable = true;
        bool fullscreen = false;
        bool hidden = false;    // no visible window (tests, benchmarks)
        bool vsync = true;
    };

    // Creates the window and the GL ES 2.0 context and starts the renderer. Returns null (and logs)
    // when no video driver or context is available; the engine then runs without drawing.
    static GLView* create(const Options& options);
    // A hidden window sized w x h, no vsync: for tests and benchmarks (SDL_VIDEODRIVER=offscreen).
    static GLView* createOffscreen(int width = 1024, int height = 768);
    // The live view or null.
    static GLView* current();
    // Closes the context and the window; the renderer drops draws afterwards.
    static void destroyCurrent();

    // Frame (drawable) size in pixels.
    Size frameSize() const;
    // Always 1024 x 768 unless changed; the size the game reads.
    Size designSize() const { return design_; }
    void setDesignResolution(float width, float height);
    // Exact fit: frame / design on each axis.
    float scaleX() const;
    float scaleY() const;
    // A point in view pixels (origin top left, y down; window coordinates as SDL events give
    // them) to design units (origin bottom left): (x / sx, designH - y / sy).
    Vec2 viewToDesign(Vec2 viewPoint) const;
    // Inverse of viewToDesign.
    Vec2 designToView(Vec2 designPoint) const;

    // Presents the frame.
    void swapBuffers();
    // The host tells the view of a new window size (SDL resize events); updates the viewport.
    void frameSizeChanged();
    // Resizes the window (tests of exact fit, the host's surface size) and the viewport.
    void setFrameSize(int width, int height);
    // Desktop: toggles borderless full-screen.
    void setFullscreen(bool on);
    bool isFullscreen() const { return fullscreen_; }

    // Destroys and re-creates the GL context (as a device does when it loses it): the renderer
    // re-creates shaders and buffers, every texture is re-uploaded from its file; render-texture
    // contents are lost (they come back transparent). Returns false if the new context failed.
    bool recreateContext();
    // Times a context was made (1 after create).
    int contextGeneration() const { return generation_; }

    void* sdlWindow() const { return window_; }

    GLView(const GLView&) = delete;
    GLView& operator=(const GLView&) = delete;

private:
    GLView() = default;
    ~GLView();
    bool makeContext();
    void dropContext(bool contextLost);
    void updateScreen();

    void* window_ = nullptr;   // SDL_Window*
    void* context_ = nullptr;  // SDL_GLContext
    Size design_{1024.0f, 768.0f};
    bool fullscreen_ = false;
    bool vsync_ = true;
    int generation_ = 0;
};

}  // namespace engine
