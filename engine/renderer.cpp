#include "engine/renderer.h"

#include <GLES2/gl2.h>

#include <cstddef>

#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

namespace {

// 16-bit indices reach 65536 vertices: 16384 quads per flush at most.
constexpr size_t kMaxQuadsPerFlush = 16384;
// Vertex buffers taken in turn, one per flush, so the driver has finished with a buffer's last
// draw before it is written again; each keeps its storage and grows only when a flush needs more.
constexpr int kVertexBuffers = 4;
constexpr size_t kFirstVertexCapacity = 1024;  // quads

// Two programs: the tinted one multiplies the texel by the vertex colour; the plain one serves
// batches whose vertices are all white, where that product is the texel itself, and saves the
// colour's interpolation and product on every pixel.
const char* kTintedVertexShader = R"(
attribute vec2 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_color = a_color;
    v_texCoord = a_texCoord;
}
)";

const char* kTintedFragmentShader = R"(
precision mediump float;
varying lowp vec4 v_color;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;
}
)";

const char* kPlainVertexShader = R"(
attribute vec2 a_position;
attribute vec2 a_texCoord;
uniform mat4 u_projection;
varying mediump vec2 v_texCoord;
void main() {
    gl_Position = u_projection * vec4(a_position, 0.0, 1.0);
    v_texCoord = a_texCoord;
}
)";

const char* kPlainFragmentShader = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
    gl_FragColor = texture2D(u_texture, v_texCoord);
}
)";

// initGL binds these slots by name before linking, since a binding made later has no effect until
// the next link. flush relies on the numbers.
enum Attribute : GLuint { kPosition = 0, kColor = 1, kTexCoord = 2 };

