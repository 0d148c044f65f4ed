/*
 * Reads particle dictionaries into emitter settings, simulates the particles and draws them as one
 * batch of quads. Both factories end in initWithDictionary(), or in initEmpty() when the input
 * can't be used, and both init methods schedule update(). Each update() first emits through
 * addParticle(), which turns the settings into per-particle start values and per-second rates,
 * then ages and moves the particles. draw() reads that state without advancing it. Turning active_
 * off only ends emission, so living particles still run out before auto-remove takes the node
 * away.
 */
#include "engine/particles.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <set>

#include "engine/events.h"
#include "engine/files.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/random.h"
#include "engine/texture.h"

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kDegToRad = kPi / 180.0f;

// Uniform in -1..1 from the engine's random source.
float randomMinus1To1() {
    // The division happens in double because a float can't hold 32 random bits exactly. Both ends
    // are reachable: 0 gives -1 and 4294967295 gives 1.
    return static_cast<float>(static_cast<double>(random32()) / 4294967295.0 * 2.0 - 1.0);
}

float clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }

// Missing and broken particle files are logged and recorded once per name.
void reportUnusable(const std::string& name, const char* why) {
    static std::mutex mutex;
    static std::set<std::string> reported;
    {
        // The lock covers just the set; logging and event recording run after it is released.
        std::lock_guard<std::mutex> lock(mutex);
        if (!reported.insert(name).second) return;
    }
    logTag(LogPriority::Error, "engine", "ParticleSystem: %s particle file \"%s\"", why,
           name.c_str());
    events::record(events::Kind::Missing, name);
}

// Base64 text -> bytes; characters outside the alphabet are skipped.
std::vector<uint8_t> decodeBase64(const std::string& text) {
    std::vector<uint8_t> out;
    // acc collects 6 bits per character and gives up a byte once 8 are waiting. For "TW" (19, 22)
    // that is 12 bits: the top 8 come out as 0x4D and 4 stay for the next character. Older bits
    // shift out of the top of acc harmlessly. Padding '=' is skipped like other foreign
    // characters, and leftover bits at the end are dropped.
    uint32_t acc = 0;
    int bits = 0;
    for (char ch : text) {
        int v;
        if (ch >= 'A' && ch <= 'Z') v = ch - 'A';
        else if (ch >= 'a' && ch <= 'z') v = ch - 'a' + 26;
        else if (ch >= '0' && ch <= '9') v = ch - '0' + 52;
        else if (ch == '+') v = 62;
        else if (ch == '/') v = 63;
        else continue;
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    return out;
}

// gzip or zlib stream -> bytes; empty on a broken stream. Output is capped (a hostile file
// must not eat the memory).
std::vector<uint8_t> inflateAny(const std::vector<uint8_t>& in) {
    constexpr size_t kMaxOut = 64u << 20;
    std::vector<uint8_t> out;
    if (in.empty()) return out;
    z_stream zs{};
    // 15 is the largest window, and adding 32 makes zlib detect a gzip or zlib header by itself.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return out;
    zs.next_in = const_cast<Bytef*>(in.data());
    zs.avail_in = static_cast<uInt>(in.size());
    uint8_t buf[16384];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = buf;
        zs.avail_out = sizeof buf;
        rc = inflate(&zs, Z_NO_FLUSH);
        // A truncated stream also ends here: with no input left, inflate() reports Z_BUF_ERROR
        // instead of looping forever.
        if (rc != Z_OK && rc != Z_STREAM_END) break;
        out.insert(out.end(), buf, buf + (sizeof buf - zs.avail_out));
        // Checked after the append, so out can pass the cap by at most one 16 KiB buffer before it
        // is thrown away.
        if (out.size() > kMaxOut) {
            rc = Z_DATA_ERROR;
            break;
        }
    }
    inflateEnd(&zs);
    // Only a stream that reached its end marker counts; partial output is discarded so that
    // callers can test for empty alone.
    if (rc != Z_STREAM_END) out.clear();
    return out;
}

