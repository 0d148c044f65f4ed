#include "engine/texture.h"

#include <GLES2/gl2.h>
#include <malloc.h>
#include <png.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <sys/stat.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "engine/director.h"
#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/png_writer.h"
#include "engine/renderer.h"

namespace engine {

namespace {

// Far beyond any picture of the game; keeps w*h*4 well inside size_t and GL limits.
constexpr int kMaxSide = 16384;

// "ui/play.png" gives "play.png"; a path without a slash comes back whole.
std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Magenta with a dark border and a dark cross, so a missing picture is seen at a glance.
void paintPlaceholder(Image& image, int w, int h) {
    // w and h must lie in 1..kMaxSide: for other sizes initWithSize leaves no pixels for the loops
    // to write into.
    image.initWithSize(w, h);
    std::vector<uint8_t>& px = image.data();
    // One sixteenth of the shorter side, but at least one pixel: 4 for 64x64, 1 for anything under
    // 32.
    const int border = std::max(1, std::min(w, h) / 16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cross: pixels near either diagonal.
            const long dx1 = static_cast<long>(x) * h - static_cast<long>(y) * w;
            const long dx2 = static_cast<long>(x) * h - static_cast<long>(h - 1 - y) * w;
            // dx1 and dx2 are zero on the diagonals and grow by up to max(w, h) per pixel away, so
            // the border width is scaled by the same factor. For 64x64 the band is 4 * 64 = 256:
            // pixel (10, 7) has dx1 = 640 - 448 = 192 and is dark, while (12, 8) has exactly 256
            // and is not dark by that diagonal. With sides up to kMaxSide the products stay within
            // 2^28, so a 32-bit long is enough.
            const long band = static_cast<long>(border) * std::max(w, h);
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const bool cross = (dx1 < band && dx1 > -band) || (dx2 < band && dx2 > -band);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (edge || cross) {
                p[0] = 110; p[1] = 0; p[2] = 110;
            } else {
                p[0] = 255; p[1] = 0; p[2] = 255;
            }
            // Fully opaque, so the colours are the same whether the texture counts as
            // premultiplied or not; recreateGL relies on this when it uploads a placeholder
            // without changing the flag.
            p[3] = 255;
        }
    }
}

void logMissingOnce(std::map<std::string, bool>& logged, const std::string& name, const char* why) {
    // The lookup inserts false for a new name. The key is the name alone, so one logged as missing
    // is not logged again as broken, and the event is recorded once as well.
    if (logged[name]) return;
    logged[name] = true;
    logTag(LogPriority::Warn, "textures", "%s picture \"%s\": drawing a placeholder", why, name.c_str());
    events::record(events::Kind::Missing, name);
}

// Rounded c*a/255 without a division (exact for every c and a): 255 keeps every value, 0
// clears it. Opaque and clear pixels, most of a picture, take the short way.
void premultiplyPixels(uint8_t* p, size_t count) {
    for (size_t i = 0; i < count; ++i, p += 4) {
        const unsigned a = p[3];
        if (a == 255) continue;
        if (a == 0) {
            p[0] = p[1] = p[2] = 0;
            continue;
        }
        const unsigned r = p[0] * a + 128, g = p[1] * a + 128, b = p[2] * a + 128;
        p[0] = static_cast<uint8_t>((r + (r >> 8)) >> 8);
        p[1] = static_cast<uint8_t>((g + (g >> 8)) >> 8);
        p[2] = static_cast<uint8_t>((b + (b >> 8)) >> 8);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Image

bool Image::initWithSize(int width, int height) {
    // Emptied before the size check, so a refused size leaves an empty image. The loaders below
    // call this with 0, 0 just to reset.
    pixels_.clear();
    width_ = height_ = 0;
    premultiplied_ = false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
}

// A null pointer returns before the reset, so the image keeps what it had. pixels must not point
// into this image's own buffer, which is overwritten before the copy.
bool Image::initWithRGBA(int width, int height, const uint8_t* pixels, bool premultiplied) {
    if (!pixels || !initWithSize(width, height)) return false;
    std::memcpy(pixels_.data(), pixels, pixels_.size());
    premultiplied_ = premultiplied;
    return true;
}

// Bytes in memory, or a file read as the decoder goes (no copy of the whole file).
struct PNGSource {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t at = 0;
    std::FILE* file = nullptr;
};

namespace {

// libpng reports errors by longjmp: everything the decoder owns lives outside the jumping frame.

void readSource(png_structp png, png_bytep out, png_size_t length) {
    auto* src = static_cast<PNGSource*>(png_get_io_ptr(png));
    if (src->file) {
        if (std::fread(out, 1, length, src->file) != length) png_error(png, "truncated");
        return;
    }
    if (length > src->size - src->at) png_error(png, "truncated");
    std::memcpy(out, src->data + src->at, length);
    src->at += length;
}

[[noreturn]] void onPNGError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onPNGWarning(png_structp, png_const_charp) {}

// Reads the header and sets up 8-bit RGBA output. False for a file that is not a PNG or whose
// size is outside the limits. Called inside the setjmp frame of decodePNG.
bool readHeader(png_structp png, png_infop info, int& width, int& height) {
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int depth = 0, colour = 0, interlace = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colour, &interlace, nullptr, nullptr);
    if (w < 1 || h < 1 || w > static_cast<png_uint_32>(kMaxSide) || h > static_cast<png_uint_32>(kMaxSide)) {
        return false;
    }
    // Straight 8-bit RGBA from every kind, as the art tools write them: palettes and colour keys
    // give their alpha, grey becomes RGB, 16 bits keep their high byte.
    if (depth == 16) png_set_strip_16(png);
    if (colour == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colour == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (colour == PNG_COLOR_TYPE_GRAY || colour == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (!(colour & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS)) {
        png_set_filler(png, 0xff, PNG_FILLER_AFTER);
    }
    if (interlace != PNG_INTERLACE_NONE) png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<size_t>(w) * 4) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

// Decodes into `rows` (one pointer per row, made by `prepare` once the size is known). False for
// anything libpng refuses, a truncated file included.
template <class Prepare>
bool decodePNG(PNGSource& src, std::vector<png_bytep>& rows, bool premultiply, Prepare prepare) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onPNGError, onPNGWarning);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    volatile bool ok = false;
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_set_read_fn(png, &src, readSource);
        int width = 0, height = 0;
        if (readHeader(png, info, width, height) && prepare(width, height)) {
            if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE) {
                png_read_image(png, rows.data());
                if (premultiply)
                    for (png_bytep row : rows) premultiplyPixels(row, static_cast<size_t>(width));
            } else {
                // Row by row: each is premultiplied while it is still in the cache.
                for (png_bytep row : rows) {
                    png_read_row(png, row, nullptr);
                    if (premultiply) premultiplyPixels(row, static_cast<size_t>(width));
                }
            }
            ok = true;
        }
    }
    png_destroy_read_struct(&png, &info, nullptr);
    return ok;
}

}  // namespace

