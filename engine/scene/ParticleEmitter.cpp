/*
 * Emits, ages and draws short-lived coloured squares described by a dictionary of settings.
 * Creation reads the settings into config_, seeds the emitter's own random engine, finds a texture
 * and schedules update(). Each update() emits new particles at a steady rate, ends emission when
 * the duration is over, then moves the live particles through advance() and drops the expired
 * ones. emit() fixes a particle's random start values and rates of change, so advance() needs no
 * randomness. draw() turns the same list into one quad per particle, with premultiplied colour.
 */
#include "engine/scene/ParticleEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Dictionary.h"
#include "engine/base/Log.h"
#include "engine/base/String.h"
#include "engine/render/ProgramCache.h"
#include "engine/render/ProgramState.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Stage.h"
#include "engine/storage/FileSystem.h"
#include "engine/storage/PropertyList.h"

namespace engine {

namespace {

// Shared by the emitters, each taking one seed when it is initialised. After useFixedSeeds(7) the
// next three get 7, 8 and 9, so results repeat if the emitters are created in the same order.
bool fixedSeeds = false;
unsigned seedCount = 0;

unsigned nextSeed() {
    if (fixedSeeds)
        return seedCount++;
    std::random_device seed;
    return seed();
}

constexpr float kPi = 3.14159265358979f;

float radians(float degrees) {
    return degrees * kPi / 180;
}

// A finite number under `key` (or `fallback`).
float number(Dictionary* d, const std::string& key, float fallback = 0) {
    // A NaN or infinity let in here would spread through the particle arithmetic.
    double value = d->numberForKey(key, fallback);
    return std::isfinite(value) ? static_cast<float>(value) : fallback;
}

Color4F color(Dictionary* d, const std::string& prefix) {
    return {number(d, prefix + "Red"), number(d, prefix + "Green"), number(d, prefix + "Blue"),
            number(d, prefix + "Alpha")};
}

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// ZERO and ONE are tested on their own; the range test relies on the factors from SRC_COLOR to
// ONE_MINUS_DST_COLOR having consecutive values.
bool isBlendFactor(int value) {
    return value == BlendFunc::ZERO || value == BlendFunc::ONE ||
           (value >= static_cast<int>(BlendFunc::SRC_COLOR) &&
            value <= static_cast<int>(BlendFunc::ONE_MINUS_DST_COLOR));
}

// The folder part of `path` ("" when it has none).
std::string folderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    // "fx/fire/big.plist" gives "fx/fire".
    return slash == std::string::npos ? "" : path.substr(0, slash);
}

}  // namespace

ParticleEmitter* ParticleEmitter::create(const std::string& plistFile) {
    Dictionary* description = PropertyList::dictionaryFromFile(plistFile);  // logs a failure
    if (!description)
        return nullptr;
    // The resolved path supplies the folder in which loadTexture() looks first for the image.
    std::string fullPath = FileSystem::getInstance().fullPathForFilename(plistFile);
    return createWithDictionary(description, folderOf(fullPath));
}

void ParticleEmitter::useFixedSeeds(unsigned first) {
    fixedSeeds = true;
    seedCount = first;
}

void ParticleEmitter::useRandomSeeds() {
    fixedSeeds = false;
}

