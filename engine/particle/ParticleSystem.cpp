/*
 * Emits, moves and draws particles inside one node. While the node is in the running scene,
 * update() first ages the live particles, then turns elapsed time into new ones until the duration
 * runs out. draw() makes one quad per live particle. Stopping ends emission only; resetSystem() is
 * what starts it again.
 */
#include "engine/particle/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/VertexColor.h"
#include "engine/scene/NodeCreate.h"

namespace glanport {

namespace {

constexpr float kPi = 3.14159265358979f;

// The change per second that takes one colour to the other in exactly one life. The life must not
// be zero; emitParticle sees to that with its lower bound.
Color4F perSecond(const Color4F& from, const Color4F& to, float life) {
    return {(to.r - from.r) / life, (to.g - from.g) / life, (to.b - from.b) / life, (to.a - from.a) / life};
}

}  // namespace

ParticleSystem* ParticleSystem::create(int totalParticles) {
    return createInitializedWith<ParticleSystem>(
        [&](ParticleSystem* system) { return system->initWithTotalParticles(totalParticles); });
}

ParticleSystem::ParticleSystem() = default;

ParticleSystem::~ParticleSystem() {}

bool ParticleSystem::initWithTotalParticles(int totalParticles) {
    if (!Node::init()) {
        return false;
    }
    if (totalParticles < 1) {
        log(LogPriority::Error, "ParticleSystem", "create: %d particles refused", totalParticles);
        return false;
    }
    _totalParticles = totalParticles;
    // Room for the full count is reserved once, so emitting does not reallocate during play.
    _particles.reserve(static_cast<size_t>(totalParticles));
    return true;
}

void ParticleSystem::setTotalParticles(int totalParticles) {
    if (totalParticles < 1) {
        log(LogPriority::Warn, "ParticleSystem", "setTotalParticles: %d ignored", totalParticles);
        return;
    }
    _totalParticles = totalParticles;
    // Only shrinking resizes the list; growing it this way would add blank particles that were
    // never emitted.
    if (_particles.size() > static_cast<size_t>(totalParticles)) {
        _particles.resize(static_cast<size_t>(totalParticles));
    }
    _particles.reserve(static_cast<size_t>(totalParticles));
}

// This replaces the blend function to suit the texture's alpha, so a custom one must be set after
// the texture. No texture counts as premultiplied.
void ParticleSystem::setTexture(Texture2D* texture) {
    _texture.reset(texture);
    _blendFunc =
        (!_texture || _texture->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::straight();
}

void ParticleSystem::setLife(float seconds, float variance) {
    _life = seconds;
    _lifeVariance = variance;
}

void ParticleSystem::setSpeed(float pointsPerSecond, float variance) {
    _speed = pointsPerSecond;
    _speedVariance = variance;
}

void ParticleSystem::setAngle(float degrees, float variance) {
    _angle = degrees;
    _angleVariance = variance;
}

void ParticleSystem::setStartSize(float size, float variance) {
    _startSize = size;
    _startSizeVariance = variance;
}

void ParticleSystem::setSeed(uint32_t seed) {
    _seed = seed;
    _random.seed(seed);
}

void ParticleSystem::resetSystem() {
    _active = true;
    _elapsed = 0.0f;
    _emitCounter = 0.0f;
    _particles.clear();
    // Reseeding makes each restart replay the same sequence under unchanged settings and frame
    // steps.
    _random.seed(_seed);
}

void ParticleSystem::stopSystem() {
    _active = false;
    // Marks the whole duration as used up; elapsed time returns to zero only in resetSystem().
    _elapsed = _duration;
    _emitCounter = 0.0f;
}

void ParticleSystem::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void ParticleSystem::onExit() {
    unscheduleUpdate();
    Node::onExit();
}

// A zero variance takes no number from the generator, so switching a variance on or off shifts all
// later draws.
float ParticleSystem::vary(float value, float variance) {
    if (variance == 0.0f) {
        return value;
    }
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    return value + variance * unit(_random);
}

// The draws run in a fixed order: life, angle, speed, size. Changing that order changes the
// particles a given seed produces.
void ParticleSystem::emitParticle() {
    Particle particle;
    // A variance larger than the life could give zero or less; the lower bound keeps the divisions
    // below finite.
    particle.timeToLive = std::max(vary(_life, _lifeVariance), 0.0001f);
    const float radians = vary(_angle, _angleVariance) * kPi / 180.0f;
    const float speed = vary(_speed, _speedVariance);
    particle.velocity = Vec2(std::cos(radians) * speed, std::sin(radians) * speed);
    particle.color = _startColor;
    particle.colorPerSecond = perSecond(_startColor, _endColor, particle.timeToLive);
    particle.size = std::max(vary(_startSize, _startSizeVariance), 0.0f);
    // Based on the varied size, so each particle still reaches the common end size. From 4 to 0
    // over 2 seconds this is -2 per second.
    particle.sizePerSecond = (_endSize - particle.size) / particle.timeToLive;
    _particles.push_back(particle);
}

void ParticleSystem::advanceParticles(float dt) {
    for (size_t i = 0; i < _particles.size();) {
        Particle& p = _particles[i];
        p.timeToLive -= dt;
        if (p.timeToLive <= 0.0f) {
            // Order does not matter for additive or uniform particles, so the last one fills the gap.
            p = _particles.back();
            _particles.pop_back();
            // The index stays put, because the particle moved into this slot has not been advanced
            // yet.
            continue;
        }
        // Velocity changes before position, so gravity already acts within this step. From rest,
        // gravity -100 and a step of 0.1 give velocity -10 and a move of -1.
        p.velocity += _gravity * dt;
        p.position += p.velocity * dt;
        p.color = {p.color.r + p.colorPerSecond.r * dt, p.color.g + p.colorPerSecond.g * dt,
                   p.color.b + p.colorPerSecond.b * dt, p.color.a + p.colorPerSecond.a * dt};
        p.size = std::max(p.size + p.sizePerSecond * dt, 0.0f);
        ++i;
    }
}

void ParticleSystem::update(float dt) {
    // Written as a negation so that NaN is rejected along with zero and negative steps.
    if (!(dt > 0.0f)) {
        return;
    }
    // Ageing comes before emission: dead particles make room for new ones, and newborn ones are
    // first drawn at the emitter.
    advanceParticles(dt);
    if (!_active) {
        return;
    }
    if (_emissionRate > 0.0f) {
        // Fractions carry over between frames. At 10 per second, a step of 0.25 adds 2.5: two
        // particles are emitted and 0.5 is kept.
        _emitCounter += dt * _emissionRate;
        while (_emitCounter >= 1.0f && _particles.size() < static_cast<size_t>(_totalParticles)) {
            emitParticle();
            _emitCounter -= 1.0f;
        }
        // A full system drops the emissions it had no room for instead of bursting later.
        _emitCounter = std::min(_emitCounter, 1.0f);
    }
    _elapsed += dt;
    if (_duration != kDurationInfinity && _elapsed >= _duration) {
        stopSystem();
    }
}

void ParticleSystem::draw(Renderer& renderer, const AffineTransform& transform) {
    if (_particles.empty()) {
        return;
    }
    QuadDrawState state;
    // Texture name 0 is treated as no texture, so the plain colour program is used.
    const bool textured = _texture && _texture->getName() != 0;
    state.texture = textured ? _texture : nullptr;
    state.program = textured ? renderer.getTexturedProgram() : renderer.getColorProgram();
    state.blendSource = _blendFunc.source;
    state.blendDestination = _blendFunc.destination;
    const uint8_t nodeOpacity = getDisplayedOpacity();
    // Vertex colours must match the blend function in use, which may have been set separately from
    // the texture.
    const bool premultiplied = _blendFunc.source == GL_ONE;
    for (const Particle& p : _particles) {
        const float half = p.size * 0.5f;
        const Color3B color(unitToByte(p.color.r), unitToByte(p.color.g), unitToByte(p.color.b));
        const uint8_t opacity = multiplyBytes(unitToByte(p.color.a), nodeOpacity);
        const Color4B vertex = vertexColor(color, opacity, premultiplied);
        Quad quad;
        // Texture v runs downwards while y runs upwards, so the bottom corners take v = 1.
        quad.bottomLeft = {p.position.x - half, p.position.y - half, 0.0f, 1.0f, vertex};
        quad.bottomRight = {p.position.x + half, p.position.y - half, 1.0f, 1.0f, vertex};
        quad.topLeft = {p.position.x - half, p.position.y + half, 0.0f, 0.0f, vertex};
        quad.topRight = {p.position.x + half, p.position.y + half, 1.0f, 0.0f, vertex};
        renderer.addQuad(quad, transform, state);
    }
}

}  // namespace glanport
