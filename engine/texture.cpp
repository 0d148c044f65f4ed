#include "engine/texture.h"

#include <GLES2/gl2.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/png_writer.h"
#include "engine/renderer.h"

namespace engine {

namespace {

// Far beyond any picture of the game; keeps w*h*4 well inside size_t and GL limits.
constexpr int kMaxSide = 16384;

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Magenta with a dark border and a dark cross, so a missing picture is seen at a glance.
void paintPlaceholder(Image& image, int w, int h) {
    image.initWithSize(w, h);
    std::vector<uint8_t>& px = image.data();
    const int border = std::max(1, std::min(w, h) / 16);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Cross: pixels near either diagonal.
            const long dx1 = static_cast<long>(x) * h - static_cast<long>(y) * w;
            const long dx2 = static_cast<long>(x) * h - static_cast<long>(h - 1 - y) * w;
            const long band = static_cast<long>(border) * std::max(w, h);
            const bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const bool cross = (dx1 < band && dx1 > -band) || (dx2 < band && dx2 > -band);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            if (edge || cross) {
                p[0] = 110; p[1] = 0; p[2] = 110;
            } else {
                p[0] = 255; p[1] = 0; p[2] = 255;
            }
            p[3] = 255;
        }
    }
}

void logMissingOnce(std::map<std::string, bool>& logged, const std::string& name, const char* why) {
    if (logged[name]) return;
    logged[name] = true;
    logTag(LogPriority::Warn, "textures", "%s picture \"%s\": drawing a placeholder", why, name.c_str());
    events::record(events::Kind::Missing, name);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Image

bool Image::initWithSize(int width, int height) {
    pixels_.clear();
    width_ = height_ = 0;
    premultiplied_ = false;
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height * 4, 0);
    return true;
}

bool Image::initWithRGBA(int width, int height, const uint8_t* pixels, bool premultiplied) {
    if (!pixels || !initWithSize(width, height)) return false;
    std::memcpy(pixels_.data(), pixels, pixels_.size());
    premultiplied_ = premultiplied;
    return true;
}

bool Image::initWithFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (!FileUtils::get().readFile(path, bytes)) {
        initWithSize(0, 0);
        logTag(LogPriority::Warn, "textures", "cannot read picture file \"%s\"", path.c_str());
        return false;
    }
    if (!initWithPNGData(bytes.data(), bytes.size())) {
        logTag(LogPriority::Warn, "textures", "\"%s\" is not a readable PNG", path.c_str());
        return false;
    }
    return true;
}

bool Image::initWithPNGData(const uint8_t* data, size_t size) {
    initWithSize(0, 0);
    if (!data || size == 0 || size > static_cast<size_t>(INT32_MAX)) return false;
    SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!rw) return false;
    SDL_Surface* loaded = IMG_isPNG(rw) ? IMG_LoadPNG_RW(rw) : nullptr;
    SDL_RWclose(rw);
    if (!loaded) return false;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) return false;
    bool ok = initWithSize(rgba->w, rgba->h);
    if (ok) {
        SDL_LockSurface(rgba);
        const uint8_t* src = static_cast<const uint8_t*>(rgba->pixels);
        const size_t row = static_cast<size_t>(width_) * 4;
        for (int y = 0; y < height_; ++y) {
            std::memcpy(&pixels_[y * row], src + static_cast<size_t>(y) * rgba->pitch, row);
        }
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return ok;
}

void Image::premultiplyAlpha() {
    if (premultiplied_) return;
    for (size_t i = 0; i + 3 < pixels_.size(); i += 4) {
        const unsigned a = pixels_[i + 3];
        // Rounded, so 255 keeps every value and 0 clears it.
        pixels_[i] = static_cast<uint8_t>((pixels_[i] * a + 127) / 255);
        pixels_[i + 1] = static_cast<uint8_t>((pixels_[i + 1] * a + 127) / 255);
        pixels_[i + 2] = static_cast<uint8_t>((pixels_[i + 2] * a + 127) / 255);
    }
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

bool Image::savePNG(const std::string& path, bool withAlpha) const {
    std::vector<uint8_t> bytes;
    if (!encodePNG(withAlpha, bytes)) {
        logTag(LogPriority::Warn, "textures", "cannot encode \"%s\": empty picture", path.c_str());
        return false;
    }
    return FileUtils::get().writeFileAtomic(path, bytes.data(), bytes.size());
}

// ---------------------------------------------------------------------------------------------
// Texture2D

Texture2D::~Texture2D() {
    Renderer& r = Renderer::get();
    if (glName_ && r.available()) {
        r.flush();  // a queued batch may still name this texture
        GLuint name = glName_;
        glDeleteTextures(1, &name);
    }
    TextureCache::get().untrack(this);
}

bool Texture2D::initWithImage(const Image& image, const std::string& name) {
    if (image.empty()) return false;
    width_ = image.width();
    height_ = image.height();
    premultiplied_ = image.hasPremultipliedAlpha();
    renderTarget_ = false;
    name_ = name;
    keptPixels_ = image.data();
    TextureCache::get().track(this);
    upload(keptPixels_.data());
    return true;
}

bool Texture2D::initForRenderTarget(int width, int height, const std::string& name) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide) return false;
    width_ = width;
    height_ = height;
    premultiplied_ = true;
    renderTarget_ = true;
    name_ = name;
    keptPixels_.clear();
    TextureCache::get().track(this);
    upload(nullptr);
    return true;
}

