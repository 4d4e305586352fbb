/*
 * Checks particle emission from the configuration text to the drawn pixels. Most tests fill in a
 * configuration, give it to a system together with a random source, start the system and step time
 * by hand, so that counts and positions can be worked out beforehand. A fixed source picks the
 * middle or an end of each variance, while a seeded one keeps the emission runs repeatable. Only
 * the last test renders, so the others pass no texture.
 */
#include "platform/display/ParticleSystem.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

#include "platform/core/Random.h"
#include "platform/display/ParticleConfig.h"
#include "platform/display/Stage.h"
#include "platform/tween/AnimationClock.h"

#include "RenderFixture.h"

using namespace platform;

namespace {

// Always the same draw: 0.5 takes every value without its variance, 0 and almost 1 its two ends.
class FixedRandom final : public Random {
public:
    explicit FixedRandom(double value) : value(value) {}
    double next() override { return value; }
    double value;
};

// The tests count on a rate of maxParticles over lifespan: 10 places and 1 s give ten births a
// second. The remaining fields keep their defaults.
ParticleConfig steady(int maxParticles, float lifespan) {
    ParticleConfig c;
    c.maxParticles = maxParticles;
    c.lifespan = lifespan;
    return c;
}

TEST(ParticleConfig, ReadsAParticleFileWhateverTheCaseOfItsNames) {
    auto config = ParticleConfig::parse(R"(<?xml version="1.0"?>
<particleEmitterConfig>
  <texture name="star.png"/>
  <sourcePositionVariance x="12" y="6"/>
  <speed value="220"/> <speedVariance value="80"/>
  <particleLifeSpan value="0.9"/> <particleLifespanVariance value="0.3"/>
  <angle value="90"/> <gravity x="0" y="-400"/>
  <startColor red="1" green="0.85" blue="0.35" alpha="1"/>
  <finishColorVariance red="0.1" green="0" blue="0" alpha="0.2"/>
  <maxParticles value="70"/>
  <startParticleSize value="28"/> <FinishParticleSizeVariance value="4"/>
  <emitterType value="1"/> <maxRadius value="8"/> <minRadius value="140"/> <rotatePerSecond value="120"/>
  <duration value="-1"/> <rotationEnd value="180"/>
  <blendFuncSource value="770"/> <blendFuncDestination value="1"/>
</particleEmitterConfig>)");
    // Stops the test here on a failed parse, since the lines below dereference the result.
    ASSERT_TRUE(config);
    EXPECT_EQ(config->textureName, "star.png");
    EXPECT_FLOAT_EQ(config->sourceVarianceX, 12.0f);
    EXPECT_FLOAT_EQ(config->speedVariance, 80.0f);
    EXPECT_FLOAT_EQ(config->lifespan, 0.9f);
    EXPECT_FLOAT_EQ(config->lifespanVariance, 0.3f);
    EXPECT_FLOAT_EQ(config->gravityY, -400.0f);
    EXPECT_FLOAT_EQ(config->startColor.green, 0.85f);
    EXPECT_FLOAT_EQ(config->finishColorVariance.alpha, 0.2f);
    EXPECT_FLOAT_EQ(config->finishColor.alpha, 1.0f);  // absent: the default
    EXPECT_EQ(config->maxParticles, 70);
    EXPECT_FLOAT_EQ(config->finishSizeVariance, 4.0f);
    EXPECT_EQ(config->emitterType, EmitterType::Radial);
    EXPECT_FLOAT_EQ(config->minRadius, 140.0f);
    EXPECT_FLOAT_EQ(config->rotationEnd, 180.0f);
    EXPECT_EQ(config->blendMode(), BlendMode::Add);

    ParticleConfig normal;
    normal.blendFuncSource = 770;
    normal.blendFuncDestination = 771;
    EXPECT_EQ(normal.blendMode(), BlendMode::Normal);

    // A well-formed file with another root and a root that is never closed both give an empty
    // result.
    EXPECT_FALSE(ParticleConfig::parse("<textureAtlas/>"));
    EXPECT_FALSE(ParticleConfig::parse("<particleEmitterConfig>"));
}

TEST(ParticleSystem, EmitsAtItsRateForTheEmissionTimeThenCompletesWhenTheLastDies) {
    SeededRandom random(7);
    ParticleSystem system(steady(10, 1.0f), nullptr, random);  // ten a second, each living 1 s
    int completes = 0;
    system.onComplete.add([&] { ++completes; });
    system.start(0.5);
    double time = 0.0;
    auto run = [&](double until) {
        // The small margin absorbs rounding in the summed time, which could otherwise add a step.
        // Time carries on from one call to the next.
        while (time < until - 1e-9) {
            system.advanceTime(0.05);
            time += 0.05;
        }
    };
    run(0.5);
    // Ten a second for 0.5 s makes five, or six if births at both ends of the span count.
    EXPECT_GE(system.numParticles(), 5);
    EXPECT_LE(system.numParticles(), 6);
    EXPECT_FALSE(system.isEmitting());
    const int emitted = system.numParticles();
    run(0.9);
    EXPECT_EQ(system.numParticles(), emitted);  // none born after the emission time, none dead yet
    // At 1.3 s the earliest particles have lived their second, but those born near 0.5 s last
    // until about 1.5 s, so complete must still wait.
    run(1.3);
    EXPECT_EQ(completes, 0);
    EXPECT_GT(system.numParticles(), 0);
    run(1.6);
    EXPECT_EQ(system.numParticles(), 0);
    EXPECT_EQ(completes, 1);
    run(3.0);
    EXPECT_EQ(completes, 1);
}

TEST(ParticleSystem, ThePoolIsMaxParticlesAndStopEndsTheEmission) {
    // Five a second that live 1.9 s would need ten places; the pool has five.
    FixedRandom random(0.999);
    ParticleConfig c = steady(5, 1.0f);
    // A draw of 0.999 lies 0.998 of the way to the upper end, so each life is 1 + 0.9 * 0.998,
    // about 1.9 s.
    c.lifespanVariance = 0.9f;
    ParticleSystem system(c, nullptr, random);
    system.start();  // no duration in the config: until stopped
    // Five seconds cover more than two lifetimes, so places are freed and filled again while the
    // count stays at the cap.
    for (int i = 0; i < 300; ++i) system.advanceTime(1.0 / 60.0);
    EXPECT_EQ(system.numParticles(), 5);
    EXPECT_EQ(system.capacity(), 5);
    EXPECT_TRUE(system.isEmitting());
    // A plain stop leaves the living particles in place; passing true clears them at once.
    system.stop();
    EXPECT_EQ(system.numParticles(), 5);
    system.stop(true);
    EXPECT_EQ(system.numParticles(), 0);
}

TEST(ParticleSystem, CompleteMayStopAndRemoveTheSystemWhichThenRunsAgain) {
    SeededRandom random(3);
    AnimationClock clock;
    auto system = std::make_shared<ParticleSystem>(steady(4, 0.2f), nullptr, random);
    int completes = 0;
    // As the game does: at complete the system leaves the clock, so it can start again later.
    system->onComplete.add([&] {
        // The callback runs while the clock is advancing, so both stop and remove must work from
        // inside that step. It captures the shared pointer by reference, so the system does not
        // end up owning itself.
        ++completes;
        system->stop();
        clock.remove(system.get());
    });
    for (int round = 1; round <= 2; ++round) {
        // The callback took the system off the clock, so each round has to add it again.
        clock.add(system);
        system->start(0.1);
        // One second is ample: 0.1 s of emission and 0.2 s of life are over by about 0.3 s.
        for (int i = 0; i < 60; ++i) clock.advanceTime(1.0 / 60.0);
        EXPECT_EQ(completes, round);
        EXPECT_FALSE(clock.contains(system.get()));
    }
}

struct MotionCase {
    const char* name;
    EmitterType type;
    double random;
    // Absolute positions, with the emitter at (200, 100). At draw 0 the particle starts 10 to the
    // left and heads straight up: x is 190 and y is 100 - 100 + 25 = 25. The radial one ends 40
    // above the emitter, at y 60.
    float expectX, expectY;  // after one second
};

class ParticleMotion : public ::testing::TestWithParam<MotionCase> {};

TEST_P(ParticleMotion, OneParticleMovesAsItsEmitterDescribes) {
    const MotionCase& m = GetParam();
    FixedRandom random(m.random);
    // With a single place and a life of 4 s, index 0 is the same particle throughout the measured
    // second.
    ParticleConfig c = steady(1, 4.0f);
    c.emitterType = m.type;
    c.speed = 100.0f;
    c.gravityY = 50.0f;
    c.sourceVarianceX = 10.0f;
    c.angleVariance = 90.0f;
    c.maxRadius = 50.0f;
    c.minRadius = 10.0f;
    c.rotatePerSecond = 90.0f;
    ParticleSystem system(c, nullptr, random);
    system.setEmitterX(200.0f);
    system.setEmitterY(100.0f);
    system.start();
    system.advanceTime(1e-4);  // one particle born, its life barely begun
    ASSERT_EQ(system.numParticles(), 1);
    // Small steps keep the error of stepwise motion far below the 0.5 tolerance; with gravity 50,
    // adding a whole step's speed at a time would be off by only about 0.025.
    for (int i = 0; i < 1000; ++i) system.advanceTime(1e-3);
    const Point at = system.particlePosition(0);
    EXPECT_NEAR(at.x, m.expectX, 0.5f);
    EXPECT_NEAR(at.y, m.expectY, 0.5f);
}

// Gravity: 100 units/s along the angle, gravity 50 down: y grows by about 25 in the second. Radial: the radius
// runs from 50 to 10 in 4 s (40 after one) while the angle turns by 90 degrees.
INSTANTIATE_TEST_SUITE_P(
    Emitters, ParticleMotion,
    ::testing::Values(MotionCase{"GravityAlongTheAngle", EmitterType::Gravity, 0.5, 300.0f, 125.0f},
                      MotionCase{"GravityAtTheLowEndOfTheVariances", EmitterType::Gravity, 0.0, 190.0f, 25.0f},
                      MotionCase{"RadialCirclesTheEmitter", EmitterType::Radial, 0.5, 200.0f, 60.0f}),
    [](const auto& info) { return std::string(info.param.name); });

class ParticleRender : public RenderFixture {};

TEST_F(ParticleRender, AllParticlesAreOneBatchInTheirColourAndBlendMode) {
    FixedRandom random(0.5);
    ParticleConfig c = steady(20, 1.0f);
    c.startSize = c.finishSize = 8.0f;
    c.startColor = c.finishColor = {1.0f, 0.0f, 0.0f, 1.0f};
    c.blendFuncDestination = 1;  // add
    auto stage = std::make_shared<Stage>(64.0f, 64.0f);
    // Blue under red tells the blend modes apart: adding gives magenta, while normal blending
    // would leave plain red.
    stage->setColor(0x0000FF);
    auto system = std::make_shared<ParticleSystem>(c, solidTexture(4, 4, 0xFFFFFFFF), random);
    system->setEmitterX(32.0f);
    system->setEmitterY(32.0f);
    system->start();
    for (int i = 0; i < 60; ++i) system->advanceTime(1.0 / 60.0);
    ASSERT_GT(system->numParticles(), 10);
    stage->addChild(system);
    renderer().render(*stage, false);
    // With more than ten particles alive, a single call shows that they share one batch.
    EXPECT_EQ(renderer().drawCallsLastFrame(), 1);
    auto pixels = renderer().readPixels();
    EXPECT_TRUE(pixelNear(*pixels, 32, 32, {255, 0, 255, 255}, 3));  // red added to the blue stage
    EXPECT_TRUE(pixelNear(*pixels, 32, 40, {0, 0, 255, 255}, 3));    // 8 units wide: nothing 8 below
}

}  // namespace
