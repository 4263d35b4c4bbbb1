#pragma once
// Pooled components: they know the pool that made their object and give the object back to it.
#include "host/scene.h"

class ObjectPool;

class PoolBase : public host::Component {
 public:
  // Set by the pool when it makes the copy.
  ObjectPool* myPool = nullptr;

  virtual void Destroy() = 0;
  virtual void Release() = 0;
};

// The pooled object of the board (Puxes, crates, effects).
class GenericObject : public PoolBase {
 public:
  // Gives this object back to its pool; an object made outside a pool is only deactivated.
  void Release() override;
  void Destroy() override {}
};
