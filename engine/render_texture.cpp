/*
 * Keeps an offscreen texture that nodes are drawn into through a GL framebuffer, then shows it as
 * a quad or reads it back as an image. begin pushes the framebuffer on the renderer's target stack
 * and end pops it; drawing_ marks the time between and decides what visitNode, clear and draw may
 * do. The framebuffer belongs to one GL context, so begin, clear and newImage first call
 * ensureFramebuffer, which builds it again when the renderer's generation has moved on. saveToFile
 * works on the image from newImage.
 */
#include "engine/render_texture.h"

#include <GLES2/gl2.h>

#include <cstring>

#include "engine/files.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* rt = new RenderTexture();
    if (!rt->initWithSize(width, height)) {
        logTag(LogPriority::Warn, "rendertexture", "cannot make a %dx%d render texture", width, height);
        rt->release();
        return nullptr;
    }
    rt->autorelease();
    return rt;
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() { releaseFramebuffer(); }

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    Texture2D* texture = new Texture2D();
    if (!texture->initForRenderTarget(width, height, "RenderTexture")) {
        texture->release();
        return false;
    }
    texture_ = texture;   // RefPtr retains
    texture->release();   // drop the reference from new
    width_ = width;
    height_ = height;
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // The result is ignored on purpose: without a GL context the node still exists, and the next
    // begin, clear or newImage tries again.
    ensureFramebuffer();
    return true;
}

// Returns true when framebuffer_ is usable in the current context, building it if needed. On
// failure framebuffer_ stays 0, so a later call starts afresh.
bool RenderTexture::ensureFramebuffer() {
    Renderer& r = Renderer::get();
    if (!r.available() || !texture_) return false;
    if (framebuffer_ && framebufferGeneration_ == r.generation()) return true;
    // A framebuffer from an earlier context died with it.
    framebuffer_ = 0;
    if (!texture_->glName()) texture_->recreateGL();
    if (!texture_->glName()) return false;
    r.flush();
    GLint previous = 0;
    // The renderer binds a framebuffer only when its target changes, not at each flush, so the old
    // binding must be put back or its next quads would land in this texture.
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_->glName(), 0);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        logTag(LogPriority::Error, "rendertexture", "framebuffer incomplete (0x%x)", status);
        glDeleteFramebuffers(1, &fb);
        return false;
    }
    framebuffer_ = fb;
    framebufferGeneration_ = r.generation();
    return true;
}

void RenderTexture::releaseFramebuffer() {
    Renderer& r = Renderer::get();
    // A name from an earlier generation is only forgotten: in the current context the same number
    // may belong to another framebuffer.
    if (framebuffer_ && r.available() && framebufferGeneration_ == r.generation()) {
        // Queued batches hold plain pointers to textures. This runs in the destructor's body,
        // before texture_ drops its reference, so quads showing this texture are drawn while it
        // still exists.
        r.flush();
        GLuint fb = framebuffer_;
        glDeleteFramebuffers(1, &fb);
    }
    framebuffer_ = 0;
}

void RenderTexture::begin() {
    if (drawing_) {
        logTag(LogPriority::Warn, "rendertexture", "begin while already drawing into it");
        return;
    }
    // A picture loaded earlier in this frame may still be decoding: it must be there to be drawn.
    TextureCache::get().finishLoads();
    // When this fails drawing_ stays false, so visitNode is refused and the matching end does
    // nothing.
    if (!ensureFramebuffer()) return;
    drawing_ = true;
    // pushTarget flushes first, so quads queued earlier go to the previous target and show this
    // texture as it was before the new drawing.
    Renderer::get().pushTarget(framebuffer_, width_, height_);
}

void RenderTexture::visitNode(Node* node) {
    if (!node) return;
    if (!drawing_) {
        logTag(LogPriority::Warn, "rendertexture", "visitNode outside begin/end: ignored");
        return;
    }
    node->visitOwnTransform(Renderer::get());
}

