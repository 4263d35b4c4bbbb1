#pragma once
// Pooled particle effects among the props go back to the prop pool of their object (or are simply
// switched off when they were never pooled). One shared instance serves every effect.
#include "core/particle_pool.h"

class PropParticlePool : public IParticlePool {
 public:
  static PropParticlePool& Shared();
  void Release(host::GameObject* object) override;
};
