/*
 * Releases one object with a GenericObject component, one without it and a null into the shared
 * pool, then checks that both objects are switched off and that Shared() returns one instance.
 */
#include "ui/prop_particle_pool.h"

#include <gtest/gtest.h>

#include "core/generic_object.h"
#include "test_world.h"

namespace {

TEST(PropParticlePool, GivesPooledEffectsBackAndSwitchesOthersOff) {
  TestWorld w;
  host::GameObject* pooled = w.Create("Pooled");
  pooled->AddComponent<GenericObject>();
  host::GameObject* loose = w.Create("Loose");
  PropParticlePool::Shared().Release(pooled);
  PropParticlePool::Shared().Release(loose);
  PropParticlePool::Shared().Release(nullptr);  // nothing to give back
  EXPECT_FALSE(pooled->activeSelf());
  EXPECT_FALSE(loose->activeSelf());
  EXPECT_EQ(&PropParticlePool::Shared(), &PropParticlePool::Shared());
}

}  // namespace
