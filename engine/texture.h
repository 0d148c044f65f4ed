#pragma once
// Pictures: Image (pixels in memory), Texture2D (pixels on the GPU), TextureCache (by name).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

// RGBA8 pixels, rows top-down. Plain data; works without a GL context.
class Image : public Ref {
public:
    Image() = default;

    // Transparent black w x h. False (and empty) for a non-positive or absurd size.
    bool initWithSize(int width, int height);
    // Copies width*height*4 bytes of RGBA, rows top-down.
    bool initWithRGBA(int width, int height, const uint8_t* pixels, bool premultiplied = false);
    // Decodes a PNG file (any PNG colour type, converted to RGBA8). False and a log line when the
    // file is missing or is not a readable PNG; the image is then empty.
    bool initWithFile(const std::string& path);
    // Same from bytes in memory.
    bool initWithPNGData(const uint8_t* data, size_t size);

    // Multiplies r, g, b by a once; a no-op when already premultiplied.
    void premultiplyAlpha();
    bool hasPremultipliedAlpha() const { return premultiplied_; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& data() const { return pixels_; }
    std::vector<uint8_t>& data() { return pixels_; }
    // Pixel at column x, row y counted from the top; transparent black outside the image.
    Color4B pixelAt(int x, int y) const;

    // Writes an 8-bit PNG, RGB (alpha dropped) or RGBA, through FileUtils::writeFileAtomic
    // (the file appears whole or not at all). Bytes are written as held (premultiplied pixels
    // stay premultiplied). False (and a log line) on failure.
    bool savePNG(const std::string& path, bool withAlpha) const;
    // The PNG bytes savePNG would write.
    bool encodePNG(bool withAlpha, std::vector<uint8_t>& out) const;

private:
    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

// A GL texture with its size in pixels; reference counted (whoever keeps it retains it). After the
// context is re-created (TextureCache::reloadAll) a texture from a file is read from it again, one
// made from pixels is uploaded from the copy it keeps, and a render target comes back transparent.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image as is (premultiplied or not, as the image says). Texture coordinate v=0
    // is the image's top row, v=1 its bottom row. The name is what the texture is known by (cache
    // key, dumps). Keeps the pixels for re-creation unless setSourcePath names a file.
    // Works without a GL context too (uploaded when one appears: TextureCache::reloadAll).
    bool initWithImage(const Image& image, const std::string& name);
    // An empty RGBA texture for a render target, transparent; stored bottom-up like GL draws it
    // (v=0 is the picture's bottom row), premultiplied.
    bool initForRenderTarget(int width, int height, const std::string& name);

    int pixelsWide() const { return width_; }
    int pixelsHigh() const { return height_; }
    // Size in design units (= pixels: pictures are drawn 1:1).
    Size contentSize() const;
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Every texel's alpha is 255 (as last uploaded); never for render targets. The renderer draws
    // such pictures without blending where the pair allows.
    bool isOpaque() const { return opaque_; }
    // Nearest-neighbour sampling ("alias") or linear; remembered across re-creation.
    void setAliasTexParameters();
    void setAntiAliasTexParameters();
    bool isAliased() const { return aliased_; }
    // True for the magenta stand-in of a missing or broken picture.
    bool isPlaceholder() const { return placeholder_; }
    // True for render-target textures: row 0 is the bottom of the picture.
    bool isFlippedVertically() const { return renderTarget_; }
    const std::string& name() const { return name_; }
    // 0 without a GL context.
    unsigned glName() const { return glName_; }
    // GPU bytes (w*h*4).
    size_t bytes() const { return static_cast<size_t>(width_) * height_ * 4; }
    // Path the picture was read from ("" for made-up textures).
    const std::string& sourcePath() const { return path_; }

    // --- for TextureCache / GLView ---
    // The file to reload from after a context re-creation; drops the kept pixels.
    void setSourcePath(const std::string& path);
    void setPlaceholder(bool p) { placeholder_ = p; }
    // Re-uploads after a context re-creation: from the file when there is one, else from the kept
    // pixels; render targets come back transparent.
    void recreateGL();
    // Forgets the GL name without deleting it (the context it lived in is gone).
    void forgetGL() { glName_ = 0; }

private:
    void upload(const uint8_t* pixels);
    void applyFilter();

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    bool opaque_ = false;
    bool aliased_ = false;
    bool placeholder_ = false;
    bool renderTarget_ = false;
    unsigned glName_ = 0;
    std::string name_;
    std::string path_;
    std::vector<uint8_t> keptPixels_;  // only for textures that have no file to come back from
};

// Singleton cache of textures by the name they were asked for. Game thread only (like all GL).
class TextureCache {
public:
    static TextureCache& get();

    // Cached by name; NEVER null: a missing or broken picture gives a magenta placeholder of the
    // size the generator listed in "<resources>/picture-sizes.tsv" (lines "name<TAB>width<TAB>
    // height"), else 64x64, and logs the name once (events Missing). The cache holds one reference;
    // callers that keep the texture past a removeAllTextures retain it (sprites do).
    Texture2D* addImage(const std::string& nameOrPath);
    // The cached texture or null; never loads.
    Texture2D* textureForName(const std::string& nameOrPath) const;
    // Drops the cache's references: textures in use stay alive with their holders, later
    // addImage calls read the files anew.
    void removeAllTextures();
    // After the GL context was re-created: re-uploads every live texture (cached or not).
    void reloadAll();
    // Before the context goes away: forgets every GL name (the objects die with the context).
    void forgetAllGL();
    // For --stats: cached textures and their GPU bytes.
    size_t textureCount() const;
    size_t textureBytes() const;

    // The placeholder size for a name (from picture-sizes.tsv, else 64x64).
    Size placeholderSize(const std::string& name);
    // Forget the "already logged" names and the sizes table (tests).
    void resetForTests();

    // --- for Texture2D: every live texture registers itself so reloadAll reaches all of them ---
    void track(Texture2D* t);
    void untrack(Texture2D* t);

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache() = default;
    ~TextureCache() = default;
    void loadSizes();

    std::map<std::string, Texture2D*> cache_;  // each holds one reference
    std::vector<Texture2D*> live_;             // every existing texture, not owned
    std::map<std::string, bool> missingLogged_;
    std::map<std::string, Size> sizes_;
    bool sizesLoaded_ = false;
};

}  // namespace engine
