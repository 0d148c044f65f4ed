#pragma once
// Particle systems made from particle property-list files (the common designer format: every
// value read as text).

#include <string>
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/renderer.h"

namespace engine {

class PlistValue;
class Texture2D;

// Emits particles at a rate of maxParticles / lifespan while active, steps them every frame (its
// own scheduled update, from the frame after it enters the running scene) and draws them as
// textured quads in one batch. Particle positions are in the node's space, so position, scale,
// scaleX and rotation of the node (and its parents) apply when drawn. Randomness comes from
// engine::random32(), so a seeded test sees the same particles every run.
// A missing or broken file gives an empty, inactive system (one log line, events Missing once per
// name): it draws nothing and never crashes.
class ParticleSystem : public Node {
public:
    enum class EmitterMode { Gravity = 0, Radius = 1 };
    // Free: particles stay where they were emitted in the world. Relative: they stay in the
    // parent's space (the parent moving carries them). Grouped: they move with the system.
    enum class PositionType { Free, Relative, Grouped };
    static constexpr float kDurationInfinity = -1.0f;
    // As finishParticleSize: the end size equals the start size.
    static constexpr float kSizeSameAsStart = -1.0f;
    // Larger maxParticles values in a file are cut to this (with a log line).
    static constexpr int kMaxParticlesLimit = 20000;

    // One particle, in the node's space (relative to the emission point for Free / Relative).
    struct Particle {
        Vec2 pos;
        Vec2 origin;  // Free: world point of the node's origin at emission; Relative: parent point
        Color4F color;
        Color4F deltaColor;
        float size = 0.0f, deltaSize = 0.0f;
        float rotation = 0.0f, deltaRotation = 0.0f;
        float timeToLive = 0.0f;
        Vec2 dir;  // gravity mode: velocity
        float radialAccel = 0.0f, tangentialAccel = 0.0f;
        float angle = 0.0f, degreesPerSecond = 0.0f;  // radius mode (radians, radians/s)
        float radius = 0.0f, deltaRadius = 0.0f;
    };

    // From a particle file by bare asset name (e.g. "star.plist") or path. Never null: a missing
    // or broken file gives an empty, inactive system. Starts active. The node's position comes
    // from the file's sourcePosition (the game sets its own afterwards). Autoreleased.
    static ParticleSystem* create(const std::string& plistFile);
    // From an already read dictionary; `name` is what describe() reports. Autoreleased.
    static ParticleSystem* createWithDictionary(const PlistValue& dict, const std::string& name);

    // No new emission; living particles finish their lives.
    void stopSystem();
    // Kills every living particle at once and starts emitting again from elapsed 0.
    void resetSystem();
    // Emitting (false after stopSystem, after a finite duration ran out, or for a broken file).
    bool isActive() const { return active_; }
    // Active, or still showing living particles.
    bool isRunningSystem() const { return active_ || !particles_.empty(); }

    // Living particles.
    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return totalParticles_; }
    const std::vector<Particle>& getParticles() const { return particles_; }
    // Where a particle is drawn, in the node's space (applies the position type).
    Vec2 particlePositionInNode(const Particle& p) const;

    // Off by default. On: once the system is inactive and has no particles left it removes
    // itself from its parent (it lives on until the end of that frame).
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }

    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }
    EmitterMode getEmitterMode() const { return mode_; }

    // Sizes in node units; they apply to particles emitted from now on.
    void setStartSize(float size) { startSize_ = size; }
    float getStartSize() const { return startSize_; }
    void setStartSizeVar(float var) { startSizeVar_ = var; }
    float getStartSizeVar() const { return startSizeVar_; }
    // kSizeSameAsStart keeps each particle at its start size.
    void setEndSize(float size) { endSize_ = size; }
    float getEndSize() const { return endSize_; }
    void setEndSizeVar(float var) { endSizeVar_ = var; }
    float getEndSizeVar() const { return endSizeVar_; }
    // Gravity mode: initial speed (units/s) of particles emitted from now on.
    void setSpeed(float speed) { speed_ = speed; }
    float getSpeed() const { return speed_; }
    void setSpeedVar(float var) { speedVar_ = var; }
    float getSpeedVar() const { return speedVar_; }
    void setGravity(const Vec2& g) { gravity_ = g; }
    const Vec2& getGravity() const { return gravity_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float getAngle() const { return angle_; }
    void setAngleVar(float degrees) { angleVar_ = degrees; }
    float getAngleVar() const { return angleVar_; }
    void setLife(float seconds) { life_ = seconds; }
    float getLife() const { return life_; }
    void setLifeVar(float seconds) { lifeVar_ = seconds; }
    float getLifeVar() const { return lifeVar_; }
    // Area around the origin particles are emitted from (+- var on each axis).
    void setPosVar(const Vec2& var) { posVar_ = var; }
    const Vec2& getPosVar() const { return posVar_; }
    // Particles per second; the file gives maxParticles / lifespan.
    void setEmissionRate(float rate) { emissionRate_ = rate; }
    float getEmissionRate() const { return emissionRate_; }
    // Seconds of emission after a reset; kDurationInfinity for no end.
    void setDuration(float seconds) { duration_ = seconds; }
    float getDuration() const { return duration_; }

    // The picture of every particle (retained); null draws plain-colour squares.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return texture_.get(); }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }
    const BlendFunc& getBlendFunc() const { return blend_; }
    // The name the system was made from.
    const std::string& getFileName() const { return fileName_; }

    // One frame: emission, then every particle moves and ages by dt.
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& toTarget) override;
    void describe(NodeDescription& out) const override;

protected:
    ParticleSystem() = default;
    ~ParticleSystem() override;
    bool initEmpty(const std::string& name);
    bool initWithDictionary(const PlistValue& dict, const std::string& name);
    void addParticle();

    std::string fileName_;
    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    int totalParticles_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
    float elapsed_ = 0.0f;
    float emitCounter_ = 0.0f;
    float emissionRate_ = 0.0f;
    float duration_ = kDurationInfinity;
    PositionType positionType_ = PositionType::Free;
    EmitterMode mode_ = EmitterMode::Gravity;

    float life_ = 0.0f, lifeVar_ = 0.0f;
    float angle_ = 0.0f, angleVar_ = 0.0f;
    Vec2 posVar_;
    float startSize_ = 0.0f, startSizeVar_ = 0.0f, endSize_ = 0.0f, endSizeVar_ = 0.0f;
    Color4F startColor_, startColorVar_{0, 0, 0, 0}, endColor_, endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0.0f, startSpinVar_ = 0.0f, endSpin_ = 0.0f, endSpinVar_ = 0.0f;
    // gravity mode
    Vec2 gravity_;
    float speed_ = 0.0f, speedVar_ = 0.0f;
    float radialAccel_ = 0.0f, radialAccelVar_ = 0.0f;
    float tangentialAccel_ = 0.0f, tangentialAccelVar_ = 0.0f;
    // radius mode
    float startRadius_ = 0.0f, startRadiusVar_ = 0.0f, endRadius_ = 0.0f, endRadiusVar_ = 0.0f;
    float rotatePerSecond_ = 0.0f, rotatePerSecondVar_ = 0.0f;

    RefPtr<Texture2D> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
