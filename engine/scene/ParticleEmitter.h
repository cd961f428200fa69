#pragma once

#include <random>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Color.h"
#include "engine/render/BlendFunc.h"
#include "engine/scene/Node.h"

namespace engine {

class Dictionary;
class Texture;

// A particle system read from a particle property list.
//
// Keys read (missing numbers count as 0):
//   maxParticles (> 0, at most kMaxParticles), duration (seconds, -1 = endless),
//   particleLifespan(+Variance), angle(+Variance) (degrees, 0 = right,
//   counter-clockwise), speed(+Variance), sourcePositionVariancex/y,
//   startColorRed/Green/Blue/Alpha, startColorVariance..., finishColor...,
//   finishColorVariance... (0..1), startParticleSize(+Variance),
//   finishParticleSize(+Variance) (-1 = keep the start size),
//   rotationStart/End(+Variance) (degrees, clockwise), emitterType (0 gravity,
//   1 radius), textureFileName (looked up beside the property list first, then
//   through the asset search paths), blendFuncSource/blendFuncDestination (GL
//   enum values; SRC_ALPHA becomes ONE because textures are premultiplied).
//   Gravity mode: gravityx/y (points/s², y up), radialAcceleration(+Variance),
//   tangentialAcceleration(+Variance) ("radialAccelVariance" and
//   "tangentialAccelVariance" are read too). Radius mode: maxRadius(+Variance)
//   (start radius), minRadius(+Variance) (end radius), rotatePerSecond(+Variance)
//   (degrees/s).
// The emission rate is maxParticles / particleLifespan per second.
//
// Particles live in the emitter's parent's world: with the Free position type
// (default) a particle stays where it was emitted when the emitter moves; with
// Relative it follows the emitter. All particles are drawn with one texture and
// one blend function, in one draw call. The system runs while the node is on
// stage.
// Ownership: retains its texture.
class ParticleEmitter : public Node {
  public:
    enum class PositionType { Free, Relative };
    enum class Mode { Gravity = 0, Radius = 1 };
    static constexpr int kMaxParticles = 10000;

    // A system from the property list `plistFile`; null with a log line when the
    // file is missing, malformed or not a particle description.
    static ParticleEmitter* create(const std::string& plistFile);
    // A system from an already read description; textures are looked up in
    // `folder` first (an asset-relative or absolute folder, may be "").
    static ParticleEmitter* createWithDictionary(Dictionary* description,
                                                 const std::string& folder = "");

    // Seeds every emitter created from now on from a count starting at `first`,
    // so runs that play the same frames (headless) draw the same particles;
    // `useRandomSeeds` goes back to a fresh random seed for each emitter.
    static void useFixedSeeds(unsigned first);
    static void useRandomSeeds();

    // Stops emitting; the living particles play out.
    void stopSystem();
    // Removes every particle and starts emitting again from the beginning.
    void resetSystem();
    // True while emitting (false after the duration, stopSystem or a failed start).
    bool isActive() const { return active_; }
    // When on, the emitter removes itself from its parent once it has stopped and
    // its last particle has died.
    void setAutoRemoveOnFinish(bool autoRemove) { autoRemove_ = autoRemove; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    PositionType getPositionType() const { return positionType_; }

    size_t getParticleCount() const { return particles_.size(); }
    int getTotalParticles() const { return config_.maxParticles; }
    float getDuration() const { return config_.duration; }
    // Particles per second.
    float getEmissionRate() const { return emissionRate_; }
    Mode getEmitterMode() const { return config_.mode; }
    Texture* getTexture() const { return texture_.get(); }
    void setTexture(Texture* texture);
    const BlendFunc& getBlendFunc() const { return blend_; }
    void setBlendFunc(const BlendFunc& blend) { blend_ = blend; }

    void onEnter() override;
    void update(float dt) override;
    void draw(Renderer* renderer, const AffineTransform& transform) override;

    ParticleEmitter() = default;

  private:
    struct Config {
        int maxParticles = 0;
        float duration = -1;
        float life = 0, lifeVar = 0;
        float angle = 0, angleVar = 0;
        float speed = 0, speedVar = 0;
        Vec2 gravity;
        float radialAccel = 0, radialAccelVar = 0;
        float tangentialAccel = 0, tangentialAccelVar = 0;
        Vec2 positionVar;
        Color4F startColor{0, 0, 0, 0}, startColorVar{0, 0, 0, 0};
        Color4F endColor{0, 0, 0, 0}, endColorVar{0, 0, 0, 0};
        float startSize = 0, startSizeVar = 0, endSize = 0, endSizeVar = 0;
        float startSpin = 0, startSpinVar = 0, endSpin = 0, endSpinVar = 0;
        Mode mode = Mode::Gravity;
        float startRadius = 0, startRadiusVar = 0, endRadius = 0, endRadiusVar = 0;
        float rotatePerSecond = 0, rotatePerSecondVar = 0;
    };
    struct Particle {
        Vec2 position;  // from `origin`, in points
        Vec2 origin;    // the emission point: world (Free) or local (Relative)
        Color4F color, deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        Vec2 velocity;  // gravity mode
        float radialAccel = 0, tangentialAccel = 0;
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radius mode
    };

    bool initWithDictionary(Dictionary* description, const std::string& folder);
    bool readConfig(Dictionary* description);
    void loadTexture(Dictionary* description, const std::string& folder);
    // -1..1, uniformly.
    float random11();
    void emit();
    void advance(Particle& particle, float dt) const;

    Config config_;
    float emissionRate_ = 0;
    float emitCounter_ = 0;
    float elapsed_ = 0;
    bool active_ = false;
    bool autoRemove_ = false;
    PositionType positionType_ = PositionType::Free;
    std::vector<Particle> particles_;
    RefPtr<Texture> texture_;
    BlendFunc blend_ = BlendFunc::ALPHA_PREMULTIPLIED;
    std::minstd_rand random_;
};

}  // namespace engine