ParticleEmitter* ParticleEmitter::createWithDictionary(Dictionary* description,
                                                       const std::string& folder) {
    auto* emitter = new ParticleEmitter();
    if (!description || !emitter->initWithDictionary(description, folder)) {
        if (!description)
            logWarning("ParticleEmitter: no description");
        // Drops the reference held since new, which destroys the half-built emitter; on success
        // autorelease() takes that reference over instead.
        emitter->release();
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

// readConfig() has to come first, because the reserve, the emission rate and resetSystem() use
// config_.
bool ParticleEmitter::initWithDictionary(Dictionary* description, const std::string& folder) {
    if (!Node::init() || !readConfig(description))
        return false;
    random_.seed(nextSeed());
    loadTexture(description, folder);
    particles_.reserve(static_cast<size_t>(config_.maxParticles));
    // For example, 100 particles living 2 seconds give 50 per second, about as many as expire, so
    // the count settles near the maximum. A life of 0 gives rate 0, and update() then emits
    // nothing.
    emissionRate_ = config_.life > 0 ? static_cast<float>(config_.maxParticles) / config_.life : 0;
    resetSystem();
    scheduleUpdate();
    return true;
}

bool ParticleEmitter::readConfig(Dictionary* d) {
    double max = d->numberForKey("maxParticles", 0);
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too.
    if (!(max >= 1 && max <= kMaxParticles)) {
        logWarning("ParticleEmitter: maxParticles must be 1..%d (got %g)", kMaxParticles, max);
        return false;
    }
    Config& c = config_;
    c.maxParticles = static_cast<int>(max);
    // A negative duration, the default, means that emission goes on until stopSystem() is called.
    c.duration = number(d, "duration", -1);
    c.life = std::max(0.f, number(d, "particleLifespan"));
    c.lifeVar = number(d, "particleLifespanVariance");
    c.angle = number(d, "angle");
    c.angleVar = number(d, "angleVariance");
    c.speed = number(d, "speed");
    c.speedVar = number(d, "speedVariance");
    c.gravity = {number(d, "gravityx"), number(d, "gravityy")};
    c.radialAccel = number(d, "radialAcceleration");
    // Two spellings of the key are accepted: the longer one supplies the fallback for the shorter.
    // The tangential variance works the same way.
    c.radialAccelVar = number(d, "radialAccelVariance", number(d, "radialAccelerationVariance"));
    c.tangentialAccel = number(d, "tangentialAcceleration");
    c.tangentialAccelVar =
        number(d, "tangentialAccelVariance", number(d, "tangentialAccelerationVariance"));
    c.positionVar = {number(d, "sourcePositionVariancex"), number(d, "sourcePositionVariancey")};
    c.startColor = color(d, "startColor");
    c.startColorVar = color(d, "startColorVariance");
    c.endColor = color(d, "finishColor");
    c.endColorVar = color(d, "finishColorVariance");
    c.startSize = number(d, "startParticleSize");
    c.startSizeVar = number(d, "startParticleSizeVariance");
    c.endSize = number(d, "finishParticleSize");
    c.endSizeVar = number(d, "finishParticleSizeVariance");
    c.startSpin = number(d, "rotationStart");
    c.startSpinVar = number(d, "rotationStartVariance");
    c.endSpin = number(d, "rotationEnd");
    c.endSpinVar = number(d, "rotationEndVariance");
    // Anything but 1, a missing entry included, selects gravity mode.
    c.mode = number(d, "emitterType") == 1 ? Mode::Radius : Mode::Gravity;
    // Particles travel from the maximum radius to the minimum one, so the start values come from
    // the "max" keys and the end values from the "min" keys.
    c.startRadius = number(d, "maxRadius");
    c.startRadiusVar = number(d, "maxRadiusVariance");
    c.endRadius = number(d, "minRadius");
    c.endRadiusVar = number(d, "minRadiusVariance");
    c.rotatePerSecond = number(d, "rotatePerSecond");
    c.rotatePerSecondVar = number(d, "rotatePerSecondVariance");

    int src = static_cast<int>(number(d, "blendFuncSource", BlendFunc::SRC_ALPHA));
    int dst = static_cast<int>(number(d, "blendFuncDestination", BlendFunc::ONE_MINUS_SRC_ALPHA));
    // One unknown factor replaces both, so a default is not paired with an unrelated factor.
    if (!isBlendFactor(src) || !isBlendFactor(dst)) {
        logWarning("ParticleEmitter: unknown blend factors %d, %d; using the default", src, dst);
        src = BlendFunc::SRC_ALPHA, dst = BlendFunc::ONE_MINUS_SRC_ALPHA;
    }
    // Textures hold premultiplied colour: "times source alpha" is already done.
    if (src == static_cast<int>(BlendFunc::SRC_ALPHA))
        src = BlendFunc::ONE;
    blend_ = {static_cast<unsigned>(src), static_cast<unsigned>(dst)};
    return true;
}

// Looks in the description's folder first, then searches for the bare name; a name starting with
// '/' skips the folder step. A missing image does not fail the initialisation.
void ParticleEmitter::loadTexture(Dictionary* description, const std::string& folder) {
    String* name = description->stringForKey("textureFileName");
    FileSystem& files = FileSystem::getInstance();
    std::string path;
    if (name && !name->value().empty()) {
        if (!folder.empty() && name->value()[0] != '/')
            path = files.fullPathForFilename(folder + "/" + name->value());
        if (path.empty())
            path = files.fullPathForFilename(name->value());
    }
    Texture* texture = path.empty() ? nullptr : Stage::current().textureCache()->addImage(path);
    if (!texture) {
        logWarning("ParticleEmitter: texture %s not found; particles are plain squares",
                   name ? name->c_str() : "(none)");
    }
    setTexture(texture);
}

void ParticleEmitter::setTexture(Texture* texture) {
    texture_ = texture ? texture : Texture::blank();
}

// --- Running ------------------------------------------------------------------------------

void ParticleEmitter::stopSystem() {
    active_ = false;
    elapsed_ = config_.duration;
    emitCounter_ = 0;
}

void ParticleEmitter::resetSystem() {
    active_ = config_.maxParticles > 0;
    elapsed_ = 0;
    emitCounter_ = 0;
    particles_.clear();
}

void ParticleEmitter::onEnter() {
    Node::onEnter();
    scheduleUpdate();  // again, in case a cleanup took it away while off stage
}

// Draws from this emitter's own engine, so other emitters do not disturb its sequence. Adding or
// reordering calls in emit() changes the particles that a given seed produces.
float ParticleEmitter::random11() {
    return std::uniform_real_distribution<float>(-1.f, 1.f)(random_);
}

void ParticleEmitter::update(float dt) {
    if (active_ && emissionRate_ > 0) {
        float interval = 1 / emissionRate_;
        // An emitter that is full at the start of an update does not bank that time, which would
        // otherwise come out later as a burst.
        if (particles_.size() < static_cast<size_t>(config_.maxParticles))
            emitCounter_ += dt;
        // At 50 per second the interval is 0.02: a dt of 0.05 emits two particles and leaves about
        // 0.01 in the counter for the next update.
        while (particles_.size() < static_cast<size_t>(config_.maxParticles) &&
               emitCounter_ > interval) {
            emit();
            // Taken off even when emit() adds no particle, so the loop ends in that case too.
            emitCounter_ -= interval;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after the emission above, so a duration of 0 still lets one update emit.
        if (config_.duration >= 0 && elapsed_ >= config_.duration)
            stopSystem();
    }
    // Particles emitted above are already in the list and age by dt in this same update.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            advance(p, dt);
            ++i;
        } else {
            // Overwrites the expired particle with the last one instead of shifting the rest, so
            // the list order is not kept. The index stays put because the particle moved here has
            // not been aged yet.
            p = particles_.back();
            particles_.pop_back();
        }
    }
    // An active emitter can be empty between two particles, so emptiness alone is not enough. This
    // step comes last because removal may drop the last outside reference.
    if (!active_ && particles_.empty() && autoRemove_ && getParent()) {
        RefPtr<ParticleEmitter> self(this);  // dies after we are done with it
        removeFromParent();
    }
}

void ParticleEmitter::emit() {
    const Config& c = config_;
    Particle p;
    // A life of 2 with variance 0.5 gives 1.5 to 2.5 seconds. If the variance pushes it to 0 or
    // below, no particle is added; the rates below divide by this value.
    p.timeToLive = std::max(0.f, c.life + c.lifeVar * random11());
    if (p.timeToLive <= 0)
        return;
    // A free particle remembers the world point where it was born, so the emitter can move on
    // without dragging it along. Others keep a zero origin and follow the node.
    p.origin = positionType_ == PositionType::Free ? convertToWorldSpace(Vec2()) : Vec2();
    p.position = {c.positionVar.x * random11(), c.positionVar.y * random11()};

    auto vary = [this](const Color4F& base, const Color4F& var) {
        return Color4F{clamp01(base.r + var.r * random11()), clamp01(base.g + var.g * random11()),
                       clamp01(base.b + var.b * random11()), clamp01(base.a + var.a * random11())};
    };
    Color4F start = vary(c.startColor, c.startColorVar), end = vary(c.endColor, c.endColorVar);
    float t = p.timeToLive;
    p.color = start;
    // Change per second that reaches the end colour just as the life runs out: alpha from 1 to 0
    // over 2 seconds gives -0.5.
    p.deltaColor = {(end.r - start.r) / t, (end.g - start.g) / t, (end.b - start.b) / t,
                    (end.a - start.a) / t};

    p.size = std::max(0.f, c.startSize + c.startSizeVar * random11());
    // An end size of exactly -1 means "same as the start", which makes deltaSize 0.
    float endSize = c.endSize == -1 ? p.size : std::max(0.f, c.endSize + c.endSizeVar * random11());
    p.deltaSize = (endSize - p.size) / t;
    p.rotation = c.startSpin + c.startSpinVar * random11();
    p.deltaRotation = (c.endSpin + c.endSpinVar * random11() - p.rotation) / t;

    float angle = radians(c.angle + c.angleVar * random11());
    // Here the angle is the direction of flight: 90 degrees at speed 100 gives a velocity of about
    // (0, 100), straight up. In radius mode it is the starting place on the circle.
    if (c.mode == Mode::Gravity) {
        float speed = c.speed + c.speedVar * random11();
        p.velocity = Vec2(std::cos(angle), std::sin(angle)) * speed;
        p.radialAccel = c.radialAccel + c.radialAccelVar * random11();
        p.tangentialAccel = c.tangentialAccel + c.tangentialAccelVar * random11();
    } else {
        p.radius = c.startRadius + c.startRadiusVar * random11();
        p.deltaRadius = (c.endRadius + c.endRadiusVar * random11() - p.radius) / t;
        p.angle = angle;
        // Held in radians per second, the unit in which advance() adds it to p.angle.
        p.degreesPerSecond = radians(c.rotatePerSecond + c.rotatePerSecondVar * random11());
        // Angle and radius alone place the particle in this mode, replacing the random offset set
        // above.
        p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    particles_.push_back(p);
}

void ParticleEmitter::advance(Particle& p, float dt) const {
    if (config_.mode == Mode::Gravity) {
        float length = p.position.length();
        // A particle exactly at its origin has no outward direction. The zero vector avoids
        // dividing by 0 and leaves gravity as the one force in this step.
        Vec2 radial = length > 0 ? p.position / length : Vec2();
        // The radial direction turned a quarter counterclockwise: (1, 0) becomes (0, 1).
        Vec2 tangential(-radial.y, radial.x);
        Vec2 acceleration =
            radial * p.radialAccel + tangential * p.tangentialAccel + config_.gravity;
        // Velocity changes first, so the move below already uses the new speed.
        p.velocity += acceleration * dt;
        p.position += p.velocity * dt;
    } else {
        p.angle += p.degreesPerSecond * dt;
        p.radius += p.deltaRadius * dt;
        p.position = Vec2(std::cos(p.angle), std::sin(p.angle)) * p.radius;
    }
    // The last step can overshoot the end colour; clamping keeps the channels within 0..1, as the
    // conversion to bytes in draw() requires.
    p.color.r = clamp01(p.color.r + p.deltaColor.r * dt);
    p.color.g = clamp01(p.color.g + p.deltaColor.g * dt);
    p.color.b = clamp01(p.color.b + p.deltaColor.b * dt);
    p.color.a = clamp01(p.color.a + p.deltaColor.a * dt);
    p.size = std::max(0.f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
}

// --- Drawing ------------------------------------------------------------------------------

void ParticleEmitter::draw(Renderer* renderer, const AffineTransform& transform) {
    if (particles_.empty())
        return;
    ProgramState* state = ProgramState::forProgram(
        ProgramCache::getInstance().getProgram(ProgramCache::kSpriteProgram));
    bool free = positionType_ == PositionType::Free;
    // Free particles are kept in world coordinates, but `transform` expects local ones. Taking
    // them back to local space first cancels the node's own movement.
    AffineTransform worldToLocal = free ? worldToNodeTransform() : AffineTransform();
    float opacity = getDisplayedOpacity() / 255.f;
    for (const Particle& p : particles_) {
        Vec2 centre = free ? worldToLocal.apply(p.origin + p.position) : p.origin + p.position;
        // Applied right to left: turn the square about its centre, move it to its place, then
        // apply the node's transform. The emitter's scale therefore changes the size of the
        // particles as well, free ones included.
        AffineTransform place = transform.concat(AffineTransform::translation(centre.x, centre.y))
                                    .concat(AffineTransform::rotation(p.rotation));
        float h = p.size / 2;
        float a = p.color.a * opacity;
        // Colour is multiplied by alpha to suit the premultiplied blending, and 0.5 rounds to the
        // nearest byte. Red 0.8 at alpha 0.5 and full opacity gives 102, with an alpha byte of
        // 128.
        auto channel = [a](float value) { return static_cast<uint8_t>(value * a * 255 + 0.5f); };
        uint8_t r = channel(p.color.r), g = channel(p.color.g), b = channel(p.color.b);
        auto alpha = static_cast<uint8_t>(a * 255 + 0.5f);
        auto corner = [&](float x, float y, float u, float v) {
            Vec2 q = place.apply(Vec2(x, y));
            return Vertex{q.x, q.y, r, g, b, alpha, u, v};
        };
        // Corners go lower left, lower right, upper left, upper right. v is 1 at the bottom and 0
        // at the top, opposite to y.
        Quad quad{corner(-h, -h, 0, 1), corner(h, -h, 1, 1), corner(-h, h, 0, 0),
                  corner(h, h, 1, 0)};
        renderer->addQuad(quad, texture_.get(), state, blend_);
    }
}

}  // namespace engine