// Returns an autoreleased texture, or null when any stage fails: decoding, inflating, reading the
// PNG or creating the texture. A caller that keeps it must take its own reference, as texture_
// does.
Texture2D* textureFromEmbeddedData(const std::string& base64, const std::string& name) {
    const std::vector<uint8_t> png = inflateAny(decodeBase64(base64));
    if (png.empty()) return nullptr;
    RefPtr<Image> image(new Image());
    image->release();  // RefPtr holds the only reference
    if (!image->initWithPNGData(png.data(), png.size())) return nullptr;
    if (!image->hasPremultipliedAlpha()) image->premultiplyAlpha();
    auto* texture = new Texture2D();
    if (!texture->initWithImage(*image, name)) {
        texture->release();
        return nullptr;
    }
    texture->autorelease();
    return texture;
}

// An entry that isn't text yields the fallback, so absent settings become 0 unless the caller says
// otherwise.
float num(const PlistValue& dict, const char* key, float fallback = 0.0f) {
    const PlistValue& v = dict[key];
    return v.isText() ? v.asFloat() : fallback;
}

// Joins the prefix with the channel name, so "startColor" reads "startColorRed" and so on. A
// channel the file leaves out is 0, alpha included.
Color4F colour(const PlistValue& dict, const char* prefix) {
    const std::string p(prefix);
    return Color4F(num(dict, (p + "Red").c_str()), num(dict, (p + "Green").c_str()),
                   num(dict, (p + "Blue").c_str()), num(dict, (p + "Alpha").c_str()));
}

}  // namespace

// The header only forward-declares Texture2D; here the type is complete, so the reference in
// texture_ can be dropped.
ParticleSystem::~ParticleSystem() = default;

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
    auto* system = new ParticleSystem();
    const std::string path = FileUtils::get().fullPathFor(plistFile);
    bool ok = false;
    if (path.empty()) {
        reportUnusable(plistFile, "missing");
    } else {
        const PlistValue dict = readPlistFile(path);
        if (!dict.isDict()) {
            reportUnusable(plistFile, "broken");
        } else {
            ok = system->initWithDictionary(dict, plistFile);
        }
    }
    // Reached for missing, broken and failed input alike. Null is returned only if initEmpty()
    // fails too, which happens when Node::init() does.
    if (!ok && !system->initEmpty(plistFile)) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

ParticleSystem* ParticleSystem::createWithDictionary(const PlistValue& dict,
                                                     const std::string& name) {
    auto* system = new ParticleSystem();
    bool ok = dict.isDict() && system->initWithDictionary(dict, name);
    if (!ok) {
        reportUnusable(name, "broken");
        ok = system->initEmpty(name);
    }
    if (!ok) {
        system->release();
        return nullptr;
    }
    system->autorelease();
    return system;
}

bool ParticleSystem::initEmpty(const std::string& name) {
    if (!Node::init()) return false;
    fileName_ = name;
    // Zero particles is what marks an unusable system: resetSystem() checks it and refuses to
    // reactivate.
    totalParticles_ = 0;
    active_ = false;
    particles_.clear();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    scheduleUpdate();  // so that auto-remove still takes it away
    return true;
}