bool Image::initWithFile(const std::string& path, bool premultiply) {
    if (decodeFile(path, premultiply)) return true;
    struct stat st;
    if (stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        logTag(LogPriority::Warn, "textures", "cannot read picture file \"%s\"", path.c_str());
    } else {
        logTag(LogPriority::Warn, "textures", "\"%s\" is not a readable PNG", path.c_str());
    }
    return false;
}

bool Image::decodeFile(const std::string& path, bool premultiply) {
    initWithSize(0, 0);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    struct stat st;
    uint8_t signature[8];
    const bool isPNG = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) &&
                       std::fread(signature, 1, 8, file) == 8 && png_sig_cmp(signature, 0, 8) == 0;
    PNGSource src;
    src.file = file;
    const bool ok = isPNG && std::fseek(file, 0, SEEK_SET) == 0 && decodeInto(src, premultiply);
    std::fclose(file);
    return ok;
}

bool Image::initWithPNGData(const uint8_t* data, size_t size) {
    initWithSize(0, 0);
    if (!data || size < 8 || png_sig_cmp(data, 0, 8) != 0) return false;
    PNGSource src;
    src.data = data;
    src.size = size;
    return decodeInto(src, false);
}

bool Image::decodeInto(PNGSource& src, bool premultiply) {
    std::vector<png_bytep> rows;
    const bool ok = decodePNG(src, rows, premultiply, [&](int w, int h) {
        if (!initWithSize(w, h)) return false;
        rows.resize(static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) rows[y] = &pixels_[static_cast<size_t>(y) * w * 4];
        return true;
    });
    if (!ok) {
        initWithSize(0, 0);
        return false;
    }
    premultiplied_ = premultiply;
    return true;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    premultiplyPixels(pixels_.data(), pixels_.size() / 4);
    premultiplied_ = true;
}