GLuint compileShader(GLenum type, const char* source) {
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[512] = {0};
        glGetShaderInfoLog(shader, sizeof info - 1, nullptr, info);
        logTag(LogPriority::Error, "renderer", "shader compile failed: %s", info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// 0 (logged) when a shader does not compile or the program does not link.
GLuint buildProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vs = compileShader(GL_VERTEX_SHADER, vertexSource);
    GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragmentSource);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kColor, "a_color");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    if (!linked) {
        char info[512] = {0};
        glGetProgramInfoLog(program, sizeof info - 1, nullptr, info);
        logTag(LogPriority::Error, "renderer", "shader link failed: %s", info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// Pairs whose result is the source itself once the source's alpha is 1 (colour and alpha
// alike): such draws of opaque fragments need no blending, and a software rasteriser then
// skips reading the target.
bool replacesWhenOpaque(BlendFunc b) {
    return (b.src == blend::ONE || b.src == blend::SRC_ALPHA) &&
           (b.dst == blend::ZERO || b.dst == blend::ONE_MINUS_SRC_ALPHA);
}

bool replacesAlways(BlendFunc b) { return b.src == blend::ONE && b.dst == blend::ZERO; }

struct QuadColours {
    bool white = true;   // every vertex (255, 255, 255, 255)
    bool opaque = true;  // every vertex alpha 255
};

void addColour(QuadColours& c, const Vertex& v) {
    c.opaque = c.opaque && v.a == 255;
    c.white = c.white && v.a == 255 && v.r == 255 && v.g == 255 && v.b == 255;
}

}  // namespace

struct Renderer::Impl {
    struct Target {
        GLuint framebuffer;
        int viewportW, viewportH;
        float orthoW, orthoH;
    };
    struct Batch {
        Texture2D* texture;
        BlendFunc blend;
        size_t firstQuad;
        size_t quadCount;
        QuadColours colours;
    };
    struct Program {
        GLuint id = 0;
        GLint locProjection = -1;
        float projectionW = 0, projectionH = 0;  // what u_projection holds; 0: nothing yet
    };

    bool available = false;
    Program tinted;
    Program plain;
    GLuint vbos[kVertexBuffers] = {};
    size_t vboCapacity[kVertexBuffers] = {};  // quads
    int nextVbo = 0;
    GLuint ibo = 0;
    GLuint white = 0;

    // GL state only the renderer sets, remembered across flushes so that each flush and frame
    // sends only what changed. Reset whenever the context is (re)made.
    const Program* bound = nullptr;
    bool blending = true;
    BlendFunc blendState{~0u, ~0u};
    float orthoW = 1, orthoH = 1;  // of the applied target

    // Holds at most kMaxQuadsPerFlush quads, the size of the vertex buffer and the reach of the
    // index buffer.
    std::vector<Quad> quads;
    std::vector<Batch> batches;
    std::vector<Target> targets;
    // Kept outside the stack, so popTarget cannot remove it.
    Target screen{0, 1024, 768, 1024.0f, 768.0f};
    Stats current;
    Stats last;

    const Target& top() const { return targets.empty() ? screen : targets.back(); }

    void applyTarget(const Target& t) {
        glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
        glViewport(0, 0, t.viewportW, t.viewportH);
        // Each program gets the projection when it next draws.
        orthoW = t.orthoW;
        orthoH = t.orthoH;
    }

    void use(Program& p) {
        if (bound != &p) {
            glUseProgram(p.id);
            bound = &p;
        }
        if (p.projectionW == orthoW && p.projectionH == orthoH) return;
        // Orthographic: 0..w -> -1..1, 0..h -> -1..1, column-major.
        const float m[16] = {2.0f / orthoW, 0, 0, 0,
                             0, 2.0f / orthoH, 0, 0,
                             0, 0, -1, 0,
                             -1, -1, 0, 1};
        glUniformMatrix4fv(p.locProjection, 1, GL_FALSE, m);
        p.projectionW = orthoW;
        p.projectionH = orthoH;
    }

    void setBlending(bool on) {
        if (on == blending) return;
        if (on) glEnable(GL_BLEND);
        else glDisable(GL_BLEND);
        blending = on;
    }

    // Copies the queued quads into the next buffer of the ring, growing it when they do not fit,
    // and points the attributes at it.
    void upload() {
        const int k = nextVbo;
        nextVbo = (nextVbo + 1) % kVertexBuffers;
        glBindBuffer(GL_ARRAY_BUFFER, vbos[k]);
        if (vboCapacity[k] < quads.size()) {
            size_t capacity = vboCapacity[k] ? vboCapacity[k] : kFirstVertexCapacity;
            while (capacity < quads.size()) capacity *= 2;
            if (capacity > kMaxQuadsPerFlush) capacity = kMaxQuadsPerFlush;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Quad)), nullptr,
                         GL_DYNAMIC_DRAW);
            vboCapacity[k] = capacity;
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(quads.size() * sizeof(Quad)),
                        quads.data());
        const GLsizei stride = sizeof(Vertex);
        glVertexAttribPointer(kPosition, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, x)));
        glVertexAttribPointer(kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, r)));
        glVertexAttribPointer(kTexCoord, 2, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(Vertex, u)));
    }

    // The last count quads were appended with the colours given.
    void queue(Texture2D* texture, BlendFunc blend, size_t count, QuadColours colours) {
        if (!batches.empty()) {
            Batch& b = batches.back();
            if (b.texture == texture && b.blend == blend) {
                b.quadCount += count;
                b.colours.white = b.colours.white && colours.white;
                b.colours.opaque = b.colours.opaque && colours.opaque;
                return;
            }
        }
        batches.push_back({texture, blend, quads.size() - count, count, colours});
    }
};

Renderer& Renderer::get() {
    // Never destroyed: textures may outlive static destruction order.
    static Renderer* instance = new Renderer();
    return *instance;
}

Renderer::Renderer() : impl_(new Impl()) {}

Renderer::~Renderer() { delete impl_; }

bool Renderer::available() const { return impl_->available; }

