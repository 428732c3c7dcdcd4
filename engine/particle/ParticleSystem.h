#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "engine/base/Color.h"
#include "engine/base/RetainPtr.h"
#include "engine/renderer/BlendFunc.h"
#include "engine/scene/Node.h"

namespace glanport {

class Texture2D;

// An emitter of textured squares. Each particle is born at the emitter (in the node's own space, so
// particles move with the node), flies off at an angle and speed, falls with gravity and changes colour
// and size from their start to their end values over its life. All randomness comes from one generator
// seeded by setSeed(), so the same settings give the same particles.
class ParticleSystem : public Node {
public:
    static constexpr float kDurationInfinity = -1.0f;

    // At most totalParticles live at once; null (logged) for a count below 1.
    static ParticleSystem* create(int totalParticles);
    ParticleSystem();
    bool initWithTotalParticles(int totalParticles);

    // Without a texture the particles are solid squares. Retained.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    void setBlendFunc(const BlendFunc& blend) { _blendFunc = blend; }
    const BlendFunc& getBlendFunc() const { return _blendFunc; }

    // Seconds of emission; kDurationInfinity emits until stopSystem().
    void setDuration(float seconds) { _duration = seconds; }
    float getDuration() const { return _duration; }
    // Particles per second.
    void setEmissionRate(float rate) { _emissionRate = rate; }
    float getEmissionRate() const { return _emissionRate; }
    void setLife(float seconds, float variance = 0.0f);
    float getLife() const { return _life; }
    float getLifeVariance() const { return _lifeVariance; }
    void setSpeed(float pointsPerSecond, float variance = 0.0f);
    float getSpeed() const { return _speed; }
    float getSpeedVariance() const { return _speedVariance; }
    // Degrees, counter-clockwise from the positive x axis.
    void setAngle(float degrees, float variance = 0.0f);
    float getAngle() const { return _angle; }
    float getAngleVariance() const { return _angleVariance; }
    void setGravity(const Vec2& gravity) { _gravity = gravity; }
    const Vec2& getGravity() const { return _gravity; }
    void setStartColor(const Color4F& color) { _startColor = color; }
    const Color4F& getStartColor() const { return _startColor; }
    void setEndColor(const Color4F& color) { _endColor = color; }
    const Color4F& getEndColor() const { return _endColor; }
    void setStartSize(float size, float variance = 0.0f);
    float getStartSize() const { return _startSize; }
    float getStartSizeVariance() const { return _startSizeVariance; }
    void setEndSize(float size) { _endSize = size; }
    float getEndSize() const { return _endSize; }
    void setSeed(uint32_t seed);
    uint32_t getSeed() const { return _seed; }

    // Starts emitting from the beginning: live particles are dropped, time and randomness start over.
    void resetSystem();
    // No new particles; the live ones finish their lives.
    void stopSystem();
    bool isActive() const { return _active; }
    size_t getParticleCount() const { return _particles.size(); }
    int getTotalParticles() const { return _totalParticles; }
    // Below 1 is refused (logged); the particles beyond a smaller count are dropped.
    void setTotalParticles(int totalParticles);

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void draw(Renderer& renderer, const AffineTransform& transform) override;

protected:
    ~ParticleSystem() override;

private:
    struct Particle {
        Vec2 position;
        Vec2 velocity;
        Color4F color;
        Color4F colorPerSecond;
        float size = 0.0f;
        float sizePerSecond = 0.0f;
        float timeToLive = 0.0f;
    };

    // value + variance * a uniform draw from [-1, 1].
    float vary(float value, float variance);
    void emitParticle();
    void advanceParticles(float dt);

    RetainPtr<Texture2D> _texture;
    BlendFunc _blendFunc;
    int _totalParticles = 0;
    float _duration = kDurationInfinity;
    float _emissionRate = 10.0f;
    float _life = 1.0f;
    float _lifeVariance = 0.0f;
    float _speed = 0.0f;
    float _speedVariance = 0.0f;
    float _angle = 90.0f;
    float _angleVariance = 0.0f;
    Vec2 _gravity;
    Color4F _startColor;
    Color4F _endColor;
    float _startSize = 4.0f;
    float _startSizeVariance = 0.0f;
    float _endSize = 4.0f;
    uint32_t _seed = 1;
    std::mt19937 _random{1};

    std::vector<Particle> _particles;
    bool _active = true;
    float _elapsed = 0.0f;
    float _emitCounter = 0.0f;
};

}  // namespace glanport