Color4B Image::pixelAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
    return Color4B(p[0], p[1], p[2], p[3]);
}

bool Image::encodePNG(bool withAlpha, std::vector<uint8_t>& out) const {
    out.clear();
    if (empty()) return false;
    return png::encode(pixels_.data(), width_, height_, withAlpha, out);
}

bool Image::savePNG(const std::string& path, bool withAlpha, bool durable) const {
    std::vector<uint8_t> bytes;
    if (!encodePNG(withAlpha, bytes)) {
        logTag(LogPriority::Warn, "textures", "cannot encode \"%s\": empty picture", path.c_str());
        return false;
    }
    return FileUtils::get().writeFileAtomic(path, bytes.data(), bytes.size(), durable);
}

// ---------------------------------------------------------------------------------------------
// Pictures decoded on worker threads

// One picture a worker decodes; the game thread uploads it. `done` and the result are guarded
// by the workers' mutex until done is set.
struct PendingPicture {
    std::string path;
    Image image;  // premultiplied, when ok
    bool ok = false;
    bool opaque = false;  // every alpha is 255 (the upload need not look again)
    bool done = false;
    double seconds = 0.0;  // decoding and premultiplying
};

namespace {

bool allOpaque(const uint8_t* pixels, size_t bytes) {
    for (size_t i = 3; i < bytes; i += 4)
        if (pixels[i] != 255) return false;
    return true;
}

void decodePending(PendingPicture& job) {
    const auto start = std::chrono::steady_clock::now();
    job.ok = job.image.decodeFile(job.path, true);
    job.opaque = job.ok && allOpaque(job.image.data().data(), job.image.data().size());
    job.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A few threads that decode pictures; they never log and touch nothing but their job. The game
// thread waiting for a job that has not started takes it itself.
class PictureWorkers {
public:
    static PictureWorkers& get() {
        // Never destroyed: the threads wait for work until the process ends.
        static PictureWorkers* workers = new PictureWorkers();
        return *workers;
    }

    bool available() const { return !threads_.empty(); }

    void submit(std::shared_ptr<PendingPicture> job) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            queue_.push_back(std::move(job));
        }
        work_.notify_one();
    }

    bool isDone(const PendingPicture& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        return job.done;
    }

    // The texture waiting for `job` went away: a job not started yet is never decoded (one
    // already running ends on its worker and is freed there).
    void abandon(const std::shared_ptr<PendingPicture>& job) {
        std::lock_guard<std::mutex> lock(mutex_);
        auto queued = std::find(queue_.begin(), queue_.end(), job);
        if (queued != queue_.end()) queue_.erase(queued);
    }

