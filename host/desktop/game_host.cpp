/*
 * Drives one run of the game through the host glue and measures it. configure() comes before
 * boot(), so folders, seed and language are in place when the game launches; frame() then updates,
 * draws and records, and finish() closes the trace. Because boot() turns the director's own
 * drawing off, draw() is what puts a frame on the screen. Steps that can fail return false and
 * describe the failure in an error string.
 */
#include "host/desktop/game_host.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "engine/director.h"
#include "engine/files.h"
#include "engine/gl_view.h"
#include "engine/node_dump.h"
#include "engine/random.h"
#include "engine/ref.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/storage.h"
#include "engine/texture.h"
#include "jni/host_glue.h"

namespace desktop {

bool GameHost::configure(const Options& options, std::string& error)
{
    if (!options.trace.empty()) {
        // A trace that cannot be opened ends configuration here, before any folder, seed or
        // language has been changed.
        if (!trace_.open(options.trace, error)) {
            return false;
        }
        traceOpen_ = true;
    }
    engine::FileUtils& files = engine::FileUtils::get();
    if (!options.resourcesDir.empty()) {
        files.setResourcesDir(options.resourcesDir);
    }
    if (!options.writableDir.empty()) {
        files.setWritableDir(options.writableDir);
        // The store may have read the default folder already; it must see this one.
        engine::Storage::get().reload();
    }
    // A separate flag marks the seed as given, so every seed value, 0 included, can be asked for.
    if (options.hasSeed) {
        engine::seedRandom(options.seed);
    }
    // The game never reads what the host draws: a run without drawing plays the same game.
    drawFrames_ = !options.noDraw;
    if (!options.language.empty()) {
        host::setDeviceLanguage(options.language);
    }
    return true;
}

void GameHost::boot(int width, int height)
{
    // The host draws after each frame itself, so the update and the draw can be timed apart.
    engine::Director::get().setDrawEnabled(false);
    host::libraryLoaded(nullptr);
    host::rendererStarted(width, height);
}

// Three clock readings split the frame: start to updated is the update, updated to drawn is the
// draw. With drawing off the second span is close to zero but is still recorded, so the vectors in
// stats_ stay the same length. A paused frame returns before the first reading and leaves no entry
// that would pull the means down.
void GameHost::frame(float dt)
{
    if (paused_) {
        return;
    }
    const double start = threadCpuSeconds();
    host::renderFrame(dt);
    const double updated = threadCpuSeconds();
    if (drawFrames_) {
        draw();
    }
    const double drawn = threadCpuSeconds();
    const engine::Renderer::Stats s = engine::Renderer::get().lastFrameStats();
    // Scenes are built where they are asked for: a request in this frame means its set-up ran here.
    const engine::Director& director = engine::Director::get();
    const bool setUp = director.lastSceneRequestFrame() == director.getFrameCount();
    stats_.addFrame(updated - start, drawn - updated, s.drawCalls, s.quads,
                    setUp ? director.lastSceneRequestClass() : std::string());
}

void GameHost::draw()
{
    // The director's own draw step, run by the host right after the frame.
    engine::Director& director = engine::Director::get();
    engine::Renderer& renderer = engine::Renderer::get();
    engine::GLView* view = director.getGLView();
    // Leaves before beginFrame(), so a begun frame is always ended and swapped. A missing running
    // scene does not stop it: an empty frame is still presented.
    if (view == nullptr || !renderer.available() || !director.isAnimating()) {
        return;
    }
    renderer.beginFrame();
    if (engine::Scene* scene = director.getRunningScene()) {
        scene->visit(renderer, engine::AffineTransform::identity());
    }
    renderer.endFrame();
    view->swapBuffers();
}

void GameHost::pause()
{
    if (paused_) {
        return;
    }
    // Set before the host call, so a nested pause() returns at once. The flag also pairs the
    // steps: host::pause() and host::resume() can only alternate, starting with a pause.
    paused_ = true;
    host::pause();
}

void GameHost::resume()
{
    if (!paused_) {
        return;
    }
    paused_ = false;
    host::resume();
}

// The glue takes arrays of fingers, so a single touch goes over as arrays of length 1. They live
// on this stack frame and are valid only during the call. Cancel carries a position as well, like
// the other phases.
void GameHost::touch(TouchPhase phase, int id, double x, double y)
{
    const engine::Vec2 view =
        engine::Director::get().convertToUI(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
    const int ids[1] = {id};
    const float xs[1] = {view.x};
    const float ys[1] = {view.y};
    switch (phase) {
    case TouchPhase::Down: host::touchesBegin(1, ids, xs, ys); break;
    case TouchPhase::Move: host::touchesMove(1, ids, xs, ys); break;
    case TouchPhase::Up: host::touchesEnd(1, ids, xs, ys); break;
    case TouchPhase::Cancel: host::touchesCancel(1, ids, xs, ys); break;
    }
}

// Draws the running scene again into an offscreen target instead of reading the window, so a shot
// also works when frames are not drawn. This happens outside frame(), so its CPU time is not part
// of the recorded figures.
bool GameHost::saveShot(const std::string& path, std::string& error)
{
    engine::Director& director = engine::Director::get();
    if (!engine::Renderer::get().available()) {
        error = "no GL context: cannot take the shot '" + path + "'";
        return false;
    }
    const engine::Size size = director.getWinSize();
    engine::RefPtr<engine::RenderTexture> target(
        engine::RenderTexture::create(static_cast<int>(size.width), static_cast<int>(size.height)));
    if (!target) {
        error = "cannot make a picture for the shot '" + path + "'";
        return false;
    }
    // The screen starts each frame black, then the running scene draws over it.
    target->clear(0.0f, 0.0f, 0.0f, 1.0f);
    target->begin();
    target->visitNode(director.getRunningScene());
    target->end();
    engine::RefPtr<engine::Image> image;
    {
        engine::Image* made = target->newImage();
        // The assignment takes a second reference, so the release below drops only the one
        // newImage() gave. Releasing first could destroy the image before it is held.
        image = made;
        made->release();  // the RefPtr holds it now
    }
    std::vector<uint8_t> png;
    if (image->empty() || !image->encodePNG(false, png)) {
        error = "cannot read the screen back for the shot '" + path + "'";
        return false;
    }
    // Written directly: the trace's "write" lines are the game's files only.
    return writeWholeFile(path, png.data(), png.size(), error);
}

std::string GameHost::dump() const
{
    return engine::dumpNodeTree(engine::Director::get().getContentScene(), false);
}

bool GameHost::finish(std::string& error)
{
    if (!traceOpen_) {
        return true;
    }
    // Cleared before the close, so the trace is closed once and a failure is reported once: a
    // second finish() returns true.
    traceOpen_ = false;
    if (!trace_.close()) {
        error = "the trace could not be written completely";
        return false;
    }
    return true;
}

// Texture count and bytes are read at the moment of the call, not stored per frame, so call it
// before the scene and the GL view are torn down, as endRun() does.
std::string GameHost::statsReport() const
{
    const engine::TextureCache& cache = engine::TextureCache::get();
    return stats_.report(cache.textureCount(), cache.textureBytes(), peakResidentKiB());
}

bool writeWholeFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    const bool wrote = std::fwrite(data, 1, size, file) == size;
    // Closed even after a short write, so the handle is not leaked. The result counts because
    // buffered bytes may reach the disk only here, and a full disk can first show up at this
    // point. A failure leaves the truncated or partial file in place; a size of 0 succeeds with an
    // empty file.
    const bool closed = std::fclose(file) == 0;
    if (!wrote || !closed) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

}  // namespace desktop