bool Renderer::initGL() {
    Impl& s = *impl_;
    s.quads.clear();
    s.batches.clear();
    s.targets.clear();

    s.tinted = Impl::Program();
    s.plain = Impl::Program();
    s.tinted.id = buildProgram(kTintedVertexShader, kTintedFragmentShader);
    s.plain.id = s.tinted.id ? buildProgram(kPlainVertexShader, kPlainFragmentShader) : 0;
    if (!s.plain.id) {
        if (s.tinted.id) glDeleteProgram(s.tinted.id);
        s.tinted.id = 0;
        return false;
    }
    for (Impl::Program* p : {&s.tinted, &s.plain}) {
        p->locProjection = glGetUniformLocation(p->id, "u_projection");
        glUseProgram(p->id);
        glUniform1i(glGetUniformLocation(p->id, "u_texture"), 0);
    }
    s.bound = &s.plain;

    // One index pattern for every quad, built once: (bl, br, tl) and (br, tr, tl).
    std::vector<uint16_t> indices(kMaxQuadsPerFlush * 6);
    for (size_t q = 0; q < kMaxQuadsPerFlush; ++q) {
        const uint16_t base = static_cast<uint16_t>(q * 4);
        uint16_t* i = &indices[q * 6];
        i[0] = base; i[1] = base + 1; i[2] = base + 2;
        i[3] = base + 1; i[4] = base + 3; i[5] = base + 2;
    }
    glGenBuffers(1, &s.ibo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)),
                 indices.data(), GL_STATIC_DRAW);
    // Vertex storage comes with the first flush that needs it.
    glGenBuffers(kVertexBuffers, s.vbos);
    for (size_t& c : s.vboCapacity) c = 0;
    s.nextVbo = 0;

    const uint8_t whitePixel[4] = {255, 255, 255, 255};
    glGenTextures(1, &s.white);
    glBindTexture(GL_TEXTURE_2D, s.white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whitePixel);

    // GL defaults of the game: no depth test, blending on, clear colour black.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glClearColor(0, 0, 0, 1);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    s.blending = true;
    s.blendState = BlendFunc::ALPHA_PREMULTIPLIED;
    // Nothing else uses another unit or attribute set: set once for the context.
    glActiveTexture(GL_TEXTURE0);
    glEnableVertexAttribArray(kPosition);
    glEnableVertexAttribArray(kColor);
    glEnableVertexAttribArray(kTexCoord);

    s.available = true;
    ++generation_;
    s.applyTarget(s.screen);
    return true;
}

void Renderer::shutdownGL(bool deleteObjects) {
    Impl& s = *impl_;
    if (s.available && deleteObjects) {
        flush();
        glDeleteProgram(s.tinted.id);
        glDeleteProgram(s.plain.id);
        glDeleteBuffers(kVertexBuffers, s.vbos);
        glDeleteBuffers(1, &s.ibo);
        glDeleteTextures(1, &s.white);
    }
    s.tinted = Impl::Program();
    s.plain = Impl::Program();
    s.bound = nullptr;
    for (int k = 0; k < kVertexBuffers; ++k) {
        s.vbos[k] = 0;
        s.vboCapacity[k] = 0;
    }
    s.ibo = s.white = 0;
    s.quads.clear();
    s.batches.clear();
    s.targets.clear();
    s.available = false;
}

void Renderer::setScreen(int framePixelsWide, int framePixelsHigh, float designWide, float designHigh) {
    Impl& s = *impl_;
    if (framePixelsWide < 1) framePixelsWide = 1;
    if (framePixelsHigh < 1) framePixelsHigh = 1;
    // The negated test also catches NaN; applyTarget divides by these sizes.
    if (!(designWide > 0)) designWide = 1;
    if (!(designHigh > 0)) designHigh = 1;
    flush();
    s.screen = {0, framePixelsWide, framePixelsHigh, designWide, designHigh};
    // While an offscreen target is pushed, the new screen waits until the last one is popped.
    if (s.available && s.targets.empty()) s.applyTarget(s.screen);
}

void Renderer::drawQuads(Texture2D* texture, BlendFunc blend, const Quad* quads, size_t count) {
    Impl& s = *impl_;
    if (!s.available || !quads || count == 0) return;
    while (count > 0) {
        if (s.quads.size() >= kMaxQuadsPerFlush) flush();
        const size_t room = kMaxQuadsPerFlush - s.quads.size();
        const size_t n = count < room ? count : room;
        QuadColours colours;
        for (size_t i = 0; i < n; ++i) {
            addColour(colours, quads[i].bl);
            addColour(colours, quads[i].br);
            addColour(colours, quads[i].tl);
            addColour(colours, quads[i].tr);
        }
        s.quads.insert(s.quads.end(), quads, quads + n);
        s.queue(texture, blend, n, colours);
        quads += n;
        count -= n;
    }
}