    // Returns the seconds the caller spent decoding the job itself (not waiting).
    double wait(PendingPicture& job) {
        double selfDecoded = 0.0;
        std::unique_lock<std::mutex> lock(mutex_);
        while (!job.done) {
            auto queued = std::find_if(queue_.begin(), queue_.end(),
                                       [&](const std::shared_ptr<PendingPicture>& j) { return j.get() == &job; });
            if (queued == queue_.end()) {
                finished_.wait(lock);
                continue;
            }
            std::shared_ptr<PendingPicture> mine = std::move(*queued);
            queue_.erase(queued);
            lock.unlock();
            decodePending(*mine);
            selfDecoded += mine->seconds;
            lock.lock();
            mine->done = true;
        }
        return selfDecoded;
    }

private:
    PictureWorkers() {
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = cores > 1 ? std::min(4u, cores - 1) : 0u;
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { run(); });
        for (std::thread& t : threads_) t.detach();
    }

    void run() {
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_.wait(lock, [this] { return !queue_.empty(); });
            std::shared_ptr<PendingPicture> job = std::move(queue_.front());
            queue_.pop_front();
            lock.unlock();
            decodePending(*job);
            lock.lock();
            job->done = true;
            finished_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_, finished_;
    std::deque<std::shared_ptr<PendingPicture>> queue_;
    std::vector<std::thread> threads_;
};

// Width and height from a PNG file's header (signature and IHDR, the first 24 bytes); false for a
// file that cannot be read or is no PNG, or a size outside the limits.
bool readPNGSize(const std::string& path, int& width, int& height) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    uint8_t head[24];
    struct stat st;
    const bool read = fstat(fileno(file), &st) == 0 && S_ISREG(st.st_mode) && std::fread(head, 1, 24, file) == 24;
    std::fclose(file);
    if (!read || png_sig_cmp(head, 0, 8) != 0 || std::memcmp(head + 12, "IHDR", 4) != 0) return false;
    auto u32 = [](const uint8_t* p) {
        return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
               static_cast<uint32_t>(p[2]) << 8 | p[3];
    };
    const uint32_t w = u32(head + 16), h = u32(head + 20);
    if (w < 1 || h < 1 || w > static_cast<uint32_t>(kMaxSide) || h > static_cast<uint32_t>(kMaxSide)) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texture2D

Texture2D::~Texture2D() {
    if (pending_) PictureWorkers::get().abandon(pending_);
    Renderer& r = Renderer::get();
    if (glName_ && r.available()) {
        r.flush();  // a queued batch may still name this texture
        GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
    TextureCache::get().untrack(this);
}

bool Texture2D::initWithImage(const Image& image, const std::string& name, const std::string& sourcePath) {
    if (image.empty()) return false;
    width_ = image.width();
    height_ = image.height();
    premultiplied_ = image.hasPremultipliedAlpha();
    renderTarget_ = false;
    name_ = name;
    path_ = sourcePath;
    if (path_.empty() && !placeholder_) {
        keptPixels_ = image.data();
    } else {
        std::vector<uint8_t>().swap(keptPixels_);
    }
    TextureCache::get().track(this);
    upload(image.data().data());
    return true;
}

bool Texture2D::initForRenderTarget(int width, int height, const std::string& name) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    renderTarget_ = true;
    name_ = name;
    std::vector<uint8_t>().swap(keptPixels_);
    TextureCache::get().track(this);
    upload(nullptr);
    return true;
}

void Texture2D::initPending(int width, int height, const std::string& name, const std::string& sourcePath,
                            std::shared_ptr<PendingPicture> pending) {
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    renderTarget_ = false;
    name_ = name;
    path_ = sourcePath;
    std::vector<uint8_t>().swap(keptPixels_);
    pending_ = std::move(pending);
    TextureCache::get().track(this);
}

void Texture2D::finishLoad() const {
    if (!pending_) return;
    std::shared_ptr<PendingPicture> job = std::move(pending_);
    TextureCache& cache = TextureCache::get();
    cache.loaded(this);
    const auto start = std::chrono::steady_clock::now();
    const double selfDecoded = PictureWorkers::get().wait(*job);
    const auto waited = std::chrono::steady_clock::now();
    auto* self = const_cast<Texture2D*>(this);
    if (job->ok && job->image.width() == width_ && job->image.height() == height_) {
        self->upload(job->image.data().data(), job->opaque);
    } else {
        // The header read but the pixels did not: the stand-in, at the size already given out.
        cache.pictureBroken(name_);
        Image image;
        paintPlaceholder(image, width_, height_);
        self->placeholder_ = true;
        self->upload(image.data().data());
    }
    TextureCache::LoadTimes& times = cache.loadTimesToAdd();
    times.decode += job->seconds;
    // Decoding the picture itself (a job no worker had started) is the game thread's CPU time.
    times.wait += std::max(0.0, std::chrono::duration<double>(waited - start).count() - selfDecoded);
    times.upload += std::chrono::duration<double>(std::chrono::steady_clock::now() - waited).count();
}