bool ParticleSystem::initWithDictionary(const PlistValue& dict, const std::string& name) {
    if (!Node::init()) return false;
    fileName_ = name;
    setAnchorPoint(Vec2(0.5f, 0.5f));

    // Forced into 0..kMaxParticlesLimit, because update() casts it to size_t and a negative count
    // would become huge. For example, 50000 becomes 20000.
    int total = dict["maxParticles"].asInt();
    if (total < 0) total = 0;
    if (total > kMaxParticlesLimit) {
        logTag(LogPriority::Warn, "engine", "ParticleSystem: \"%s\" asks for %d particles, using %d",
               name.c_str(), total, kMaxParticlesLimit);
        total = kMaxParticlesLimit;
    }
    totalParticles_ = total;

    angle_ = num(dict, "angle");
    angleVar_ = num(dict, "angleVariance");
    duration_ = num(dict, "duration", kDurationInfinity);
    // Every negative duration is folded into the one constant, since update() compares with it
    // exactly.
    if (duration_ < 0.0f) duration_ = kDurationInfinity;
    blend_ = BlendFunc(static_cast<unsigned>(dict["blendFuncSource"].isText()
                                                 ? dict["blendFuncSource"].asInt()
                                                 : static_cast<int>(blend::ONE)),
                       static_cast<unsigned>(dict["blendFuncDestination"].isText()
                                                 ? dict["blendFuncDestination"].asInt()
                                                 : static_cast<int>(blend::ONE_MINUS_SRC_ALPHA)));
    startColor_ = colour(dict, "startColor");
    startColorVar_ = colour(dict, "startColorVariance");
    endColor_ = colour(dict, "finishColor");
    endColorVar_ = colour(dict, "finishColorVariance");
    startSize_ = num(dict, "startParticleSize");
    startSizeVar_ = num(dict, "startParticleSizeVariance");
    endSize_ = num(dict, "finishParticleSize");
    endSizeVar_ = num(dict, "finishParticleSizeVariance");
    setPosition(Vec2(num(dict, "sourcePositionx"), num(dict, "sourcePositiony")));
    posVar_ = Vec2(num(dict, "sourcePositionVariancex"), num(dict, "sourcePositionVariancey"));
    startSpin_ = num(dict, "rotationStart");
    startSpinVar_ = num(dict, "rotationStartVariance");
    endSpin_ = num(dict, "rotationEnd");
    endSpinVar_ = num(dict, "rotationEndVariance");

    // Only 1 selects Radius; other values mean Gravity. The settings of both modes are read
    // regardless.
    mode_ = dict["emitterType"].asInt() == 1 ? EmitterMode::Radius : EmitterMode::Gravity;
    gravity_ = Vec2(num(dict, "gravityx"), num(dict, "gravityy"));
    speed_ = num(dict, "speed");
    speedVar_ = num(dict, "speedVariance");
    radialAccel_ = num(dict, "radialAcceleration");
    radialAccelVar_ = num(dict, "radialAccelVariance");
    tangentialAccel_ = num(dict, "tangentialAcceleration");
    tangentialAccelVar_ = num(dict, "tangentialAccelVariance");
    // Particles run from maxRadius to minRadius, so with max above min they move inward.
    startRadius_ = num(dict, "maxRadius");
    startRadiusVar_ = num(dict, "maxRadiusVariance");
    endRadius_ = num(dict, "minRadius");
    endRadiusVar_ = num(dict, "minRadiusVariance");
    rotatePerSecond_ = num(dict, "rotatePerSecond");
    rotatePerSecondVar_ = num(dict, "rotatePerSecondVariance");

    // 200 particles with a lifespan of 2 seconds give a rate of 100 per second.
    life_ = num(dict, "particleLifespan");
    lifeVar_ = num(dict, "particleLifespanVariance");
    // Every particle alive at once at the steady state; no lifespan means nothing to show.
    emissionRate_ = life_ > 0.0f ? static_cast<float>(totalParticles_) / life_ : 0.0f;

    const std::string textureName = dict["textureFileName"].text();
    const std::string imageData = dict["textureImageData"].text();
    Texture2D* texture = nullptr;
    // The picture is sought in order: a file that can be found by name, then the data embedded in
    // the dictionary, then the cache by name once more.
    if (!textureName.empty() && !FileUtils::get().fullPathFor(textureName).empty()) {
        texture = TextureCache::get().addImage(textureName);
    } else if (!imageData.empty()) {
        // Without a texture name the embedded picture takes the system's own name, which
        // describe() then reports.
        texture = textureFromEmbeddedData(imageData, textureName.empty() ? name : textureName);
        if (!texture) {
            logTag(LogPriority::Error, "engine", "ParticleSystem: \"%s\" has a broken picture",
                   name.c_str());
        }
    }
    if (!texture && !textureName.empty()) texture = TextureCache::get().addImage(textureName);
    // Not an error: draw() shows plain-colour squares when there is no texture.
    if (!texture && textureName.empty() && imageData.empty()) {
        logTag(LogPriority::Warn, "engine", "ParticleSystem: \"%s\" names no picture",
               name.c_str());
    }
    texture_ = texture;

    particles_.clear();
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    scheduleUpdate();
    return true;
}

void ParticleSystem::setTexture(Texture2D* texture) { texture_ = texture; }

void ParticleSystem::stopSystem() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0.0f;
}

void ParticleSystem::resetSystem() {
    if (totalParticles_ <= 0) return;  // an empty (broken) system stays inactive
    active_ = true;
    elapsed_ = 0.0f;
    emitCounter_ = 0.0f;
    particles_.clear();
}