void RenderTexture::end() {
    if (!drawing_) return;
    drawing_ = false;
    // This pops whichever target is on top, so targets begun inside one another must end in
    // reverse order. Its flush sends the last queued quads here before the switch.
    Renderer::get().popTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!ensureFramebuffer()) return;
    Renderer& renderer = Renderer::get();
    // While drawing, this target is already pushed; otherwise it is pushed just for the clear and
    // the previous one comes back.
    if (drawing_) {
        renderer.clear(r, g, b, a);
        return;
    }
    renderer.pushTarget(framebuffer_, width_, height_);
    renderer.clear(r, g, b, a);
    renderer.popTarget();
}

Image* RenderTexture::newImage() {
    Image* image = new Image();
    if (!ensureFramebuffer() || !image->initWithSize(width_, height_)) return image;
    Renderer& r = Renderer::get();
    r.flush();
    // The cast comes first so that the product is computed in size_t and not in int.
    std::vector<uint8_t> rows(static_cast<size_t>(width_) * height_ * 4);
    // Pushing binds the framebuffer for glReadPixels, and also works between begin and end, where
    // popTarget returns to this same target.
    r.pushTarget(framebuffer_, width_, height_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    r.popTarget();
    // GL rows run bottom-up; the image is upright.
    const size_t row = static_cast<size_t>(width_) * 4;
    std::vector<uint8_t> upright(rows.size());
    for (int y = 0; y < height_; ++y) {
        // With height 3, image rows 0, 1, 2 come from GL rows 2, 1, 0.
        std::memcpy(&upright[y * row], &rows[static_cast<size_t>(height_ - 1 - y) * row], row);
    }
    // What was drawn with premultiplied blending is premultiplied.
    image->initWithRGBA(width_, height_, upright.data(), true);
    return image;
}

bool RenderTexture::saveToFile(const std::string& fileName, bool withAlpha) {
    // The name is appended to the writable path as it stands, so an empty one or one like
    // "a/b.png" is turned down before any pixels are read.
    if (fileName.empty() || fileName.find('/') != std::string::npos) {
        logTag(LogPriority::Warn, "rendertexture", "refusing to save to \"%s\": not a plain file name",
               fileName.c_str());
        return false;
    }
    RefPtr<Image> image(newImage());
    image->release();  // RefPtr holds the only reference now
    if (image->empty()) {
        logTag(LogPriority::Warn, "rendertexture", "nothing to save to \"%s\" (no GL)", fileName.c_str());
        return false;
    }
    return image->savePNG(FileUtils::get().writablePath() + fileName, withAlpha);
}

void RenderTexture::describe(NodeDescription& out) const {
    Node::describe(out);
    if (texture_) out.textureName = texture_->name();
}

void RenderTexture::draw(Renderer& r, const AffineTransform& toTarget) {
    // Inside its own begin/end (a visited tree holding this node) it would read the texture it
    // writes: GL leaves that undefined, so it shows nothing there.
    if (!texture_ || drawing_) return;
    const float w = static_cast<float>(width_);
    const float h = static_cast<float>(height_);
    // Only opacity matters here; the node's colour is not applied. At 255 every vertex is white
    // and the renderer can use its plain program.
    const uint8_t o = getOpacity();
    auto corner = [&](float x, float y, float u, float v) {
        const Vec2 p = toTarget.apply(Vec2(x, y));
        // Premultiplied contents: the opacity scales every channel.
        return Vertex{p.x, p.y, o, o, o, o, u, v};
    };
    // Row 0 of the texture is the bottom of the picture: v=0 at the bottom shows it upright.
    Quad q{corner(0, 0, 0, 0), corner(w, 0, 1, 0), corner(0, h, 0, 1), corner(w, h, 1, 1)};
    r.drawQuads(texture_.get(), BlendFunc(blend::ONE, blend::ONE_MINUS_SRC_ALPHA), &q, 1);
}

}  // namespace engine