void Renderer::drawTriangles(Texture2D* texture, BlendFunc blend, const Vertex* v, size_t count) {
    Impl& s = *impl_;
    if (!s.available || !v) return;
    // Each triangle rides in one quad slot whose second triangle is degenerate (tr == tl), so the
    // one static index buffer serves both.
    for (size_t i = 0; i + 2 < count; i += 3) {
        if (s.quads.size() >= kMaxQuadsPerFlush) flush();
        QuadColours colours;
        addColour(colours, v[i]);
        addColour(colours, v[i + 1]);
        addColour(colours, v[i + 2]);
        s.quads.push_back(Quad{v[i], v[i + 1], v[i + 2], v[i + 2]});
        s.queue(texture, blend, 1, colours);
    }
}

void Renderer::flush() {
    Impl& s = *impl_;
    if (!s.available || s.quads.empty()) {
        s.quads.clear();
        s.batches.clear();
        return;
    }
    s.upload();

    // Texture bindings change outside the renderer (uploads), so each flush binds its first one.
    GLuint boundTexture = ~0u;
    for (const Impl::Batch& b : s.batches) {
        GLuint name = b.texture ? b.texture->glName() : 0;
        if (name == 0) name = s.white;
        if (name != boundTexture) {
            glBindTexture(GL_TEXTURE_2D, name);
            boundTexture = name;
        }
        const bool opaqueTexels = name == s.white || b.texture->isOpaque();
        const bool blend = !replacesAlways(b.blend) &&
                           !(opaqueTexels && b.colours.opaque && replacesWhenOpaque(b.blend));
        s.setBlending(blend);
        if (blend && b.blend != s.blendState) {
            glBlendFunc(b.blend.src, b.blend.dst);
            s.blendState = b.blend;
        }
        s.use(b.colours.white ? s.plain : s.tinted);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(b.quadCount * 6), GL_UNSIGNED_SHORT,
                       reinterpret_cast<const void*>(b.firstQuad * 6 * sizeof(uint16_t)));
        ++s.current.drawCalls;
        s.current.quads += static_cast<int>(b.quadCount);
    }
    s.quads.clear();
    s.batches.clear();
}

void Renderer::beginFrame() {
    Impl& s = *impl_;
    // Reset before the flush, so quads left over from between frames count towards the new one.
    s.current = Stats();
    if (!s.available) return;
    flush();
    // A push that was never popped ends here and does not carry over into the new frame.
    s.targets.clear();
    s.applyTarget(s.screen);
    glDisable(GL_DEPTH_TEST);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
}

void Renderer::endFrame() {
    Impl& s = *impl_;
    flush();
    s.last = s.current;
}

Renderer::Stats Renderer::lastFrameStats() const { return impl_->last; }

Renderer::Stats Renderer::currentStats() const { return impl_->current; }

void Renderer::pushTarget(unsigned framebuffer, int width, int height) {
    // The stack is kept without GL too, so each popTarget still finds its push.
    Impl& s = *impl_;
    if (width < 1) width = 1;
    if (height < 1) height = 1;
    flush();
    s.targets.push_back({framebuffer, width, height, static_cast<float>(width), static_cast<float>(height)});
    if (s.available) s.applyTarget(s.targets.back());
}

void Renderer::popTarget() {
    Impl& s = *impl_;
    flush();
    if (s.targets.empty()) {
        logTag(LogPriority::Warn, "renderer", "popTarget without a pushed target");
        return;
    }
    s.targets.pop_back();
    if (s.available) s.applyTarget(s.top());
}

void Renderer::clear(float r, float g, float b, float a) {
    Impl& s = *impl_;
    if (!s.available) return;
    // Quads queued earlier must be drawn first, or they would appear on top of the cleared target.
    flush();
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    glClearColor(0, 0, 0, 1);
}

}  // namespace engine
