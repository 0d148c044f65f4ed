#pragma once
// The one OpenGL ES 2.0 renderer: batches quads and triangles by texture and blend pair.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/math.h"

namespace engine {

class Texture2D;

// One corner of a quad, already in the current target's space (design units on screen,
// texture pixels inside a render texture). Colour is what the texel is multiplied by.
struct Vertex {
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
};

// Four corners; drawn as the triangles (bl, br, tl) and (br, tr, tl).
struct Quad {
    Vertex bl, br, tl, tr;
};

// Singleton; lives for the whole process. GL objects exist only between initGL and shutdownGL,
// which GLView calls; outside that window every draw call is dropped and counts nothing.
class Renderer {
public:
    struct Stats {
        int drawCalls = 0;
        int quads = 0;  // quads flushed; a triangle counts as one
    };

    static Renderer& get();

    // False without a GL context: draws are then dropped.
    bool available() const;

    // Queue quads already transformed into the current target's space. Consecutive quads with the
    // same texture and blend pair go out in one draw call. fragment = texel * vertex colour;
    // a null texture draws the plain vertex colour. The texture must stay alive until the next
    // flush (the batch keeps only its pointer; callers hold a reference while they are drawn).
    void drawQuads(Texture2D* texture, BlendFunc blend, const Quad* quads, size_t count);
    // Same for a triangle list; count is the number of vertices (a multiple of 3).
    void drawTriangles(Texture2D* texture, BlendFunc blend, const Vertex* v, size_t count);
    // Sends everything queued to GL now (also done on target changes and endFrame).
    void flush();

    // The director brackets each drawn frame: beginFrame clears the screen to black and resets
    // the counters; endFrame flushes and keeps the counters for lastFrameStats().
    void beginFrame();
    void endFrame();
    Stats lastFrameStats() const;
    // Counters of the frame in progress (since beginFrame), flushed work only.
    Stats currentStats() const;

    // Render into a framebuffer object: ortho 0..w x 0..h, viewport 0,0,w,h. Flushes first.
    // Calls nest; popTarget restores the previous target and its projection.
    void pushTarget(unsigned framebuffer, int width, int height);
    void popTarget();

    // Clear the current target (scissor-free) to the colour given, components 0..1.
    void clear(float r, float g, float b, float a);

    // --- for GLView ---
    // Creates shaders, buffers and the white texture in the current context.
    bool initGL();
    // Forgets GL objects; deleteObjects=false when the context is already gone.
    void shutdownGL(bool deleteObjects);
    // The screen: framebuffer 0 with a viewport of the whole frame (pixels) and an ortho
    // projection of the design area (exact fit).
    void setScreen(int framePixelsWide, int framePixelsHigh, float designWide, float designHigh);
    // Number of times initGL succeeded (tests prove re-creation with it).
    int generation() const { return generation_; }

    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

private:
    Renderer();
    ~Renderer();

    struct Impl;
    Impl* impl_;
    int generation_ = 0;
};

}  // namespace engine