void Texture2D::setPlaceholder(bool p) {
    placeholder_ = p;
    if (p) std::vector<uint8_t>().swap(keptPixels_);
}

Size Texture2D::contentSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void Texture2D::upload(const uint8_t* pixels) { upload(pixels, pixels != nullptr && allOpaque(pixels, bytes())); }

void Texture2D::upload(const uint8_t* pixels, bool opaque) {
    opaque_ = opaque;
    if (!Renderer::get().available()) {
        glName_ = 0;
        return;
    }
    const bool fresh = glName_ == 0;
    if (fresh) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // GL leaves new storage undefined; a render target must start transparent. Clearing it is
    // cheaper than uploading a screen of zeros (3 MiB written twice).
    if (!pixels && !clearThroughFramebuffer()) {
        std::vector<uint8_t> zeros(bytes(), 0);
        glBindTexture(GL_TEXTURE_2D, glName_);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    // Pictures are not powers of two: ES 2.0 then needs clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // No batch can name a texture that had no GL object yet: a picture finished while a scene
    // draws (see finishLoad) leaves the batches queued before it whole.
    applyFilter(!fresh);
}

bool Texture2D::clearThroughFramebuffer() {
    Renderer::get().flush();  // queued batches draw into the target bound now
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLfloat colour[4] = {0, 0, 0, 1};
    glGetFloatv(GL_COLOR_CLEAR_VALUE, colour);
    GLuint fb = 0;
    glGenFramebuffers(1, &fb);
    glBindFramebuffer(GL_FRAMEBUFFER, fb);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (complete) {
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(colour[0], colour[1], colour[2], colour[3]);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    glDeleteFramebuffers(1, &fb);
    return complete;
}

void Texture2D::applyFilter(bool flushFirst) {
    if (!glName_ || !Renderer::get().available()) return;
    if (flushFirst) Renderer::get().flush();  // batches queued with the old filter draw with it
    const GLint filter = aliased_ ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, glName_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAliasTexParameters() {
    // Kept even when there is no GL texture yet; upload applies it later.
    aliased_ = true;
    applyFilter();
}

void Texture2D::setAntiAliasTexParameters() {
    aliased_ = false;
    applyFilter();
}

void Texture2D::recreateGL() {
    if (pending_) {
        finishLoad();
        return;
    }
    if (renderTarget_) {
        upload(nullptr);
        return;
    }
    if (!keptPixels_.empty()) {
        upload(keptPixels_.data());
        return;
    }
    Image image;
    if (!path_.empty()) {
        if (image.initWithFile(path_, true)) {
            width_ = image.width();
            height_ = image.height();
            premultiplied_ = true;
            placeholder_ = false;
            upload(image.data().data());
            return;
        }
        // The file went away since: keep the size, show the stand-in.
        placeholder_ = true;
    }
    if (!placeholder_) return;
    paintPlaceholder(image, width_, height_);
    upload(image.data().data());
}

// ---------------------------------------------------------------------------------------------
// TextureCache

TextureCache::TextureCache() {
#ifdef __GLIBC__
    // Pictures, and the GL driver's copies of them on a software renderer, are large blocks that
    // live as long as a scene. glibc raises its mapping threshold the first time a mapped block
    // is freed and from then on puts such blocks in its heap, where the small long-lived
    // allocations made between them keep the memory from ever going back: the process grew by
    // megabytes at every scene change. A fixed threshold (glibc's own starting value) keeps every
    // large block mapped, so what a scene freed is returned when it goes.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

TextureCache& TextureCache::get() {
    // Never destroyed: textures held elsewhere may die during static destruction.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    auto found = cache_.find(nameOrPath);
    if (found != cache_.end()) return found->second;
    auto held = prepared_.find(nameOrPath);
    if (held != prepared_.end()) {
        Texture2D* texture = held->second;
        texture->retain();  // the cache's reference
        cache_[nameOrPath] = texture;
        ++loadTimes_.prepared;
        return texture;
    }

    Texture2D* texture = new Texture2D();
    const std::string path = nameOrPath.empty() ? std::string() : FileUtils::get().fullPathFor(nameOrPath);
    Image image;
    bool loaded = false;
    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    int width = 0, height = 0;
    const bool ahead = !path.empty() && Renderer::get().available() && Director::get().isInFrameUpdate() &&
                       PictureWorkers::get().available() && readPNGSize(path, width, height);
    if (ahead) {
        // Uploads wait for the director (finishLoads, uploadDecoded) or for whatever draws the
        // picture: a scene that comes in through a fade is not drawn for a while. Until then
        // each picture is in memory once, as pixels or on the GPU, so waiting costs no memory.
        auto job = std::make_shared<PendingPicture>();
        job->path = path;
        PictureWorkers::get().submit(job);
        texture->initPending(width, height, nameOrPath, path, std::move(job));
        loading_.push_back(texture);
        ++loadTimes_.pictures;
        cache_[nameOrPath] = texture;  // the reference from new
        return texture;
    }
    if (path.empty()) {
        logMissingOnce(missingLogged_, nameOrPath, "missing");
    } else if (!image.initWithFile(path, true)) {
        logMissingOnce(missingLogged_, nameOrPath, "broken");
    } else {
        const Clock::time_point decoded = Clock::now();
        loaded = texture->initWithImage(image, nameOrPath, path);
        ++loadTimes_.pictures;
        loadTimes_.decode += std::chrono::duration<double>(decoded - start).count();
        loadTimes_.upload += std::chrono::duration<double>(Clock::now() - decoded).count();
    }
    if (!loaded) {
        const Size size = placeholderSize(nameOrPath);
        paintPlaceholder(image, static_cast<int>(size.width), static_cast<int>(size.height));
        texture->setPlaceholder(true);
        texture->initWithImage(image, nameOrPath);
    }
    cache_[nameOrPath] = texture;  // the reference from new
    return texture;
}

Texture2D* TextureCache::textureForName(const std::string& nameOrPath) const {
    auto found = cache_.find(nameOrPath);
    return found == cache_.end() ? nullptr : found->second;
}

void TextureCache::removeAllTextures() {
    std::map<std::string, Texture2D*> old;
    // The cache is already empty when the releases run, so destructors triggered by them do not
    // meet half-released entries.
    old.swap(cache_);
    for (auto& entry : old) entry.second->release();
}

void TextureCache::finishLoads() {
    std::vector<Texture2D*> loading;
    loading.swap(loading_);
    for (Texture2D* t : loading) t->finishLoad();
}

std::vector<RefPtr<Texture2D>> TextureCache::prepare(const std::vector<std::string>& names) {
    std::vector<RefPtr<Texture2D>> held;
    const std::string writable = FileUtils::get().writablePath();
    for (const std::string& name : names) {
        const std::string path = name.empty() ? std::string() : FileUtils::get().fullPathFor(name);
        if (path.empty() || path.compare(0, writable.size(), writable) == 0) continue;
        Texture2D* t = addImage(name);
        held.emplace_back(t);
        prepared_[name] = t;
    }
    return held;
}

size_t TextureCache::uploadDecoded(size_t budgetBytes) {
    size_t spent = 0;
    for (size_t i = 0; i < loading_.size() && (spent == 0 || spent < budgetBytes);) {
        Texture2D* t = loading_[i];
        if (!PictureWorkers::get().isDone(*t->pending_)) {
            ++i;
            continue;
        }
        loading_.erase(loading_.begin() + static_cast<std::ptrdiff_t>(i));
        spent += t->bytes();
        t->finishLoad();
    }
    return spent;
}

size_t TextureCache::loadingBytes() const {
    size_t total = 0;
    for (const Texture2D* t : loading_) total += t->bytes();
    return total;
}

void TextureCache::pictureBroken(const std::string& name) { logMissingOnce(missingLogged_, name, "broken"); }

size_t TextureCache::removeUnusedTextures() {
    size_t removed = 0;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (it->second->referenceCount() == 1) {
            it->second->release();
            it = cache_.erase(it);
            ++removed;
        } else {
            ++it;
        }
    }
    return removed;
}

void TextureCache::reloadAll() {
    // Copy: re-creation may log, and logging never creates textures, but stay safe.
    std::vector<Texture2D*> all = live_;
    for (Texture2D* t : all) t->recreateGL();
}

void TextureCache::forgetAllGL() {
    // Otherwise upload would find a non-zero name and bind one that the new context never
    // generated.
    for (Texture2D* t : live_) t->forgetGL();
}

size_t TextureCache::textureCount() const { return cache_.size(); }

size_t TextureCache::keptBytes() const {
    size_t total = 0;
    for (const Texture2D* t : live_) total += t->keptBytes();
    return total;
}

size_t TextureCache::textureBytes() const {
    size_t total = 0;
    for (const auto& entry : cache_) total += entry.second->bytes();
    return total;
}

void TextureCache::loadSizes() {
    // Set before reading, so an absent table is not looked for again with every placeholder;
    // sizes_ then stays empty and the default size applies.
    sizesLoaded_ = true;
    sizes_.clear();
    std::string dir = FileUtils::get().resourcesDir();
    if (!dir.empty() && dir.back() != '/') dir += '/';
    std::vector<uint8_t> bytes;
    if (!FileUtils::get().readFile(dir + "picture-sizes.tsv", bytes)) return;
    const std::string text(bytes.begin(), bytes.end());
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a newline; it then runs to the end of the text.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t t1 = line.find('\t');
        // With no first tab, t2 becomes npos too, so one test below drops every line with fewer
        // than two tabs.
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const std::string ws = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string hs = line.substr(t2 + 1);
        char* e1 = nullptr;
        char* e2 = nullptr;
        const long w = std::strtol(ws.c_str(), &e1, 10);
        const long h = std::strtol(hs.c_str(), &e2, 10);
        // The width field must be a number to its end, while the height may be followed by a tab
        // and more columns: 120 and 80 pass with or without a further column, "120px" is skipped.
        if (ws.empty() || hs.empty() || *e1 || (*e2 && *e2 != '\t')) continue;
        // Keeps each listed size within what initWithSize accepts, as paintPlaceholder needs.
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) continue;
        // If a name is listed twice, the later line wins.
        sizes_[line.substr(0, t1)] = Size(static_cast<float>(w), static_cast<float>(h));
    }
}

Size TextureCache::placeholderSize(const std::string& name) {
    if (!sizesLoaded_) loadSizes();
    auto found = sizes_.find(name);
    // The full name goes first, so "ui/play.png" can have its own entry before "play.png" is
    // tried.
    if (found == sizes_.end()) found = sizes_.find(baseName(name));
    return found == sizes_.end() ? Size(64, 64) : found->second;
}

void TextureCache::resetForTests() {
    // Cached textures are untouched: a name that already has a placeholder still returns it from
    // the cache, without a new log line.
    missingLogged_.clear();
    sizes_.clear();
    sizesLoaded_ = false;
}

void TextureCache::track(Texture2D* t) {
    // Initialising a texture again calls this again; the search keeps it listed once.
    if (std::find(live_.begin(), live_.end(), t) == live_.end()) live_.push_back(t);
}

void TextureCache::loaded(const Texture2D* t) {
    loading_.erase(std::remove(loading_.begin(), loading_.end(), t), loading_.end());
}

void TextureCache::untrack(Texture2D* t) {
    live_.erase(std::remove(live_.begin(), live_.end(), t), live_.end());
    for (auto it = prepared_.begin(); it != prepared_.end();) it = it->second == t ? prepared_.erase(it) : std::next(it);
    loading_.erase(std::remove(loading_.begin(), loading_.end(), t), loading_.end());
}

}  // namespace engine
