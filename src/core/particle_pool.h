#pragma once
// What a pooled effect needs of its pool: to be given back. Pools live in core; the effects that give
// themselves back (ui's PlayPooledParticle) derive from PoolReturner, so the pool sets their pool
// without knowing them.
#include "host/scene.h"

class IParticlePool {
 public:
  virtual ~IParticlePool() = default;
  // Takes the object back (the pool deactivates it).
  virtual void Release(host::GameObject* object) = 0;
};

// A component of a pooled copy that gives the copy back by itself; the pool sets myPool when it
// makes the copy.
class PoolReturner : public host::Component {
 public:
  IParticlePool* myPool = nullptr;
};