void Texture2D::setSourcePath(const std::string& path) {
    path_ = path;
    if (!path_.empty()) {
        keptPixels_.clear();
        keptPixels_.shrink_to_fit();
    }
}

Size Texture2D::contentSize() const {
    return Size(static_cast<float>(width_), static_cast<float>(height_));
}

void Texture2D::upload(const uint8_t* pixels) {
    opaque_ = pixels != nullptr;
    for (size_t i = 3; opaque_ && i < bytes(); i += 4) opaque_ = pixels[i] == 255;
    if (!Renderer::get().available()) {
        glName_ = 0;
        return;
    }
    std::vector<uint8_t> zeros;
    if (!pixels) {
        // GL leaves new storage undefined; a render target must start transparent.
        zeros.assign(bytes(), 0);
        pixels = zeros.data();
    }
    if (!glName_) {
        GLuint name = 0;
        glGenTextures(1, &name);
        glName_ = name;
    }
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // Pictures are not powers of two: ES 2.0 then needs clamping and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    applyFilter();
}

void Texture2D::applyFilter() {
    if (!glName_ || !Renderer::get().available()) return;
    Renderer::get().flush();  // batches queued with the old filter draw with it
    const GLint filter = aliased_ ? GL_NEAREST : GL_LINEAR;
    glBindTexture(GL_TEXTURE_2D, glName_);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
}

void Texture2D::setAliasTexParameters() {
    aliased_ = true;
    applyFilter();
}

void Texture2D::setAntiAliasTexParameters() {
    aliased_ = false;
    applyFilter();
}

void Texture2D::recreateGL() {
    if (renderTarget_) {
        upload(nullptr);
        return;
    }
    if (!path_.empty()) {
        Image image;
        if (image.initWithFile(path_)) {
            image.premultiplyAlpha();
            width_ = image.width();
            height_ = image.height();
            premultiplied_ = true;
            upload(image.data().data());
            return;
        }
        // The file went away since: keep the size, show the stand-in.
        paintPlaceholder(image, width_, height_);
        placeholder_ = true;
        upload(image.data().data());
        return;
    }
    if (!keptPixels_.empty()) upload(keptPixels_.data());
}

// ---------------------------------------------------------------------------------------------
// TextureCache

TextureCache& TextureCache::get() {
    // Never destroyed: textures held elsewhere may die during static destruction.
    static TextureCache* instance = new TextureCache();
    return *instance;
}

Texture2D* TextureCache::addImage(const std::string& nameOrPath) {
    auto found = cache_.find(nameOrPath);
    if (found != cache_.end()) return found->second;

    Texture2D* texture = new Texture2D();
    const std::string path = nameOrPath.empty() ? std::string() : FileUtils::get().fullPathFor(nameOrPath);
    Image image;
    bool loaded = false;
    if (path.empty()) {
        logMissingOnce(missingLogged_, nameOrPath, "missing");
    } else if (!image.initWithFile(path)) {
        logMissingOnce(missingLogged_, nameOrPath, "broken");
    } else {
        image.premultiplyAlpha();
        loaded = texture->initWithImage(image, nameOrPath);
        texture->setSourcePath(path);
    }
    if (!loaded) {
        const Size size = placeholderSize(nameOrPath);
        paintPlaceholder(image, static_cast<int>(size.width), static_cast<int>(size.height));
        texture->initWithImage(image, nameOrPath);
        texture->setPlaceholder(true);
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
    old.swap(cache_);
    for (auto& entry : old) entry.second->release();
}

void TextureCache::reloadAll() {
    // Copy: re-creation may log, and logging never creates textures, but stay safe.
    std::vector<Texture2D*> all = live_;
    for (Texture2D* t : all) t->recreateGL();
}

void TextureCache::forgetAllGL() {
    for (Texture2D* t : live_) t->forgetGL();
}

size_t TextureCache::textureCount() const { return cache_.size(); }

size_t TextureCache::textureBytes() const {
    size_t total = 0;
    for (const auto& entry : cache_) total += entry.second->bytes();
    return total;
}

void TextureCache::loadSizes() {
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
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) continue;
        const std::string ws = line.substr(t1 + 1, t2 - t1 - 1);
        const std::string hs = line.substr(t2 + 1);
        char* e1 = nullptr;
        char* e2 = nullptr;
        const long w = std::strtol(ws.c_str(), &e1, 10);
        const long h = std::strtol(hs.c_str(), &e2, 10);
        if (ws.empty() || hs.empty() || *e1 || (*e2 && *e2 != '\t')) continue;
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide) continue;
        sizes_[line.substr(0, t1)] = Size(static_cast<float>(w), static_cast<float>(h));
    }
}

Size TextureCache::placeholderSize(const std::string& name) {
    if (!sizesLoaded_) loadSizes();
    auto found = sizes_.find(name);
    if (found == sizes_.end()) found = sizes_.find(baseName(name));
    return found == sizes_.end() ? Size(64, 64) : found->second;
}

void TextureCache::resetForTests() {
    missingLogged_.clear();
    sizes_.clear();
    sizesLoaded_ = false;
}

void TextureCache::track(Texture2D* t) {
    if (std::find(live_.begin(), live_.end(), t) == live_.end()) live_.push_back(t);
}

void TextureCache::untrack(Texture2D* t) {
    live_.erase(std::remove(live_.begin(), live_.end(), t), live_.end());
}

}  // namespace engine