void ParticleSystem::addParticle() {
    Particle p;
    // Each varied setting is base + variance * (-1..1). The number and order of random draws
    // decide what a seeded run shows, so an added draw shifts every later value.
    p.timeToLive = std::max(0.0f, life_ + lifeVar_ * randomMinus1To1());
    const float life = p.timeToLive;
    // Turns a total change into a rate per second: size 10 to 30 over 2 seconds gives 10. A zero
    // lifespan gives rate 0 instead of a division by zero, and update() removes that particle in
    // the same frame.
    auto perLife = [life](float delta) { return life > 0.0f ? delta / life : 0.0f; };

    p.pos = Vec2(posVar_.x * randomMinus1To1(), posVar_.y * randomMinus1To1());
    // Records where the emitter was at birth, for particlePositionInNode() and draw(). Grouped
    // particles need no origin.
    if (positionType_ == PositionType::Free) {
        p.origin = convertToWorldSpace(Vec2());
    } else if (positionType_ == PositionType::Relative) {
        p.origin = getPosition();
    }

    Color4F start(clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                  clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                  clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                  clamp01(startColor_.a + startColorVar_.a * randomMinus1To1()));
    Color4F end(clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                clamp01(endColor_.a + endColorVar_.a * randomMinus1To1()));
    p.color = start;
    p.deltaColor = Color4F(perLife(end.r - start.r), perLife(end.g - start.g),
                           perLife(end.b - start.b), perLife(end.a - start.a));

    const float startSize = std::max(0.0f, startSize_ + startSizeVar_ * randomMinus1To1());
    p.size = startSize;
    // The marker has to be tested before clamping, or -1 would turn into an end size of 0.
    if (endSize_ == kSizeSameAsStart) {
        p.deltaSize = 0.0f;
    } else {
        const float endSize = std::max(0.0f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = perLife(endSize - startSize);
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perLife(endSpin - startSpin);

    const float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegToRad;
    if (mode_ == EmitterMode::Gravity) {
        const float s = speed_ + speedVar_ * randomMinus1To1();
        p.dir = Vec2(std::cos(a), std::sin(a)) * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        // In this mode update() recomputes pos from angle and radius at the first step, so the
        // position variance set above has no visible effect.
        p.radius = startRadius;
        p.deltaRadius = perLife(endRadius - startRadius);
        p.angle = a;
        // Despite the field's name, the stored value is in radians per second.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1()) * kDegToRad;
    }
    particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
    if (active_ && emissionRate_ > 0.0f) {
        const float interval = 1.0f / emissionRate_;
        const size_t total = static_cast<size_t>(totalParticles_);
        // Emission time builds up only while there is room, so a full system doesn't save up a
        // burst. At 100 per second the interval is 0.01: a dt of 0.035 emits 3 particles and
        // carries about 0.005 over.
        if (particles_.size() < total) emitCounter_ += dt;
        while (particles_.size() < total && emitCounter_ > interval) {
            addParticle();
            emitCounter_ -= interval;
        }
        elapsed_ += dt;
        // The first test is essential, because the infinite marker -1 is below any elapsed time
        // and would stop the system at once.
        if (duration_ != kDurationInfinity && duration_ < elapsed_) stopSystem();
    }

    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // The last particle fills the gap, and i stays put because that particle hasn't been
            // stepped yet. Removal is cheap but changes the draw order.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        if (mode_ == EmitterMode::Gravity) {
            Vec2 radial;
            // A particle exactly on the emission point has no outward direction, so it gets
            // gravity alone; normalizing a zero vector is avoided.
            if (p.pos.x != 0.0f || p.pos.y != 0.0f) radial = p.pos.normalized();
            // The radial direction turned 90 degrees counterclockwise: (1, 0) becomes (0, 1). It
            // must be taken before radial is scaled on the next line.
            const Vec2 tangential = Vec2(-radial.y, radial.x) * p.tangentialAccel;
            radial *= p.radialAccel;
            // Velocity changes first, so the position step already uses the new velocity.
            p.dir += (radial + tangential + gravity_) * dt;
            p.pos += p.dir * dt;
        } else {
            p.angle += p.degreesPerSecond * dt;
            p.radius += p.deltaRadius * dt;
            // The minus signs put angle 0 on the left: radius 50 gives (-50, 0).
            p.pos = Vec2(-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius);
        }
        // Expired particles are removed before this point, so the end values aren't overshot. With
        // a life of 1 and dt 0.4, two steps cover 80% of the change and the third removes the
        // particle.
        p.color.r += p.deltaColor.r * dt;
        p.color.g += p.deltaColor.g * dt;
        p.color.b += p.deltaColor.b * dt;
        p.color.a += p.deltaColor.a * dt;
        p.size = std::max(0.0f, p.size + p.deltaSize * dt);
        p.rotation += p.deltaRotation * dt;
        ++i;
    }

    if (autoRemove_ && !active_ && particles_.empty() && getParent()) {
        // Removing may drop the last reference; keep this alive until the frame ends.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }
}

Vec2 ParticleSystem::particlePositionInNode(const Particle& p) const {
    switch (positionType_) {
        case PositionType::Free:
            // Only the origin is converted. If an unrotated, unscaled node has moved 10 to the
            // right since emission, the origin comes out at x -10 and the particle stays put in
            // the world. draw() repeats this calculation with one shared transform, so change both
            // together.
            return p.pos + convertToNodeSpace(p.origin);
        case PositionType::Relative:
            return p.pos + parentToNodeTransform().apply(p.origin);
        case PositionType::Grouped:
            break;
    }
    return p.pos;
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& toTarget) {
    if (particles_.empty()) return;
    // Loading is completed before the alpha and flip queries below.
    if (texture_ && texture_->isLoading()) texture_->finishLoad();
    // Premultiplied colours go with a pair that takes the source as it is; a pair that multiplies
    // the source by its alpha itself (SRC_ALPHA, common in designer files) needs straight ones,
    // or the alpha would count twice.
    const bool pm = (!texture_ || texture_->hasPremultipliedAlpha()) && blend_.src != blend::SRC_ALPHA;
    const bool flipV = texture_ && texture_->isFlippedVertically();
    const float vTop = flipV ? 1.0f : 0.0f, vBottom = flipV ? 0.0f : 1.0f;
    auto byte = [](float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255.0f)); };
    // One transform for all particles of a position type (see particlePositionInNode).
    AffineTransform toNode;
    if (positionType_ == PositionType::Free) toNode = worldToNodeTransform();
    if (positionType_ == PositionType::Relative) toNode = parentToNodeTransform();
    const bool offset = positionType_ != PositionType::Grouped;
    // A member rather than a local, so its capacity is reused from frame to frame.
    quads_.clear();
    quads_.reserve(particles_.size());
    for (const Particle& p : particles_) {
        const Vec2 c = offset ? p.pos + toNode.apply(p.origin) : p.pos;
        const float h = p.size * 0.5f;
        const float a = clamp01(p.color.a);
        // Red 1 with alpha 0.5 is sent as 128 and 128 when premultiplied, as 255 and 128 when
        // straight.
        const float k = pm ? a : 1.0f;
        const uint8_t r = byte(p.color.r * k), g = byte(p.color.g * k), b = byte(p.color.b * k);
        const uint8_t ab = byte(a);
        // Positive rotation turns clockwise on screen, as node rotation does.
        const float rad = -p.rotation * kDegToRad;
        const float cs = std::cos(rad), sn = std::sin(rad);
        // Rotates the corner about the particle's centre c, then maps it to the target, so the
        // node's own scale and rotation act on the quad as well.
        auto corner = [&](float x, float y, float u, float v) {
            const Vec2 local(c.x + x * cs - y * sn, c.y + x * sn + y * cs);
            const Vec2 t = toTarget.apply(local);
            return Vertex{t.x, t.y, r, g, b, ab, u, v};
        };
        Quad q;
        q.bl = corner(-h, -h, 0.0f, vBottom);
        q.br = corner(h, -h, 1.0f, vBottom);
        q.tl = corner(-h, h, 0.0f, vTop);
        q.tr = corner(h, h, 1.0f, vTop);
        quads_.push_back(q);
    }
    renderer.drawQuads(texture_.get(), blend_, quads_.data(), quads_.size());
}

void ParticleSystem::describe(NodeDescription& out) const {
    Node::describe(out);
    out.particleFile = fileName_;
    out.particleActive = active_;
    if (texture_) out.textureName = texture_->name();
}

}  // namespace engine
