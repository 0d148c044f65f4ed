#pragma once
// Pictures: Image (pixels in memory), Texture2D (pixels on the GPU), TextureCache (by name).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/ref.h"

namespace engine {

struct PNGSource;
struct PendingPicture;

// RGBA8 pixels, rows top-down. Plain data; works without a GL context.
class Image : public Ref {
public:
    Image() = default;

    // Transparent black w x h. False (and empty) for a non-positive or absurd size.
    bool initWithSize(int width, int height);
    // Copies width*height*4 bytes of RGBA, rows top-down.
    bool initWithRGBA(int width, int height, const uint8_t* pixels, bool premultiplied = false);
    // Decodes a PNG file (any PNG colour type and depth, converted to 8-bit RGBA, straight into
    // the image's own buffer; with premultiply each row is premultiplied as it comes, cheaper
    // than a pass after). False and a log line when the file is missing or is not a readable PNG;
    // the image is then empty.
    bool initWithFile(const std::string& path, bool premultiply = false);
    // The same without the log line, for threads that must not log (false says it all).
    bool decodeFile(const std::string& path, bool premultiply);
    // Same from bytes in memory.
    bool initWithPNGData(const uint8_t* data, size_t size);

    // Multiplies r, g, b by a once (rounded: c*a/255); a no-op when already premultiplied.
    void premultiplyAlpha();
    bool hasPremultipliedAlpha() const { return premultiplied_; }
    // Says what pixels written through data() are; changes none.
    void setPremultiplied(bool premultiplied) { premultiplied_ = premultiplied; }

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return pixels_.empty(); }
    const std::vector<uint8_t>& data() const { return pixels_; }
    std::vector<uint8_t>& data() { return pixels_; }
    // Pixel at column x, row y counted from the top; transparent black outside the image.
    Color4B pixelAt(int x, int y) const;

    // Writes an 8-bit PNG, RGB (alpha dropped) or RGBA, through FileUtils::writeFileAtomic
    // (the file appears whole or not at all; durable as there). Bytes are written as held
    // (premultiplied pixels stay premultiplied). False (and a log line) on failure.
    bool savePNG(const std::string& path, bool withAlpha, bool durable = true) const;
    // The PNG bytes savePNG would write.
    bool encodePNG(bool withAlpha, std::vector<uint8_t>& out) const;

private:
    bool decodeInto(PNGSource& src, bool premultiply);

    int width_ = 0;
    int height_ = 0;
    bool premultiplied_ = false;
    std::vector<uint8_t> pixels_;
};

// A GL texture with its size in pixels; reference counted (whoever keeps it retains it). After the
// context is re-created (TextureCache::reloadAll) a texture from a file is read from it again, a
// placeholder is painted again, one made from pixels is uploaded from the copy it keeps, and a
// render target comes back transparent. Only made-up textures keep pixels on the CPU.
class Texture2D : public Ref {
public:
    Texture2D() = default;
    ~Texture2D() override;

    // Uploads the image as is (premultiplied or not, as the image says). Texture coordinate v=0
    // is the image's top row, v=1 its bottom row. The name is what the texture is known by (cache
    // key, dumps). With a sourcePath the image is that file's picture, premultiplied, and no copy
    // is kept (the file is read again after a lost context); without one the pixels are kept.
    // Works without a GL context too (uploaded when one appears: TextureCache::reloadAll).
    bool initWithImage(const Image& image, const std::string& name, const std::string& sourcePath = "");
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
    bool isPlaceholder() const {
        finishLoad();
        return placeholder_;
    }
    // True for render-target textures: row 0 is the bottom of the picture.
    bool isFlippedVertically() const { return renderTarget_; }
    const std::string& name() const { return name_; }
    // 0 without a GL context (and while the picture is still being decoded: see finishLoad).
    unsigned glName() const { return glName_; }
    // GPU bytes (w*h*4).
    size_t bytes() const { return static_cast<size_t>(width_) * height_ * 4; }
    // Path the picture was read from ("" for made-up textures).
    const std::string& sourcePath() const { return path_; }
    // CPU bytes kept to upload again after a lost context (0 unless made up from pixels).
    size_t keptBytes() const { return keptPixels_.size(); }

    // --- for TextureCache / GLView / Director ---
    // A picture of known size whose pixels a worker is decoding; finishLoad uploads them.
    void initPending(int width, int height, const std::string& name, const std::string& sourcePath,
                     std::shared_ptr<PendingPicture> pending);
    bool isLoading() const { return pending_ != nullptr; }
    // Waits for the decode, if one runs, and uploads its pixels (or the placeholder of a file
    // that turned out broken, logged once). Never inside a renderer flush. Whatever hands the
    // texture to the renderer calls it first (sprites, particle systems and progress bars do, a
    // render pass finishes every load), so nothing draws a picture that is not all there.
    void finishLoad() const;
    // The magenta stand-in: painted again from its size after a lost context, so nothing is kept.
    void setPlaceholder(bool p);
    // Re-uploads after a context re-creation: from the file when there is one, else from the kept
    // pixels; render targets come back transparent.
    void recreateGL();
    // Forgets the GL name without deleting it (the context it lived in is gone).
    void forgetGL() { glName_ = 0; }

private:
    void upload(const uint8_t* pixels);
    void upload(const uint8_t* pixels, bool opaque);
    void applyFilter(bool flushFirst = true);
    // Clears the texture to transparent through a framebuffer of its own; false when GL cannot
    // draw into it.
    bool clearThroughFramebuffer();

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
    std::vector<uint8_t> keptPixels_;  // only for made-up textures: nothing else to come back from
    mutable std::shared_ptr<PendingPicture> pending_;
    friend class TextureCache;
};

