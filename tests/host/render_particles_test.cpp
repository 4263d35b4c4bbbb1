/*
 * Checks how many particles a ParticleSystem holds, how they move and fade, and what they draw.
 * Time reaches the system in two ways: through steps of the whole test world after Play, or
 * straight through Emit and Simulate without playing. Start ranges that matter have equal minimum
 * and maximum, so the expected numbers are exact. The last test also runs the camera and a null
 * renderer, and reads that frame's statistics after EndFrame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/camera.h"
#include "host/particles.h"
#include "host/screen.h"
#include "test_world.h"

using host::ParticleSystem;

namespace {

class ParticlesTest : public ::testing::Test {
 protected:
  // setup is a plain function pointer, so only lambdas without captures can be passed.
  ParticleSystem* Make(void (*setup)(ParticleSystem&)) {
    return world.Create("fx")->AddComponentWith<ParticleSystem>(setup);
  }
  TestWorld world;
};

TEST_F(ParticlesTest, BurstComesOutOnPlayAndDiesAfterItsLifetime) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.bursts = {{0.0f, 12}, {0.5f, 3}};
    p.startLifetimeMin = p.startLifetimeMax = 0.8f;
    p.duration = 1.0f;
  });
  // A step before Play must emit nothing; the burst at time 0 then comes out inside Play itself,
  // with no step between.
  world.Step();
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 0);
  ps->Play();
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->particleCount(), 12);
  world.Step(30, 1.0f / 60);  // 0.5 s: the second burst
  EXPECT_EQ(ps->particleCount(), 15);
  world.Step(24, 1.0f / 60);  // 0.9 s: the first burst has died
  EXPECT_EQ(ps->particleCount(), 3);
  EXPECT_TRUE(ps->isPlaying());
  world.Step(30, 1.0f / 60);  // 1.4 s: cycle over, the last particles gone
  EXPECT_EQ(ps->particleCount(), 0);
  EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticlesTest, RateOverTimeEmitsPerSecondAndLoops) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.rateOverTime = 20;
    p.looping = true;
    p.duration = 0.5f;
    // Ten seconds outlasts the test, so the count equals what was emitted: 20 per second for one
    // second, across two cycles of 0.5 s.
    p.startLifetimeMin = p.startLifetimeMax = 10.0f;
  });
  ps->Play();
  world.Step(60, 1.0f / 60);
  EXPECT_NEAR(ps->particleCount(), 20, 1);
  EXPECT_TRUE(ps->isEmitting());
  ps->Stop();
  EXPECT_FALSE(ps->isPlaying());
  int left = ps->particleCount();
  world.Step(10, 1.0f / 60);
  EXPECT_EQ(ps->particleCount(), left);  // no new ones; the old ones fly on
  ps->Stop(true);
  EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticlesTest, GravityPullsDownAndColourFadesOverLife) {
  ParticleSystem* ps = Make([](ParticleSystem& p) {
    p.startSpeedMin = p.startSpeedMax = 0.0f;
    p.gravityModifier = 1.0f;
    p.startLifetimeMin = p.startLifetimeMax = 2.0f;
    p.startColor = {1, 0.5f, 0, 1};
  });
  ps->Emit(1);
  ASSERT_EQ(ps->particleCount(), 1);
  EXPECT_FLOAT_EQ(ps->ColorAt(ps->particles()[0]).a, 1.0f);
  // Half of the 2 s life: alpha falls from 1 to 0.5 while green keeps its starting 0.5.
  ps->Simulate(1.0f);
  const auto& p = ps->particles()[0];
  EXPECT_LT(p.position.y, -5.0f);
  host::Color c = ps->ColorAt(p);
  EXPECT_NEAR(c.a, 0.5f, 1e-4f);
  EXPECT_NEAR(c.g, 0.5f, 1e-4f);
}

TEST_F(ParticlesTest, MaxParticlesCapsEmission) {
  ParticleSystem* ps = Make([](ParticleSystem& p) { p.maxParticles = 5; });
  ps->Emit(50);
  EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(ParticlesTest, DrawsOneQuadPerLiveParticle) {
  host::Screen::SetSize(64, 64);
  auto r = host::CreateNullRenderer(64, 64);
  r->recordDrawNames = true;
  world.Create("cam")->AddComponent<host::Camera>()->transform()->SetPosition({0, 0, -10});
  ParticleSystem* ps = Make([](ParticleSystem& p) { p.startSpeedMin = p.startSpeedMax = 0.0f; });
  ps->Emit(7);
  world.Step();
  r->BeginFrame();
  host::RenderWorld(*r);
  r->EndFrame();
  EXPECT_EQ(r->lastFrameStats().quads, 7);
  // Without a sprite each particle is the built-in soft dot.
  EXPECT_EQ(r->lastFrameStats().textures, std::vector<std::string>(7, "builtin/soft-dot"));
  // The screen size is static and outlives this test, so it is set again for later ones.
  host::Screen::SetSize(540, 960);
}

}  // namespace
