#pragma once
// A pooled particle effect: plays whenever it is taken from its pool and gives itself back as soon as
// its particles have stopped.
#include "core/particle_pool.h"
#include "host/particles.h"
#include "host/routine.h"
#include "host/scene.h"

class PlayPooledParticle : public PoolReturner {
 public:
  host::ParticleSystem* pSys = nullptr;  // the particle system on this object when not set

  void Release();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  host::Routine ReleaseWhenDone();
};