// Singleton cache of textures by the name they were asked for. Game thread only (like all GL).
class TextureCache {
public:
    static TextureCache& get();

    // Cached by name; NEVER null: a missing or broken picture gives a magenta placeholder of the
    // size the generator listed in "<resources>/picture-sizes.tsv" (lines "name<TAB>width<TAB>
    // height"), else 64x64, and logs the name once (events Missing). The cache holds one reference;
    // callers that keep the texture past a removeAllTextures retain it (sprites do).
    // Inside a frame with a GL context the pixels are decoded on worker threads while the frame
    // goes on (the size comes from the file's header at once) and uploaded later: by the
    // director (finishLoads before the frame draws, or uploadDecoded a share at a time while a
    // fade does not show the scene that asked yet), at the latest by whatever first draws the
    // picture (Texture2D::finishLoad). A file whose header reads but whose pixels do not becomes
    // the placeholder (of the header's size) and is logged when its load finishes.
    Texture2D* addImage(const std::string& nameOrPath);
    // Waits for every picture still being decoded and uploads it.
    void finishLoads();
    // Loads these pictures of the bundle as addImage does (the textures already cached are
    // taken as they are) and returns them for the caller to hold: as long as such a texture
    // lives (the caller holds it, sprites may too), an addImage of its name after a
    // removeAllTextures takes it back into the cache instead of reading its file anew. For a scene whose successor empties the cache and is
    // built in a busy frame: the pictures load while this one runs (pictures of the bundle never
    // change while the game runs). Names that resolve into the writable folder, whose files the
    // game writes, are not loaded; nor are names not found.
    std::vector<RefPtr<Texture2D>> prepare(const std::vector<std::string>& names);
    // Uploads pictures the workers have finished, in the order asked for, until budgetBytes
    // (w*h*4 each) are spent, at least one when any is ready; never waits. Returns the bytes.
    size_t uploadDecoded(size_t budgetBytes);
    // GPU bytes of the pictures still to upload.
    size_t loadingBytes() const;
    // The cached texture or null; never loads.
    Texture2D* textureForName(const std::string& nameOrPath) const;
    // Drops the cache's references: textures in use stay alive with their holders, later
    // addImage calls read the files anew.
    void removeAllTextures();
    // Drops the cached textures nothing else holds (the director calls it once a scene has
    // ended, so the pictures only the old scene showed leave memory with it). Returns how many.
    size_t removeUnusedTextures();
    // After the GL context was re-created: re-uploads every live texture (cached or not).
    void reloadAll();
    // Before the context goes away: forgets every GL name (the objects die with the context).
    void forgetAllGL();
    // For --stats: cached textures and their GPU bytes.
    size_t textureCount() const;
    size_t textureBytes() const;
    // CPU bytes every live texture keeps for a lost context (only made-up ones keep any).
    size_t keptBytes() const;
    // Pictures read from files by addImage since the process started and the seconds spent on
    // them (benchmarks), counted when each is uploaded.
    // decode: seconds of decoding and premultiplying, on whichever thread; wait: seconds the
    // game thread was blocked waiting for a worker (a picture it decoded itself counts as its
    // own CPU time, not as waiting); upload: seconds of glTexImage2D.
    // prepared: textures addImage took back from prepare instead of reading the file.
    struct LoadTimes {
        size_t pictures = 0;
        double decode = 0.0, wait = 0.0, upload = 0.0;
        size_t prepared = 0;
    };
    const LoadTimes& loadTimes() const { return loadTimes_; }

    // The placeholder size for a name (from picture-sizes.tsv, else 64x64).
    Size placeholderSize(const std::string& name);
    // Forget the "already logged" names and the sizes table (tests).
    void resetForTests();

    // --- for Texture2D: every live texture registers itself so reloadAll reaches all of them ---
    void track(Texture2D* t);
    void untrack(Texture2D* t);
    void pictureBroken(const std::string& name);
    void loaded(const Texture2D* t);
    LoadTimes& loadTimesToAdd() { return loadTimes_; }

    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

private:
    TextureCache();
    ~TextureCache() = default;
    void loadSizes();

    std::map<std::string, Texture2D*> cache_;  // each holds one reference
    std::vector<Texture2D*> live_;             // every existing texture, not owned
    std::vector<Texture2D*> loading_;          // textures whose pixels are being decoded
    std::map<std::string, Texture2D*> prepared_;  // by name; held by whoever called prepare
    std::map<std::string, bool> missingLogged_;
    std::map<std::string, Size> sizes_;
    bool sizesLoaded_ = false;
    LoadTimes loadTimes_;
};

}  // namespace engine
