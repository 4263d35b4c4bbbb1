/*
 * Hands a finished effect to its GenericObject's own Release, or deactivates it when it has none;
 * null is ignored.
 */
#include "ui/prop_particle_pool.h"

#include "core/generic_object.h"

PropParticlePool& PropParticlePool::Shared() {
  static PropParticlePool pool;
  return pool;
}

void PropParticlePool::Release(host::GameObject* object) {
  if (!object) return;
  if (auto* pooled = object->GetComponent<GenericObject>())
    pooled->Release();
  else
    object->SetActive(false);
}
