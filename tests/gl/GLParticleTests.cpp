/*
 * Runs a seeded particle system for a set number of frames and judges it by its live particle
 * count and by the pixels that are no longer black. The fixture sets up a moderate upward spray
 * from the middle of the window, and a test changes the settings it cares about before the first
 * frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/particle/ParticleSystem.h"
#include "tests/gl/SceneGLTestFixture.h"

using namespace glanport;
using namespace glanport::test;

namespace {

class GLParticles : public SceneGLTest {
protected:
    void SetUp() override {
        SceneGLTest::SetUp();
        _scene = runNewScene();
        _system = ParticleSystem::create(100);
        ASSERT_NE(_system, nullptr);
        _system->setPosition(32, 32);
        _system->setEmissionRate(20);
        // A particle lives 0.8 to 1.2 s. The waiting times in the tests are chosen from the longer
        // value.
        _system->setLife(1.0f, 0.2f);
        _system->setSpeed(20, 10);
        _system->setAngle(90, 60);
        _system->setStartSize(3);
        _system->setEndSize(1);
        _system->setStartColor(Color4F(1, 1, 1, 1));
        _system->setEndColor(Color4F(1, 0, 0, 1));
        // A fixed seed makes each run draw the same particles, so the pixel checks give the same
        // result every time.
        _system->setSeed(7);
        _scene->addChild(_system);
    }

    void runSeconds(float seconds) {
        // Adding a half rounds to the nearest frame; a product just under 18 would otherwise be
        // cut to 17.
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f + 0.5f); ++frame) {
            stepFrame();
        }
    }

    Scene* _scene = nullptr;
    ParticleSystem* _system = nullptr;
};

TEST_F(GLParticles, EmitsAtItsRateAndDrawsItsParticles) {
    runSeconds(0.5f);
    // 20 per second for half a second makes 10, and none has died yet; one either way allows for a
    // partly elapsed interval.
    EXPECT_NEAR(static_cast<double>(_system->getParticleCount()), 10.0, 1.0);
    EXPECT_TRUE(_system->isActive());
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_GT(countOtherThan(pixels, 0, 0, kSize, kSize, kBlack), 20);
    // Launched upwards within 60 degrees of vertical and not yet pulled down: nothing well below.
    EXPECT_EQ(countOtherThan(pixels, 0, 0, kSize, 28, kBlack), 0);
}

TEST_F(GLParticles, NeverHoldsMoreThanItsTotal) {
    // Asks for about 500 particles in half a second with a life too long for any to die, so the
    // count has to stop exactly at the 100 given to create().
    _system->setEmissionRate(1000);
    _system->setLife(10);
    runSeconds(0.5f);
    EXPECT_EQ(_system->getParticleCount(), 100u);
}

TEST_F(GLParticles, StopsEmittingAfterItsDurationAndEmptiesWhenTheLastParticleDies) {
    _system->setDuration(0.25f);
    runSeconds(0.3f);
    EXPECT_FALSE(_system->isActive());
    const size_t emitted = _system->getParticleCount();
    EXPECT_GT(emitted, 0u);
    runSeconds(0.2f);
    EXPECT_LE(_system->getParticleCount(), emitted);
    // Now 1.6 s in all. The last particle started at about 0.25 s and lives 1.2 s at most, so all
    // are gone by about 1.45 s.
    runSeconds(1.1f);
    EXPECT_EQ(_system->getParticleCount(), 0u);
    EXPECT_EQ(countOtherThan(drawAndRead(), 0, 0, kSize, kSize, kBlack), 0);
}

TEST_F(GLParticles, GravityPullsParticlesDown) {
    _system->setSpeed(0);
    _system->setGravity(Vec2(0, -60));
    // The oldest particle falls about 0.5 * 60 * 0.9 * 0.9 = 24 points, from 32 to about 8, and is
    // still inside the window.
    runSeconds(0.9f);
    const std::vector<uint8_t> pixels = drawAndRead();
    EXPECT_GT(countOtherThan(pixels, 0, 0, kSize, 31, kBlack), 0);
    EXPECT_EQ(countOtherThan(pixels, 0, 35, kSize, kSize, kBlack), 0);
}

TEST_F(GLParticles, ResetSystemRestartsAStoppedSystemAndReplaysTheSameParticles) {
    stepFrame();  // the scene enters, so both runs below see the same number of steps
    _system->resetSystem();
    runSeconds(0.5f);
    const std::vector<uint8_t> first = drawAndRead();
    _system->stopSystem();
    // Longer than the longest life, so the system is empty before it starts again.
    runSeconds(1.5f);
    EXPECT_EQ(_system->getParticleCount(), 0u);
    _system->resetSystem();
    EXPECT_TRUE(_system->isActive());
    runSeconds(0.5f);
    // Equal byte for byte only if resetSystem also starts the random sequence over from the seed.
    EXPECT_EQ(drawAndRead(), first);
}

TEST_F(GLParticles, ACountBelowOneIsRefused) {
    EXPECT_EQ(ParticleSystem::create(0), nullptr);
}

}  // namespace
